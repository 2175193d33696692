// A log's save that another program's change refused: what it stored beside what the user typed, and the typed values offered again.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QWidget;

namespace core::data {
class ChangedElsewhere;
class TableObject;
} // namespace core::data

namespace widgets {

// After refused, the header holds what the database holds. When the log
// (site_id key, named logName) is still its current row, the user sees what
// the other program changed and what they typed, and is asked whether the
// typed values go on top: then they are pending on the log again (edit state)
// and true is returned, for the caller to post. Declined, the log stays in
// edit state with the stored values. When the log is gone, or left the list,
// the user is told, with the typed values, and false is returned: the caller
// must not go on with the header's current row, which is another log.
// leaveOut: fields the caller sets itself, not shown as typed.
bool offerTypedValuesAgain(QWidget *parent, core::data::TableObject &header, const core::data::ChangedElsewhere &refused,
                           const QVariant &key, const QString &logName, const QStringList &leaveOut);

} // namespace widgets
