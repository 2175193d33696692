// The typed values of a refused log save, offered again on top of what the other program stored.
#include "widgets/log_refused_save.h"

#include "core/data/changed_elsewhere.h"
#include "core/data/table_object.h"
#include "core/logs/log_identity.h"
#include "core/schema/field_names.h"
#include "widgets/error_handler.h"

namespace widgets {

bool offerTypedValuesAgain(QWidget *parent, core::data::TableObject &header, const core::data::ChangedElsewhere &refused,
                           const QVariant &key, const QString &logName, const QStringList &leaveOut)
{
    const QString typed = core::logs::changedFields(header, refused.read(), refused.typed(), leaveOut);
    const QString typedPart = typed.isEmpty() ? QString() : QStringLiteral("\n\nIhre Eingaben:\n") + typed;
    // A null key, no current row, or a current row whose site_id differs all count as the log
    // having left the list.
    const bool stillHere = !key.isNull() && header.currentIndex() >= 0 && header.value(core::schema::fields::site_id) == key;
    if (refused.found() == core::data::ChangedElsewhere::Found::Gone || !stillHere) {
        const QString what = refused.found() == core::data::ChangedElsewhere::Found::Gone
            ? QStringLiteral("Die Aufzeichnung %1 wurde inzwischen an anderer Stelle gelöscht.")
            : QStringLiteral("Die Aufzeichnung %1 wurde inzwischen an anderer Stelle geändert und steht nicht mehr in dieser Liste.");
        showMessageBox(parent, what.arg(logName) + QStringLiteral(" Ihre Eingaben wurden nicht gespeichert.") + typedPart,
                       BoxIcon::Warning);
        return false;
    }
    // Reads the current row in field order, so index i lines up with read() and typed().
    QList<QVariant> stored;
    for (int i = 0; i < header.fields().size(); ++i)
        stored << header.valueAt(header.currentIndex(), i);
    // Set against what was read, the stored row yields what the other program changed.
    const QString theirs = core::logs::changedFields(header, refused.read(), stored);
    const QString question =
        QStringLiteral("Die Aufzeichnung %1 wurde inzwischen an anderer Stelle geändert; Ihre Eingaben sind noch nicht gespeichert.")
            .arg(logName)
        + QStringLiteral("\n\nDort gespeichert:\n") + (theirs.isEmpty() ? QStringLiteral("(dieselben Werte)") : theirs) + typedPart
        + QStringLiteral("\n\nIhre Eingaben auf das dort Gespeicherte anwenden und speichern?");
    const bool apply = askYesNo(parent, question);
    // Edit state comes before the answer, so a declined log also stays in edit state with the
    // stored values.
    header.edit();
    if (!apply)
        return false;
    for (int i = 0; i < header.fields().size(); ++i) {
        // Only fields the user actually changed from what was read are written; every other field
        // keeps what the other program stored.
        if (refused.typed().value(i) != refused.read().value(i))
            header.setValue(header.fields().at(i).name, refused.typed().at(i));
    }
    return true;
}

} // namespace widgets
