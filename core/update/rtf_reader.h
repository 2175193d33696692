// A small RTF reader: turns an update description written by a word processor into formatted text.
#pragma once

#include <QByteArray>
#include <memory>

class QTextDocument;

namespace core::update {

// Reads paragraphs, line breaks, bold, italic, underline, strike-out, font
// names and sizes, colours of the colour table, paragraph alignment, indents
// and spacing, the default tab width; \'hh
// escapes in the font's character set or the document's code page; \uN with
// its \ucN fallback skipped. Tables, pictures, styles, document information
// and every \* destination are skipped. Throws core::common::Error when the data is not
// RTF, when its groups nest more than 100 deep, and when it would make more than
// 20,000 paragraphs and runs of text: the reader's work and memory stay
// proportional to a description of a few pages.
std::unique_ptr<QTextDocument> readRtf(const QByteArray &rtf);

// Whether the data is an RTF document: "{\rtf" after leading white space.
bool isRtf(const QByteArray &data);

// The update description as the rich-text box shows it: an RTF document
// formatted, anything else as plain text (UTF-8 when the bytes are valid
// UTF-8, else the system's ANSI code page). Throws core::common::Error as readRtf
// does, and for plain text of 20,000 lines or more.
std::unique_ptr<QTextDocument> readDescription(const QByteArray &data);

} // namespace core::update
