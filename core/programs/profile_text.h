// A profile file's text as code units of its own encoding, so that untouched parts keep their bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace core::programs {

// The units are bytes for the ANSI code page (platform::ansiCodePage(), the
// encoding of a file without a byte-order mark) and UTF-8, and 16-bit units for
// UTF-16; the characters that give a profile its structure ("[", "]", "=", ";",
// CR, LF, blanks) are one unit of the same value in each of them. The units
// are read from the file's bytes in place, so that a large file is not copied.
class ProfileText {
public:
    explicit ProfileText(const QByteArray &file);

    qsizetype size() const { return m_size; }
    char16_t at(qsizetype i) const;
    QString decode(qsizetype from, qsizetype to) const;

    // The byte-order mark, kept as it was.
    QByteArray mark() const { return m_file.left(m_markSize); }
    // The units [from, to) as the file holds them.
    void appendUnits(QByteArray &out, qsizetype from, qsizetype to) const;
    // The text in the file's encoding.
    void appendText(QByteArray &out, const QString &text) const;
    // What a reader of the file sees of the text once it is written.
    QString roundTrip(const QString &text) const;
    // A UTF-16 file with an odd length keeps its last byte after the text.
    QByteArray oddByte() const { return m_file.mid(m_markSize + m_size * m_unitSize); }

private:
    enum class Encoding { AnsiCodePage, Utf8, Utf16LE, Utf16BE };

    QByteArray encode(const QString &text) const;
    QString decodeBytes(const char *data, qsizetype size) const;

    QByteArray m_file;
    Encoding m_encoding = Encoding::AnsiCodePage;
    qsizetype m_markSize = 0;
    qsizetype m_unitSize = 1;
    qsizetype m_size = 0;
};

} // namespace core::programs
