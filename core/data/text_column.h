// A column of text among a table object's rows: the values' UTF-8 one after another in one buffer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace core::data {

// Each row keeps where its value stands in the buffer. A value equal to the
// row before's shares its bytes, so that a log's site_id, the same in every
// line, is held once. A changed or removed value leaves its bytes behind
// until they make up half of the buffer; then the buffer is written anew.
// Text is held as UTF-8, as the file holds it: a lone surrogate, which the
// file cannot keep either, reads back as the replacement character. A record
// identifier, the largest part of a log line, is held in 16 bytes.
class TextColumn {
public:
    qsizetype size() const { return m_spans.size(); }
    bool isNull(qsizetype row) const { return m_spans.at(row).size == nullSize; }
    // A null QString for an empty field.
    QString at(qsizetype row) const;

    void append(QByteArrayView utf8);
    void append(QStringView text);
    void appendNull();
    void set(qsizetype row, QStringView text);
    void setNull(qsizetype row);
    void removeAt(qsizetype row);
    void clear();

private:
    struct Span {
        quint32 offset = 0;
        quint32 size = 0;
    };
    // Sizes that mark an empty field and a packed record identifier.
    static constexpr quint32 nullSize = 0xFFFFFFFFu;
    static constexpr quint32 packedSize = 0xFFFFFFFEu;

    static qsizetype bytesOf(Span span);
    // Write the value at the buffer's end.
    Span write(QByteArrayView utf8);
    Span write(QStringView text);
    // The value written as the row's: the row before's bytes when they are equal.
    Span place(Span written, qsizetype row);
    void reserveFor(qsizetype bytes);
    bool sharesBytes(qsizetype row) const;
    void dropValue(qsizetype row);
    void compactWhenWasteful();

    QByteArray m_bytes;
    QList<Span> m_spans;
    qsizetype m_unused = 0;   // bytes no row points at any longer
};

} // namespace core::data
