// A profile file's text as code units of its own encoding, so that untouched parts keep their bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

namespace core {

// The units are bytes for the ANSI code page (platform::ansiCodePage(), the
// encoding of a file without a byte-order mark) and UTF-8, and 16-bit units for
// UTF-16; the characters that give a profile its structure ("[", "]", "=", ";",
// CR, LF, blanks) are one unit of the same value in each of them.
class ProfileText {
public:
    explicit ProfileText(const QByteArray &file);

    qsizetype size() const { return m_units.size(); }
    char16_t at(qsizetype i) const { return m_units.at(i); }
    QString decode(qsizetype from, qsizetype to) const;

    void replace(qsizetype from, qsizetype to, const QString &text);
    void insert(qsizetype at, const QString &text) { replace(at, at, text); }

    QByteArray bytes() const;

private:
    enum class Encoding { AnsiCodePage, Utf8, Utf16LE, Utf16BE };

    QVector<char16_t> encode(const QString &text) const;

    Encoding m_encoding = Encoding::AnsiCodePage;
    QByteArray m_mark;        // the byte-order mark, kept as it was
    QVector<char16_t> m_units;
    QByteArray m_oddByte;     // a UTF-16 file with an odd length keeps its last byte
};

} // namespace core
