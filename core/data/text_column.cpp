// Text columns held as one UTF-8 buffer, so that a long log's lines cost their characters and not an object each.
#include "core/data/text_column.h"

#include "core/common/error.h"
#include "core/data/packed_record_id.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace core::data {

namespace {

// Offsets and sizes are 32 bits: more text than this in one column of one
// table object would not fit the memory of the PCs the program runs on.
constexpr qsizetype maxBytes = qsizetype(0xFFFFFFFEu);
// Left-behind bytes are cleared away only once they are worth the work.
constexpr qsizetype compactAbove = 1 << 20;

} // namespace

qsizetype TextColumn::bytesOf(Span span)
{
    // A null field occupies no bytes; a packed identifier occupies packedRecordIdSize bytes even
    // though its span's size holds the marker.
    if (span.size == nullSize)
        return 0;
    return span.size == packedSize ? packedRecordIdSize : span.size;
}

QString TextColumn::at(qsizetype row) const
{
    const Span span = m_spans.at(row);
    if (span.size == nullSize)
        return {};
    if (span.size == packedSize)
        return unpackRecordId(m_bytes.constData() + span.offset);
    return QString::fromUtf8(m_bytes.constData() + span.offset, span.size);
}

void TextColumn::reserveFor(qsizetype bytes)
{
    const qsizetype needed = m_bytes.size() + bytes;
    // The check comes before the buffer grows, so offsets and sizes stay below the two marker
    // sizes and fit 32 bits.
    if (needed > maxBytes)
        throw common::Error(QStringLiteral("Too much text to hold in memory"));
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::min(maxBytes, std::max(needed, 2 * m_bytes.capacity())));
}

TextColumn::Span TextColumn::write(QByteArrayView utf8)
{
    char packed[packedRecordIdSize];
    const bool isRecordId = packRecordId(utf8, packed);
    const QByteArrayView bytes = isRecordId ? QByteArrayView(packed, packedRecordIdSize) : utf8;
    // The new value starts at the buffer's current end; reserveFor keeps that offset within 32
    // bits.
    const auto start = quint32(m_bytes.size());
    reserveFor(bytes.size());
    m_bytes.append(bytes);
    // A packed value's span holds the marker packedSize, not its byte count; bytesOf turns the
    // marker back into a length.
    return Span{start, isRecordId ? packedSize : quint32(bytes.size())};
}

TextColumn::Span TextColumn::write(QStringView text)
{
    char packed[packedRecordIdSize];
    if (packRecordId(text, packed)) {
        // Sixteen bytes are never a record identifier's text: they go in as they are.
        Span span = write(QByteArrayView(packed, packedRecordIdSize));
        span.size = packedSize;
        return span;
    }
    const auto start = quint32(m_bytes.size());
    // At most three bytes for each UTF-16 unit.
    reserveFor(3 * text.size());
    // The buffer grows to the worst case and then shrinks to what the encoder wrote: "ab" reserves
    // 6 bytes and keeps 2.
    m_bytes.resize(start + 3 * text.size());
    // A stateless encoder carries nothing from one value to the next, so each value is encoded on
    // its own.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const char *end = encoder.appendToBuffer(m_bytes.data() + start, text);
    m_bytes.resize(end - m_bytes.constData());
    return Span{start, quint32(m_bytes.size() - start)};
}

TextColumn::Span TextColumn::place(Span written, qsizetype row)
{
    // Row 0 has no row before it, so its value is always kept as written.
    if (row > 0) {
        const Span before = m_spans.at(row - 1);
        if (before.size == written.size && before.offset != written.offset
            && std::memcmp(m_bytes.constData() + before.offset, m_bytes.constData() + written.offset, bytesOf(written)) == 0) {
            // This relies on the written value being the buffer's last bytes: cutting the buffer
            // back to its start drops exactly those bytes.
            m_bytes.resize(written.offset);
            return before;
        }
    }
    return written;
}

void TextColumn::append(QByteArrayView utf8)
{
    // The new row's index is the current row count, so its value is compared with the last row's.
    m_spans.append(place(write(utf8), m_spans.size()));
}

void TextColumn::append(QStringView text)
{
    m_spans.append(place(write(text), m_spans.size()));
}

void TextColumn::appendNull()
{
    // A null span takes no bytes; its offset is never read.
    m_spans.append(Span{0, nullSize});
}

bool TextColumn::sharesBytes(qsizetype row) const
{
    const Span span = m_spans.at(row);
    // Only the rows right before and after are looked at, since place() only ever shares bytes
    // between a row and the row before it.
    const auto same = [&](qsizetype other) {
        return other >= 0 && other < m_spans.size() && m_spans.at(other).size == span.size
            && m_spans.at(other).offset == span.offset;
    };
    return same(row - 1) || same(row + 1);
}

void TextColumn::dropValue(qsizetype row)
{
    // Bytes that a neighbouring row still points at are not counted as left behind.
    if (!sharesBytes(row))
        m_unused += bytesOf(m_spans.at(row));
}

void TextColumn::set(qsizetype row, QStringView text)
{
    // The new value is written first and the old one counted as dropped after; place() then
    // compares it with the row before, which is still in place.
    const Span written = write(text);
    dropValue(row);
    m_spans[row] = place(written, row);
    // Compaction runs after the span is replaced, so the dropped value is not copied into the new
    // buffer.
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
    // Both limits must be met: at least 1 MiB left behind, and at least half the buffer. With 3
    // MiB in the buffer, 1.5 MiB unused compacts, but 1.2 MiB does not.
    if (m_unused < compactAbove || 2 * m_unused < m_bytes.size())
        return;
    QByteArray bytes;
    bytes.reserve(m_bytes.size() - m_unused);
    Span previousOld{0, nullSize};
    Span previousNew{0, nullSize};
    // Rows are walked in order, so a run of rows sharing one span is copied once, and each later
    // row of the run takes that copy's new span.
    for (Span &span : m_spans) {
        // Null rows are skipped without updating the previous span, so rows that shared bytes on
        // both sides of a null still share them after compaction.
        if (span.size == nullSize)
            continue;
        const Span old = span;
        if (old.offset == previousOld.offset && old.size == previousOld.size) {
            span = previousNew;
        } else {
            span.offset = quint32(bytes.size());
            bytes.append(m_bytes.constData() + old.offset, bytesOf(old));
        }
        previousOld = old;
        previousNew = span;
    }
    // Every span now points into the new buffer, and nothing is left behind in it.
    m_bytes = std::move(bytes);
    m_unused = 0;
}

} // namespace core::data
