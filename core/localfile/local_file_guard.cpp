// The local file's guard: journal, full check, backups and the write gate in one place.
#include "core/localfile/local_file_guard.h"

#include "core/common/error.h"
#include "core/db/connection.h"
#include "core/db/damaged_file.h"
#include "core/localfile/background_check.h"
#include "core/localfile/backups.h"
#include "core/localfile/damaged_file_message.h"
#include "platform/file_kind.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>

namespace core::localfile {

LocalFileGuard::LocalFileGuard(db::Connection &con, Hooks hooks) : m_con(con), m_hooks(std::move(hooks))
{
}

LocalFileGuard::~LocalFileGuard() = default;

void LocalFileGuard::open(db::Access access)
{
    const QString path = m_con.database();
    const std::optional<QString> journalNotice = setAsideJournal(path, m_hooks.clock());
    if (journalNotice && m_hooks.notice)
        m_hooks.notice(*journalNotice);
    try {
        // Only a connection that may write can play a journal back; without that
        // no connection could read the file.
        // The full check, which follows for a file opened for writing, walks
        // a large file's pages beside the program instead of before it.
        m_con.open(journalNotice ? db::Access::ReadWrite : access,
                   access == db::Access::ReadWrite ? db::PageWalk::Brief : db::PageWalk::Whole);
    } catch (const db::DamagedFileError &e) {
        throw common::Error(damagedFileMessage(e.path(), e.problems()));
    }
    m_identity = platform::fileIdentity(path);
    if (access == db::Access::ReadWrite) {
        m_fullCheck = std::make_unique<BackgroundCheck>(path, [this](const QStringList &problems) {
            if (!problems.isEmpty() && m_hooks.damageFound)
                m_hooks.damageFound();
        });
    }
}

void LocalFileGuard::awaitFullCheck()
{
    if (m_fullCheck) {
        const QStringList problems = m_fullCheck->result();
        m_fullCheck.reset();
        m_problems = problems;
        if (!problems.isEmpty())
            m_damage = onlyIndexesDamaged() ? indexDamageMessage(m_con.database(), problems.join(QStringLiteral("; ")))
                                            : damagedFileMessage(m_con.database(), problems.join(QStringLiteral("; ")));
    }
    if (m_damage) {
        m_damageTold = true;
        throw common::Error(*m_damage);
    }
}

void LocalFileGuard::tellDamage()
{
    if (m_damageTold)
        return;
    try {
        awaitFullCheck();
    } catch (const common::Error &e) {
        if (m_hooks.notice)
            m_hooks.notice(e.text());
    }
}

QString LocalFileGuard::backUp()
{
    // A damaged file is no backup: the newest backup is the one to put back.
    awaitFullCheck();
    const QDateTime now = m_hooks.clock();
    const QString path = backUpDatabase(m_con, now);
    m_backupDay = now.date();
    return path;
}

bool LocalFileGuard::onlyIndexesDamaged()
{
    // integrity_check names an index in each finding that concerns one alone.
    static const QRegularExpression indexFinding(
        QStringLiteral("(missing from index|wrong # of entries in index|non-unique entry in index|index \\S+ stores an imprecise)"));
    return !m_problems.isEmpty() && std::all_of(m_problems.cbegin(), m_problems.cend(), [](const QString &problem) {
        return indexFinding.match(problem).hasMatch();
    });
}

QString LocalFileGuard::repairIndexes()
{
    try {
        awaitFullCheck();
    } catch (const common::Error &) {
        // The damage this repair is for.
    }
    if (!m_damage)
        throw common::Error(QStringLiteral("Die Datenbankdatei ist unbeschädigt; es gibt nichts zu reparieren."));
    if (!onlyIndexesDamaged())
        throw common::Error(*m_damage);
    m_repairing = true;
    const auto done = qScopeGuard([this] { m_repairing = false; });
    // The rows are whole: the backup keeps them as they are before anything changes.
    const QDateTime now = m_hooks.clock();
    const QString backup = backUpDatabase(m_con, now);
    m_backupDay = now.date();
    m_con.beginTransaction();
    try {
        m_con.executeScript(QStringLiteral("REINDEX"));
        m_con.commit();
    } catch (...) {
        m_con.rollback();
        throw;
    }
    const QStringList problems = m_con.integrityProblems(db::Connection::Depth::Full);
    if (!problems.isEmpty())
        throw common::Error(damagedFileMessage(m_con.database(), problems.join(QStringLiteral("; "))));
    m_problems.clear();
    m_damage.reset();
    return backup;
}

std::optional<QString> LocalFileGuard::backUpBeforeChange()
{
    // Damage is the change's own failure, not the backup's.
    awaitFullCheck();
    // Made or failed, it is the day's backup: the change's writes try no other.
    m_backupDay = m_hooks.clock().date();
    try {
        backUp();
    } catch (const common::Error &e) {
        return QStringLiteral("Die Sicherung der Datenbank ist fehlgeschlagen: %1 Die Arbeit geht ohne Sicherung weiter.").arg(e.text());
    }
    return std::nullopt;
}

// Writes wait for the full check, and the first write of a day makes the
// day's backup unless the backup folder already holds one of this day.
void LocalFileGuard::beforeWrite()
{
    if (m_repairing)
        return;
    if (platform::fileIdentity(m_con.database()) != m_identity)
        throw common::Error(QStringLiteral("Die Datenbankdatei „%1“ wurde ersetzt, während das Programm sie geöffnet hatte; es hat die "
                                   "alte Datei vor sich. Bitte das Programm schließen und neu starten.")
                        .arg(QDir::toNativeSeparators(m_con.database())));
    awaitFullCheck();
    const QDate today = m_hooks.clock().date();
    if (m_backupDay == today)
        return;
    m_backupDay = today;
    if (newestBackupDay(m_con.database()) == today)
        return;
    if (const std::optional<QString> failure = backUpBeforeChange(); failure && m_hooks.notice)
        m_hooks.notice(*failure);
}

} // namespace core::localfile
