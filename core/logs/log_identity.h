// How a message names one log to the user: its site, its unit's serial number and its start day.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace core::data {
class TableObject;
} // namespace core::data

namespace core::logs {

// „Name“, Seriennummer S, Programm Start D of the header's current row; the
// parts the row lacks are left out ("ohne Namen" for a log without a name).
QString logIdentity(const data::TableObject &header);
// The same for a LogHeader row given as its fields in the table's order.
QString logIdentity(const data::TableObject &header, const QList<QVariant> &values);

// "Name: value" for each field of the row whose value in changed differs from
// base, one a line, labelled as the lists label them, the fields named in
// leaveOut aside; empty when none differs.
QString changedFields(const data::TableObject &table, const QList<QVariant> &base, const QList<QVariant> &changed,
                      const QStringList &leaveOut = {});

} // namespace core::logs
