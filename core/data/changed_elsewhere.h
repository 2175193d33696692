// The refusal of a write because another program changed or deleted the row after it was read.
#pragma once

#include "core/common/error.h"

#include <QList>
#include <QVariant>

namespace core::data {

// Carries, beside the message, the row as it was read and as the user left
// it (fields in the table's order), so that a dialog can offer the typed
// values again on top of what the other program stored.
class ChangedElsewhere : public common::Error {
public:
    enum class Found { Changed, Gone };

    ChangedElsewhere(QString text, Found found, QList<QVariant> read, QList<QVariant> typed)
        : common::Error(std::move(text)), m_found(found), m_read(std::move(read)), m_typed(std::move(typed))
    {
    }

    Found found() const { return m_found; }
    const QList<QVariant> &read() const { return m_read; }
    const QList<QVariant> &typed() const { return m_typed; }

private:
    Found m_found;
    QList<QVariant> m_read;
    QList<QVariant> m_typed;
};

} // namespace core::data
