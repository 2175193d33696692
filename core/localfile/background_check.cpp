// The full integrity check on its own read-only connection and thread, stopped when the program no longer waits for it.
#include "core/localfile/background_check.h"

#include "core/db/sqlite_file_check.h"

#include <QThread>

namespace core::localfile {

BackgroundCheck::BackgroundCheck(const QString &path, std::function<void(const QStringList &)> answered)
    : m_check(std::make_unique<db::FileIntegrityCheck>(path))
    , m_answered(std::move(answered))
{
    m_thread.reset(QThread::create([this] { run(); }));
    m_thread->start(QThread::LowPriority);
}

BackgroundCheck::~BackgroundCheck()
{
    m_check->stop();
    m_thread->wait();
}

QStringList BackgroundCheck::result()
{
    m_check->hurry();
    m_thread->wait();
    return m_problems;
}

void BackgroundCheck::run()
{
    // A check that was stopped or could not read the file says nothing about it.
    if (const std::optional<QStringList> problems = m_check->run()) {
        m_problems = *problems;
        if (m_answered)
            m_answered(m_problems);
    }
}

} // namespace core::localfile
