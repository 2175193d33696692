// Text columns held as one UTF-8 buffer, so that a long log's lines cost their characters and not an object each.
#include "core/data/text_column.h"

#include "core/common/error.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace core {

namespace {

// Offsets and sizes are 32 bits: more text than this in one column of one
// table object would not fit the memory of the PCs the program runs on.
constexpr qsizetype maxBytes = qsizetype(0xFFFFFFFEu);
// Left-behind bytes are cleared away only once they are worth the work.
constexpr qsizetype compactAbove = 1 << 20;

} // namespace

QString TextColumn::at(qsizetype row) const
{
    const Span span = m_spans.at(row);
    if (span.size == nullSize)
        return {};
    return QString::fromUtf8(m_bytes.constData() + span.offset, span.size);
}

QByteArrayView TextColumn::utf8(qsizetype row) const
{
    const Span span = m_spans.at(row);
    if (span.size == nullSize)
        return {};
    return QByteArrayView(m_bytes.constData() + span.offset, span.size);
}

void TextColumn::reserveFor(qsizetype bytes)
{
    const qsizetype needed = m_bytes.size() + bytes;
    if (needed > maxBytes)
        throw Error(QStringLiteral("Too much text to hold in memory"));
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::min(maxBytes, std::max(needed, 2 * m_bytes.capacity())));
}

qsizetype TextColumn::writeUtf8(QStringView text)
{
    const qsizetype start = m_bytes.size();
    // At most three bytes for each UTF-16 unit.
    reserveFor(3 * text.size());
    m_bytes.resize(start + 3 * text.size());
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    char *end = encoder.appendToBuffer(m_bytes.data() + start, text);
    m_bytes.resize(end - m_bytes.constData());
    return start;
}

TextColumn::Span TextColumn::placeWritten(qsizetype start, qsizetype row)
{
    const Span written{quint32(start), quint32(m_bytes.size() - start)};
    if (row > 0) {
        const Span before = m_spans.at(row - 1);
        if (before.size == written.size && before.offset != written.offset
            && std::memcmp(m_bytes.constData() + before.offset, m_bytes.constData() + start, written.size) == 0) {
            m_bytes.resize(start);
            return before;
        }
    }
    return written;
}

void TextColumn::append(QByteArrayView utf8)
{
    const qsizetype start = m_bytes.size();
    reserveFor(utf8.size());
    m_bytes.append(utf8);
    m_spans.append(placeWritten(start, m_spans.size()));
}

void TextColumn::append(QStringView text)
{
    const qsizetype start = writeUtf8(text);
    m_spans.append(placeWritten(start, m_spans.size()));
}

void TextColumn::appendNull()
{
    m_spans.append(Span{0, nullSize});
}

bool TextColumn::sharesBytes(qsizetype row) const
{
    const Span span = m_spans.at(row);
    const auto same = [&](qsizetype other) {
        return other >= 0 && other < m_spans.size() && m_spans.at(other).size == span.size
            && m_spans.at(other).offset == span.offset;
    };
    return same(row - 1) || same(row + 1);
}

void TextColumn::dropValue(qsizetype row)
{
    const Span span = m_spans.at(row);
    if (span.size != nullSize && !sharesBytes(row))
        m_unused += span.size;
}

void TextColumn::set(qsizetype row, QStringView text)
{
    dropValue(row);
    const qsizetype start = writeUtf8(text);
    m_spans[row] = placeWritten(start, row);
    compactWhenWasteful();
}

void TextColumn::setNull(qsizetype row)
{
    dropValue(row);
    m_spans[row] = Span{0, nullSize};
    compactWhenWasteful();
}

void TextColumn::removeAt(qsizetype row)
{
    dropValue(row);
    m_spans.removeAt(row);
    compactWhenWasteful();
}

void TextColumn::clear()
{
    m_bytes.clear();
    m_spans.clear();
    m_unused = 0;
}

void TextColumn::compactWhenWasteful()
{
    if (m_unused < compactAbove || 2 * m_unused < m_bytes.size())
        return;
    QByteArray bytes;
    bytes.reserve(m_bytes.size() - m_unused);
    Span previousOld{0, nullSize};
    Span previousNew{0, nullSize};
    for (Span &span : m_spans) {
        if (span.size == nullSize)
            continue;
        const Span old = span;
        if (old.offset == previousOld.offset && old.size == previousOld.size) {
            span = previousNew;
        } else {
            span.offset = quint32(bytes.size());
            bytes.append(m_bytes.constData() + old.offset, old.size);
        }
        previousOld = old;
        previousNew = span;
    }
    m_bytes = std::move(bytes);
    m_unused = 0;
}

} // namespace core
