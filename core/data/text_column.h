// A column of text among a table object's rows: the values' UTF-8 one after another in one buffer.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

namespace core {

// Each row keeps where its value stands in the buffer. A value equal to the
// row before's shares its bytes, so that a log's site_id, the same in every
// line, is held once. A changed or removed value leaves its bytes behind
// until they make up half of the buffer; then the buffer is written anew.
// Text is held as UTF-8, as the file holds it: a lone surrogate, which the
// file cannot keep either, reads back as the replacement character.
class TextColumn {
public:
    qsizetype size() const { return m_spans.size(); }
    bool isNull(qsizetype row) const { return m_spans.at(row).size == nullSize; }
    // A null QString for an empty field.
    QString at(qsizetype row) const;
    // The value's bytes; empty for an empty field.
    QByteArrayView utf8(qsizetype row) const;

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
    static constexpr quint32 nullSize = 0xFFFFFFFFu;

    // Places the bytes written at the buffer's end from start on: shares the
    // neighbour's bytes when they are equal.
    Span placeWritten(qsizetype start, qsizetype row);
    qsizetype writeUtf8(QStringView text);
    void reserveFor(qsizetype bytes);
    bool sharesBytes(qsizetype row) const;
    void dropValue(qsizetype row);
    void compactWhenWasteful();

    QByteArray m_bytes;
    QList<Span> m_spans;
    qsizetype m_unused = 0;   // bytes no row points at any longer
};

} // namespace core
