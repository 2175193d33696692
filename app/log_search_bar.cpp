// The search bar: every change of a field asks for the list anew; Esc empties the field it is typed in.
#include "app/log_search_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The width is that of an eleven-character sample of digits and dots plus 12 pixels. This leaves
// room for the ten characters of a full TT.MM.JJJJ date, which is also the length limit.
QLineEdit *dateEdit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setPlaceholderText(QStringLiteral("TT.MM.JJJJ"));
    edit->setMaxLength(10);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 12);
    return edit;
}

// Text that is only spaces counts as empty. Any other text must give a range from germanDateRange,
// so a half-typed date such as "03.0" counts as false.
bool isDateOrEmpty(const QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    return text.isEmpty() || core::logs::germanDateRange(text).has_value();
}

} // namespace

LogSearchBar::LogSearchBar(QWidget *parent)
    : QWidget(parent)
{
    searchEdit = new QLineEdit(this);
    searchEdit->setObjectName(QStringLiteral("searchEdit"));
    searchEdit->setPlaceholderText(QStringLiteral("Suchen: Name, Adresse, Referenz, Seriennummer, Programm, Erstellt durch, Datum"));
    searchEdit->setClearButtonEnabled(true);
    searchEdit->setMaxLength(250);
    fromEdit = dateEdit(this, QStringLiteral("fromEdit"));
    toEdit = dateEdit(this, QStringLiteral("toEdit"));
    serialEdit = new QLineEdit(this);
    serialEdit->setObjectName(QStringLiteral("serialEdit"));
    serialEdit->setPlaceholderText(QStringLiteral("alle Geräte"));
    serialEdit->setClearButtonEnabled(true);
    serialEdit->setMaxLength(20);
    serialEdit->setFixedWidth(140);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 2);
    layout->addWidget(new QLabel(QStringLiteral("Suche:"), this));
    layout->addWidget(searchEdit, 1);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("von"), this));
    layout->addWidget(fromEdit);
    layout->addWidget(new QLabel(QStringLiteral("bis"), this));
    layout->addWidget(toEdit);
    layout->addSpacing(12);
    layout->addWidget(new QLabel(QStringLiteral("Gerät:"), this));
    layout->addWidget(serialEdit);

    // Text changes made by the program, through setSerial or clear, also emit textChanged. So they
    // also re-mark the dates and ask for the list anew, just as typing does.
    for (QLineEdit *edit : {searchEdit, fromEdit, toEdit, serialEdit}) {
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textChanged, this, [this] {
            markDates();
            emit searchChanged();
        });
    }
}

core::logs::LogSearch LogSearchBar::search() const
{
    // The texts go out as they stand in the fields, untrimmed.
    return core::logs::LogSearch{searchEdit->text(), fromEdit->text(), toEdit->text(), serialEdit->text()};
}

bool LogSearchBar::isComplete() const
{
    // While this is false, the main window ignores the change and leaves the list as it was.
    return isDateOrEmpty(fromEdit) && isDateOrEmpty(toEdit);
}

void LogSearchBar::setSerial(const QString &serial)
{
    // A different serial changes the text, which emits searchChanged through the connection made
    // in the constructor.
    serialEdit->setText(serial);
}

void LogSearchBar::markDates()
{
    for (QLineEdit *edit : {fromEdit, toEdit})
        edit->setStyleSheet(isDateOrEmpty(edit) ? QString() : QStringLiteral("QLineEdit { color: rgb(190, 0, 0); }"));
}

bool LogSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Esc in an empty field is not used here. It passes on, so the window or dialog around the
        // bar still gets it.
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && !edit->text().isEmpty()) {
            edit->clear();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
