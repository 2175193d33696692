// The RTF reader: a tokenizer over the bytes and a stack of group states feeding a QTextCursor.
#include "core/update/rtf_reader.h"

#include "core/common/error.h"
#include "core/update/rtf_charset.h"
#include "platform/code_pages.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cctype>
#include <vector>

namespace core::update {

namespace {

// Text goes into the document. FontTable and ColorTable feed m_fonts and m_colours. Skip drops
// everything until its group closes, because the destination lives in the group state that
// closeGroup pops.
enum class Destination { Text, FontTable, ColorTable, Skip };

// One entry per open group. openGroup copies the top entry, so anything set inside a group ends
// when closeGroup pops it.
struct GroupState {
    Destination destination = Destination::Text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int halfPoints = 0; // 0: the document's default size
    int colour = 0;     // index into the colour table; 0 and empty entries: default colour
    int font = -1;      // -1: the document's default font
    int unicodeSkip = 1;
    // Paragraph properties, in twips.
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
};

// Word processors nest a few groups deep; a description nested deeper than
// this is not one, and each level costs a copy of the group state.
constexpr std::size_t maxDepth = 100;
// Paragraphs and runs of text put into the document: each costs the document
// far more than its bytes cost the reader, so that a description of a million
// "\par" would hold the start for seconds and take hundreds of MB. Far more
// than the few pages a description holds.
constexpr int maxPieces = 20000;

// Twips (1/1440 inch) as the document's pixels at 96 dots per inch.
qreal pixels(int twips)
{
    // 1440 twips per inch divided by 96 pixels per inch gives 15 twips per pixel; for example,
    // \li720 becomes a 48-pixel margin.
    return twips / 15.0;
}

struct FontEntry {
    QString family;
    int codePage = 0;
};

// Destinations whose content is not text of the document.
const QSet<QByteArray> &skippedDestinations()
{
    static const QSet<QByteArray> words{
        "stylesheet", "info", "pict", "object", "nonshppict", "fldinst", "footnote",
        "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf",
        "listtable", "listoverridetable", "revtbl", "rsidtbl", "filetbl", "xe", "tc",
        "themedata", "colorschememapping", "latentstyles", "datastore", "xmlnstbl"};
    return words;
}

const QHash<QByteArray, char16_t> &symbolWords()
{
    static const QHash<QByteArray, char16_t> words{
        {"tab", u'\t'}, {"emdash", u'\u2014'}, {"endash", u'\u2013'}, {"bullet", u'\u2022'},
        {"lquote", u'\u2018'}, {"rquote", u'\u2019'}, {"ldblquote", u'\u201C'},
        {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'},
        {"line", QChar::LineSeparator}};
    return words;
}

// read walks the bytes once. Plain text bytes gather in m_bytes, and every control word, group
// boundary or paragraph end first flushes them. The flush decodes them with the current font's
// code page and inserts them as one run in the current format.
class RtfReader {
public:
    explicit RtfReader(const QByteArray &data) : m_data(data) {}

    std::unique_ptr<QTextDocument> read();

private:
    GroupState &state() { return m_stack.back(); }
    bool atEnd() const { return m_pos >= m_data.size(); }
    // peek reads the byte at m_pos, so callers test atEnd first.
    char peek() const { return m_data.at(m_pos); }

    void openGroup();
    void closeGroup();
    void controlWord(const QByteArray &word, bool hasParam, int param);
    void controlSymbol(char symbol);
    void textByte(char byte);
    void hexByte();
    void skipBinary(int count);
    void commitFont();
    bool consumeSkip();

    void flushBytes();
    void flushText();
    void countPiece();
    void endParagraph();
    QTextCharFormat charFormat() const;
    QTextBlockFormat blockFormat() const;
    int codePage() const;

    const QByteArray &m_data;
    qsizetype m_pos = 0;
    std::vector<GroupState> m_stack;
    int m_skipCount = 0;

    int m_documentCodePage = 1252;
    int m_defaultFont = -1;
    // In twips until \deftab sets it; 720 twips gives the 48-pixel tab stop applied at the end of
    // read.
    int m_defaultTab = 720;
    QHash<int, FontEntry> m_fonts;
    // The font table entry being assembled: its number from \f, its \fcharset (-1 when none was
    // given) and its name bytes, up to the ";" that commits it.
    int m_fontEntry = 0;
    int m_fontCharset = -1;
    QByteArray m_fontName;
    std::vector<QColor> m_colours;
    // -1 marks a colour component that the current table entry has not given.
    int m_red = -1, m_green = -1, m_blue = -1;

    QByteArray m_bytes;
    QString m_text;
    std::unique_ptr<QTextDocument> m_document;
    QTextCursor m_cursor;
    // The number of text runs and paragraphs inserted so far, checked against maxPieces by
    // countPiece.
    int m_pieces = 0;
};

std::unique_ptr<QTextDocument> RtfReader::read()
{
    if (!isRtf(m_data))
        throw common::Error(QStringLiteral("The update description is not an RTF document."));
    m_document = std::make_unique<QTextDocument>();
    // Nothing is undone in a read-only description; the undo history would double its memory.
    m_document->setUndoRedoEnabled(false);
    m_cursor = QTextCursor(m_document.get());
    // One edit block for the whole reading: outside one, every insert lays out
    // its paragraph again, which makes a long paragraph quadratic.
    m_cursor.beginEditBlock();
    // The base state sits beneath the document's own group; closeGroup never pops it.
    m_stack.push_back(GroupState{});

    while (!atEnd()) {
        const char c = m_data.at(m_pos++);
        if (c == '{') {
            openGroup();
        } else if (c == '}') {
            closeGroup();
            // The stack starts with one entry, the leading "{" pushes a second, and its matching
            // "}" brings the size back to 1. Anything after the document's group is therefore
            // ignored.
            if (m_stack.size() == 1)
                break; // the document's own group has ended
        } else if (c == '\\') {
            // A backslash as the last byte ends the reading.
            if (atEnd())
                break;
            const char next = peek();
            if (std::isalpha(static_cast<unsigned char>(next))) {
                QByteArray word;
                while (!atEnd() && std::isalpha(static_cast<unsigned char>(peek())))
                    word.append(m_data.at(m_pos++));
                bool hasParam = false;
                bool negative = false;
                qint64 param = 0;
                if (!atEnd() && peek() == '-') {
                    negative = true;
                    ++m_pos;
                }
                while (!atEnd() && std::isdigit(static_cast<unsigned char>(peek()))) {
                    hasParam = true;
                    // Each step caps the value at 2^30, so "\fs99999999999" yields 1073741824 and
                    // its negative stays within int.
                    param = std::min<qint64>(param * 10 + (m_data.at(m_pos++) - '0'), 1 << 30);
                }
                // Only one space is consumed; a second space is text.
                if (!atEnd() && peek() == ' ')
                    ++m_pos; // the delimiter belongs to the control word
                controlWord(word, hasParam, static_cast<int>(negative ? -param : param));
            } else {
                ++m_pos;
                controlSymbol(next);
            }
        } else if (c != '\r' && c != '\n') {
            textByte(c);
        }
    }
    flushText();
    // The last paragraph has no \par after it, so it gets the current paragraph format here.
    m_cursor.setBlockFormat(blockFormat());
    m_cursor.endEditBlock();
    QTextOption option = m_document->defaultTextOption();
    option.setTabStopDistance(pixels(m_defaultTab));
    m_document->setDefaultTextOption(option);
    return std::move(m_document);
}

void RtfReader::openGroup()
{
    flushText();
    m_skipCount = 0;
    // The stack, base state included, holds at most maxDepth entries before another "{" is
    // refused.
    if (m_stack.size() >= maxDepth)
        throw common::Error(QStringLiteral("The update description is nested too deeply."));
    m_stack.push_back(state());
}

void RtfReader::closeGroup()
{
    flushText();
    m_skipCount = 0;
    // A font table entry left without its closing ";" is committed before the group's state is
    // dropped.
    if (state().destination == Destination::FontTable && !m_fontName.trimmed().isEmpty())
        commitFont(); // an entry without its closing ";"
    if (m_stack.size() > 1)
        m_stack.pop_back();
}

// A character of a \uN fallback: dropped while the skip count lasts.
bool RtfReader::consumeSkip()
{
    if (m_skipCount <= 0)
        return false;
    --m_skipCount;
    return true;
}

void RtfReader::controlWord(const QByteArray &word, bool hasParam, int param)
{
    // \bin is handled before the skip count and the destination checks, so its binary bytes are
    // jumped over in every destination. A missing parameter means zero bytes.
    if (word == "bin") {
        skipBinary(hasParam ? param : 0);
        return;
    }
    if (consumeSkip())
        return;
    GroupState &s = state();
    // In a skipped group every word is ignored, \par and formatting included.
    if (s.destination == Destination::Skip)
        return;
    // Text gathered so far is inserted before any change, so it keeps the format it was written
    // in.
    flushText();
    // "\b" and "\b1" switch a property on, while "\b0" switches it off.
    const bool on = !hasParam || param != 0;

    if (word == "fonttbl") {
        s.destination = Destination::FontTable;
    } else if (word == "colortbl") {
        s.destination = Destination::ColorTable;
    } else if (skippedDestinations().contains(word)) {
        s.destination = Destination::Skip;
    } else if (word == "ansicpg" && hasParam) {
        m_documentCodePage = param;
    } else if (word == "deff" && hasParam) {
        m_defaultFont = param;
    } else if (word == "deftab" && param > 0) {
        m_defaultTab = param;
    } else if (s.destination == Destination::FontTable) {
        if (word == "f")
            m_fontEntry = param;
        else if (word == "fcharset")
            m_fontCharset = param;
    } else if (s.destination == Destination::ColorTable) {
        if (word == "red")
            m_red = param;
        else if (word == "green")
            m_green = param;
        else if (word == "blue")
            m_blue = param;
    } else if (word == "par") {
        endParagraph();
    } else if (symbolWords().contains(word)) {
        m_text.append(QChar(symbolWords().value(word)));
    } else if (word == "u" && hasParam) {
        m_text.append(QChar(static_cast<char16_t>(param < 0 ? param + 65536 : param)));
        m_skipCount = s.unicodeSkip;
    } else if (word == "uc") {
        s.unicodeSkip = std::max(0, param);
    } else if (word == "b") {
        s.bold = on;
    } else if (word == "i") {
        s.italic = on;
    } else if (word == "strike") {
        s.strikeOut = on;
    } else if (word == "ulnone") {
        s.underline = false;
    } else if (word.startsWith("ul") && word != "ulc") {
        s.underline = on;
    } else if (word == "fs") {
        s.halfPoints = std::max(0, param);
    } else if (word == "cf") {
        s.colour = param;
    } else if (word == "f") {
        s.font = param;
    } else if (word == "plain") {
        s.bold = s.italic = s.underline = s.strikeOut = false;
        s.halfPoints = 0;
        s.colour = 0;
        // \plain returns to the font named by \deff, or -1 when there was none.
        s.font = m_defaultFont;
    } else if (word == "pard") {
        s.alignment = Qt::AlignLeft;
        s.leftIndent = s.rightIndent = s.firstIndent = s.spaceBefore = s.spaceAfter = 0;
    } else if (word == "li") {
        s.leftIndent = param;
    } else if (word == "ri") {
        s.rightIndent = param;
    } else if (word == "fi") {
        s.firstIndent = param;
    } else if (word == "sb") {
        s.spaceBefore = param;
    } else if (word == "sa") {
        s.spaceAfter = param;
    } else if (word == "ql") {
        s.alignment = Qt::AlignLeft;
    } else if (word == "qc") {
        s.alignment = Qt::AlignHCenter;
    } else if (word == "qr") {
        s.alignment = Qt::AlignRight;
    } else if (word == "qj") {
        s.alignment = Qt::AlignJustify;
    }
}

void RtfReader::controlSymbol(char symbol)
{
    // \'hh is passed on before the skip check, because hexByte goes through textByte, which counts
    // it. A fallback written as \'e9 therefore uses up one skipped character, not two.
    if (symbol == '\'') {
        hexByte();
        return;
    }
    if (consumeSkip())
        return;
    switch (symbol) {
    case '*':
        // \* makes the rest of its group an ignored destination.
        state().destination = Destination::Skip;
        break;
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes go through textByte, so they are decoded as text or
        // become part of a font name, like any other byte.
        textByte(symbol);
        break;
    case '~':
        if (state().destination == Destination::Text) {
            flushBytes();
            m_text.append(QChar(QChar::Nbsp));
        }
        break;
    case '_':
        if (state().destination == Destination::Text) {
            flushBytes();
            m_text.append(QChar(u'\u2011'));
        }
        break;
    // A backslash before a line break ends the paragraph, as \par does.
    case '\r':
    case '\n':
        if (state().destination == Destination::Text) {
            flushText();
            endParagraph();
        }
        break;
    default:
        break; // optional hyphen, index entry marks and the like show nothing
    }
}

void RtfReader::textByte(char byte)
{
    if (consumeSkip())
        return;
    switch (state().destination) {
    case Destination::Text:
        if (byte == '\t') {
            flushBytes();
            m_text.append(u'\t');
        } else {
            // Bytes are kept raw and decoded together in flushBytes, so multibyte code pages see
            // whole sequences.
            m_bytes.append(byte);
        }
        break;
    case Destination::FontTable:
        if (byte == ';')
            commitFont();
        else
            m_fontName.append(byte);
        break;
    case Destination::ColorTable:
        if (byte == ';') {
            // A ";" with no component gives an invalid colour, which charFormat treats as the
            // default colour. Missing components are clamped from -1 to 0, so "\red255;" gives
            // (255, 0, 0).
            m_colours.push_back(m_red < 0 && m_green < 0 && m_blue < 0
                                    ? QColor()
                                    : QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255),
                                             std::clamp(m_blue, 0, 255)));
            m_red = m_green = m_blue = -1;
        }
        break;
    case Destination::Skip:
        break;
    }
}

void RtfReader::hexByte()
{
    int value = 0;
    int digits = 0;
    // At most two hex digits are read: "\'e9" gives 233, "\'e" gives 14, and a backslash-quote
    // with no digit adds nothing.
    while (digits < 2 && !atEnd() && std::isxdigit(static_cast<unsigned char>(peek()))) {
        value = value * 16 + QByteArray(1, m_data.at(m_pos++)).toInt(nullptr, 16);
        ++digits;
    }
    if (digits == 0)
        return;
    // The byte goes through textByte, so in text it is decoded later with the font's code page,
    // and in the font table it becomes part of the name.
    textByte(static_cast<char>(value));
}

void RtfReader::commitFont()
{
    // A later entry with the same number replaces the earlier one. With no \fcharset, the charset
    // is -1, which falls to the document code page in force at commit time.
    m_fonts[m_fontEntry] = FontEntry{QString::fromLatin1(m_fontName).trimmed(),
                                     codePageOfCharset(m_fontCharset, m_documentCodePage)};
    m_fontName.clear();
    m_fontCharset = -1;
}

void RtfReader::skipBinary(int count)
{
    // The jump stops at the end of the data, and a negative count jumps nothing.
    m_pos = std::min<qsizetype>(m_data.size(), m_pos + std::max(0, count));
}

int RtfReader::codePage() const
{
    const auto it = m_fonts.constFind(m_stack.back().font);
    // A font missing from the table, or one whose code page is 0, falls back to the document code
    // page.
    return it != m_fonts.cend() && it->codePage ? it->codePage : m_documentCodePage;
}

void RtfReader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Bytes are decoded with the code page of the group current at flush time, which is why every
    // format change flushes first.
    m_text += platform::decodeCodePage(m_bytes, codePage());
    m_bytes.clear();
}

void RtfReader::countPiece()
{
    // Text runs and paragraph ends share the one counter.
    if (++m_pieces > maxPieces)
        throw common::Error(QStringLiteral("The update description is too long."));
}

void RtfReader::flushText()
{
    flushBytes();
    if (m_text.isEmpty())
        return;
    countPiece();
    m_cursor.insertText(m_text, charFormat());
    m_text.clear();
}

QTextCharFormat RtfReader::charFormat() const
{
    const GroupState &s = m_stack.back();
    QTextCharFormat format;
    format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(s.italic);
    format.setFontUnderline(s.underline);
    format.setFontStrikeOut(s.strikeOut);
    // Half-points become points: \fs24 gives 12 pt, while 0 keeps the document's default size.
    if (s.halfPoints > 0)
        format.setFontPointSize(s.halfPoints / 2.0);
    // Index 0, indices past the table and empty entries leave the default colour.
    if (s.colour > 0 && s.colour < static_cast<int>(m_colours.size()) && m_colours[s.colour].isValid())
        format.setForeground(m_colours[s.colour]);
    const auto font = m_fonts.constFind(s.font);
    if (font != m_fonts.cend() && !font->family.isEmpty())
        format.setFontFamilies(QStringList{font->family});
    return format;
}

QTextBlockFormat RtfReader::blockFormat() const
{
    const GroupState &s = m_stack.back();
    QTextBlockFormat format;
    format.setAlignment(s.alignment);
    format.setLeftMargin(pixels(s.leftIndent));
    format.setRightMargin(pixels(s.rightIndent));
    format.setTextIndent(pixels(s.firstIndent));
    format.setTopMargin(pixels(s.spaceBefore));
    format.setBottomMargin(pixels(s.spaceAfter));
    return format;
}

void RtfReader::endParagraph()
{
    flushText();
    countPiece();
    // The ending paragraph gets the current format, so words such as \qc given before \par apply
    // to it. The new block starts with the same formats until its own end sets them again.
    m_cursor.setBlockFormat(blockFormat());
    m_cursor.insertBlock(blockFormat(), charFormat());
}

} // namespace

std::unique_ptr<QTextDocument> readRtf(const QByteArray &rtf)
{
    return RtfReader(rtf).read();
}

bool isRtf(const QByteArray &data)
{
    // Leading white space is allowed before "{\rtf".
    return data.trimmed().startsWith("{\\rtf");
}

std::unique_ptr<QTextDocument> readDescription(const QByteArray &data)
{
    if (isRtf(data))
        return readRtf(data);
    // Each line is a paragraph of the document, as costly as one read from
    // RTF; counted on the bytes, before any work is spent on them.
    if (data.count('\n') >= maxPieces || data.count('\r') >= maxPieces)
        throw common::Error(QStringLiteral("The update description is too long."));
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(data);
    // Bytes that are not valid UTF-8 are decoded again with the system's ANSI code page.
    if (utf8.hasError())
        text = platform::decodeCodePage(data, platform::ansiCodePage());
    // CR LF is replaced first, so it becomes one LF rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto document = std::make_unique<QTextDocument>();
    document->setPlainText(text);
    return document;
}

} // namespace core::update
