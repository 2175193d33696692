// The units' dialog: the overview read once when it opens (missing run figures made first), shown as a read-only table.
#include "units/units_dialog.h"

#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/logs/run_figures.h"
#include "widgets/dialog_frame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The order must match the items that fill builds per row, and choose reads the serial from column
// 0.
const QStringList titles{QStringLiteral("Seriennummer"), QStringLiteral("Einsätze"), QStringLiteral("Einsatztage"),
                         QStringLiteral("Betriebsstunden"), QStringLiteral("Meldungen"), QStringLiteral("Erster Einsatz"),
                         QStringLiteral("Letzter Einsatz"), QStringLiteral("Letzte Baustelle")};

// Items can be selected but carry no Qt::ItemIsEditable, so no cell can be edited even apart from
// NoEditTriggers. Number columns are right-aligned.
QTableWidgetItem *cell(const QString &text, bool number)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

} // namespace

// The widgets are built first, then missing run figures are completed, and only then is the
// overview read, so it already includes what was just completed.
UnitsDialog::UnitsDialog(core::data::TDM &dm, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
{
    widgets::setUpDialog(this, QStringLiteral("frm_units"), QStringLiteral("Geräte"));
    resize(980, 520);
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(int(titles.size()));
    Grid->setHorizontalHeaderLabels(titles);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    NoteLabel = new QLabel(this);
    NoteLabel->setWordWrap(true);
    NoteLabel->hide();
    ShowButton = new QPushButton(QStringLiteral("Aufzeichnungen zeigen"), this);
    // As the default button, Enter triggers choose just like a double click on a row.
    ShowButton->setDefault(true);
    BackButton = new QPushButton(QStringLiteral("Zurück"), this);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ShowButton);
    buttons->addStretch(1);
    buttons->addWidget(BackButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Grid, 1);
    layout->addWidget(NoteLabel);
    layout->addLayout(buttons);

    connect(ShowButton, &QPushButton::clicked, this, &UnitsDialog::choose);
    connect(BackButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(Grid, &QTableWidget::cellDoubleClicked, this, &UnitsDialog::choose);

    // Logs stored before their figures were kept get them now, once; when the
    // database cannot take them the overview shows what it has and says why.
    try {
        core::logs::completeRunFigures(m_dm);
    } catch (const core::common::Error &e) {
        NoteLabel->setText(e.text());
        NoteLabel->show();
    }
    // fill runs even when completing failed; the overview then shows the figures already stored,
    // with the note above the buttons.
    fill(core::logs::unitOverview(m_dm.con));
}

// Each call sets the row count to the list's size and replaces every item, so the table shows
// exactly the rows given.
void UnitsDialog::fill(const QList<core::logs::UnitRow> &units)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    // An invalid date, e.g. a unit that has no run yet, gives an empty cell instead of a text.
    const auto date = [this](const QDate &d) { return d.isValid() ? core::common::dateToText(d, m_dm.regionalSettings()) : QString(); };
    Grid->setRowCount(int(units.size()));
    for (int row = 0; row < units.size(); ++row) {
        const core::logs::UnitRow &u = units.at(row);
        const QList<QTableWidgetItem *> items{
            cell(u.serial, false), cell(german.toString(u.runs), true), cell(german.toString(u.days), true),
            cell(german.toString(double(u.runSeconds) / 3600.0, 'f', 1), true), cell(german.toString(u.faultMessages), true),
            cell(date(u.firstRun), false), cell(date(u.lastRun), false), cell(u.lastSite, false)};
        for (int column = 0; column < items.size(); ++column)
            Grid->setItem(row, column, items.at(column));
    }
    // Columns are sized after every row is set, so the widest value in each column counts.
    Grid->resizeColumnsToContents();
    // On an empty list nothing is selected and the show button is disabled, so choose cannot be
    // reached by button or by Enter.
    if (!units.isEmpty())
        Grid->selectRow(0);
    ShowButton->setEnabled(!units.isEmpty());
}

// choose works from the current row, not the selection; with no current row nothing happens.
// Otherwise it keeps the serial from column 0 and closes the dialog as accepted, after which
// chosenSerial returns it.
void UnitsDialog::choose()
{
    const int row = Grid->currentRow();
    if (row < 0)
        return;
    m_chosen = Grid->item(row, 0)->text();
    accept();
}
