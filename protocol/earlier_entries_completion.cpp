// The completers: a line edit's own, and one driven by hand for the address memo, which Qt's completer does not serve.
#include "protocol/earlier_entries_completion.h"

#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/logs/earlier_entries.h"
#include "core/schema/field_names.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringListModel>

namespace {

// Reads the values earlier logs hold for the field through the open connection. A closed
// connection, or a core::common::Error while reading, yields an empty list, so the edit gets a
// completer that never offers anything instead of the error reaching the user.
QStringList entries(core::data::TDM &dm, const QString &field)
{
    try {
        return dm.con.isOpen() ? core::logs::earlierEntries(dm.con, field) : QStringList();
    } catch (const core::common::Error &) {
        return {};
    }
}

// The model and the completer are both parented to the edit, so they live as long as it does.
// Matching is case-insensitive and anywhere in the entry: "str" finds "Hauptstraße 5". At most 12
// rows show before the popup scrolls.
QCompleter *completerOver(const QStringList &values, QObject *parent)
{
    auto *completer = new QCompleter(new QStringListModel(values, parent), parent);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(12);
    return completer;
}

// An address is shown in the list on one line.
QString oneLine(const QString &address)
{
    // "\r\n" is replaced before the lone "\n" so that a two-character break does not leave a stray
    // "\r". For example, "Hauptstr. 5\nBerlin" is listed as "Hauptstr. 5, Berlin".
    return QString(address).replace(QStringLiteral("\r\n"), QStringLiteral(", ")).replace(QLatin1Char('\n'), QStringLiteral(", "));
}

void completeMemo(QPlainTextEdit *memo, const QStringList &addresses)
{
    // The popup lists the one-line forms, and addresses keeps the originals at the same index.
    // That is how a chosen line maps back to its address with its line breaks.
    QStringList shown;
    for (const QString &a : addresses)
        shown << oneLine(a);
    QCompleter *completer = completerOver(shown, memo);
    completer->setWidget(memo);
    QObject::connect(memo, &QPlainTextEdit::textChanged, completer, [memo, completer] {
        // Only what the user types asks: an address taken over, or a row
        // shown anew, does not open the list.
        if (!memo->hasFocus())
            return;
        // The whole memo text, folded the same way, is the prefix, so an address typed over two
        // lines still matches its one-line entry.
        const QString typed = oneLine(memo->toPlainText()).trimmed();
        if (typed.size() < 2) {
            completer->popup()->hide();
            return;
        }
        completer->setCompletionPrefix(typed);
        // The list is hidden when nothing matches, or when the only match is exactly what the memo
        // already holds. Otherwise an address just taken over would offer itself again.
        if (completer->completionCount() == 0 || (completer->completionCount() == 1 && completer->currentCompletion() == typed)) {
            completer->popup()->hide();
            return;
        }
        // The popup opens under the cursor's line and spans the whole viewport, because folded
        // addresses are long.
        QRect where = memo->cursorRect();
        where.setWidth(memo->viewport()->width());
        completer->complete(where);
    });
    QObject::connect(completer, qOverload<const QString &>(&QCompleter::activated), memo,
                     [memo, addresses, shown](const QString &chosen) {
                         // indexOf gives the first shown line equal to the choice, so two
                         // addresses that fold to the same line both bring back the first of them.
                         memo->setPlainText(addresses.value(shown.indexOf(chosen)));
                         // The cursor moves to the end so that typing continues after the address
                         // taken over.
                         memo->moveCursor(QTextCursor::End);
                     });
}

} // namespace

void offerEarlierEntries(core::data::TDM &dm, QLineEdit *siteName, QPlainTextEdit *address, QLineEdit *author)
{
    siteName->setCompleter(completerOver(entries(dm, core::schema::fields::site_name), siteName));
    author->setCompleter(completerOver(entries(dm, core::schema::fields::created_by), author));
    completeMemo(address, entries(dm, core::schema::fields::site_address));
}
