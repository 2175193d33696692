// The error that the core throws: its text is the message the user sees.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace core::common {

class Error : public std::exception {
public:
    explicit Error(QString text) : m_text(std::move(text)), m_utf8(m_text.toUtf8()) {}
    const QString &text() const noexcept { return m_text; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_text;
    QByteArray m_utf8;
};

// The text a user is shown for any error: a core::common::Error's own text, else what
// the library says, in the system's 8-bit encoding.
inline QString errorText(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->text();
    return QString::fromLocal8Bit(e.what());
}

} // namespace core::common
