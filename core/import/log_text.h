// The text of a device log file: decoding, lines and fields.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace core::import {

// Decodes by byte-order mark (EF BB BF UTF-8, FF FE UTF-16 LE, FE FF UTF-16 BE;
// the mark is not part of the text), otherwise in the ANSI code page. A NUL
// character ends the text; the bytes are cut there before decoding, so that
// what follows it costs nothing.
QString decodeLogText(QByteArrayView bytes);

// The lines of a text one after the other, cut as splitLines cuts them,
// without a list of them all (a file of line breaks has as many lines as bytes).
class LineCursor {
public:
    explicit LineCursor(QStringView text) : m_text(text) {}
    // The next line, or false after the last one.
    bool next(QStringView &line);

private:
    QStringView m_text;
    qsizetype m_start = 0;
};

// Cuts at CR LF, a lone LF and a lone CR (LF CR is two breaks). A break at the
// very end starts no further line; an empty text has no lines. The views point into text.
QList<QStringView> splitLines(QStringView text);

// The fields of a line one after the other, cut as splitFields cuts them,
// without a string per field: an unquoted field is a view into the line; a
// quoted one is unescaped into the string given and the view points there, so
// that string must outlive the view.
class FieldCursor {
public:
    explicit FieldCursor(QStringView line) : m_line(line) {}
    // The next field, or false after the last one.
    bool next(QStringView &field, QString &unquoted);

private:
    QStringView m_line;
    qsizetype m_pos = 0;
    // A ";" as the line's last character leaves one empty field to give.
    bool m_emptyLast = false;
};

// Cuts at ";" without trimming; an empty line has no fields. A field that
// begins with a double quote runs to the next double quote that is not
// doubled ("" inside stands for one quote; ";" inside belongs to the value; no
// closing quote: to the end of the line); text after the closing quote up to
// the next ";" is a field of its own. With maxFields >= 0 only the first
// maxFields fields are made: a reader needs no more, and a line of a million
// ";" would otherwise become a million strings.
QStringList splitFields(QStringView line, qsizetype maxFields = -1);

} // namespace core::import
