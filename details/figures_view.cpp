// Lays out the figures of one log as labels and four tables; double-clicking a message names its row.
#include "details/figures_view.h"

#include "core/analysis/figure_text.h"
#include "core/analysis/log_figures.h"
#include "core/common/conversions.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace details {

namespace {

// Builds one value row of a form: the caption on the left and an empty, mouse-selectable label on
// the right. The form takes the label, and the returned pointer is what setFigures later writes
// the text through.
QLabel *valueLabel(QFormLayout *form, const QString &caption, const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, label);
    return label;
}

// Every table starts with no rows and one column per title, so the column count follows the title
// list. Cells cannot be edited and a click selects one whole row; setRows later gives the table
// its rows.
QTableWidget *table(const char *name, const QStringList &titles)
{
    // The cast is needed because QStringList::size returns qsizetype while the constructor takes
    // an int.
    auto *table = new QTableWidget(0, int(titles.size()));
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(titles);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    // Column widths from the first rows: measuring a thousand rows would hold the window up.
    table->horizontalHeader()->setResizeContentsPrecision(100);
    return table;
}

// A fresh item for setItem, which hands it to the table. Numbers are right-aligned so that their
// digits line up down a column.
QTableWidgetItem *cell(const QString &text, bool number = false)
{
    auto *item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// For example, 65 becomes "65 °C". Only whole degrees are formatted here; means go through
// meanText instead.
QString degreesText(int value)
{
    return QStringLiteral("%1 °C").arg(value);
}

// Gives the table the listed rows and, when the list was cut, a last row naming how many more there are.
void setRows(QTableWidget *table, int listed, int more)
{
    // A call on an earlier log may have spanned a row that now holds ordinary data, so old spans
    // are dropped before the rows are counted anew.
    table->clearSpans();
    // For example, listed 3 and more 5 give 4 rows, and row 3 holds moreText(5). With more at 0
    // there is no extra row.
    table->setRowCount(listed + (more > 0 ? 1 : 0));
    if (more > 0) {
        // This row carries no Qt::UserRole data, which is how the double-click handler tells it
        // apart from a message row.
        table->setItem(listed, 0, cell(core::analysis::moreText(more)));
        // The "more" text spans every column, so it reads as one note instead of filling only the
        // first cell.
        table->setSpan(listed, 0, 1, table->columnCount());
    }
}

// The layout set on the box makes the box the content's parent, so the returned box owns the
// table.
QGroupBox *group(const QString &title, QWidget *content)
{
    auto *box = new QGroupBox(title);
    (new QVBoxLayout(box))->addWidget(content);
    return box;
}

} // namespace

// The top row holds the run form, the boiler form and a column with the interruptions and
// deviations tables, which takes the spare width. The bottom row splits its width 3 to 2 between
// the steps table and the messages table. It gets stretch 1, so the tables take the spare height.
FiguresView::FiguresView(QWidget *parent)
    : QWidget(parent)
{
    auto *run = new QGroupBox(QStringLiteral("Lauf"));
    auto *runForm = new QFormLayout(run);
    startLabel = valueLabel(runForm, QStringLiteral("Beginn:"), "startLabel");
    endLabel = valueLabel(runForm, QStringLiteral("Ende:"), "endLabel");
    durationLabel = valueLabel(runForm, QStringLiteral("Dauer:"), "durationLabel");
    programLabel = valueLabel(runForm, QStringLiteral("Programm und Lauf:"), "programLabel");
    lastMessageLabel = valueLabel(runForm, QStringLiteral("Letzte Meldung:"), "lastMessageLabel");
    linesLabel = valueLabel(runForm, QStringLiteral("Zeilen:"), "linesLabel");
    intervalLabel = valueLabel(runForm, QStringLiteral("Übliches Intervall:"), "intervalLabel");
    interruptionsLabel = valueLabel(runForm, QStringLiteral("Unterbrechungen:"), "interruptionsLabel");
    messagesLabel = valueLabel(runForm, QStringLiteral("Meldungen mit Start und Ende:"), "messagesLabel");
    runMessagesLabel = valueLabel(runForm, QStringLiteral("davon während des Laufs:"), "runMessagesLabel");

    auto *boiler = new QGroupBox(QStringLiteral("Kessel gegenüber Soll"));
    auto *boilerForm = new QFormLayout(boiler);
    boilerMinLabel = valueLabel(boilerForm, QStringLiteral("Minimum:"), "boilerMinLabel");
    boilerMaxLabel = valueLabel(boilerForm, QStringLiteral("Maximum:"), "boilerMaxLabel");
    boilerMeanLabel = valueLabel(boilerForm, QStringLiteral("Mittelwert:"), "boilerMeanLabel");
    // The caption carries the width of the band as a number, so it follows
    // core::analysis::bandDegrees wherever that value changes.
    inBandLabel = valueLabel(boilerForm, QStringLiteral("Innerhalb ±%1 °C:").arg(core::analysis::bandDegrees),
                             "inBandLabel");
    longestOutsideLabel = valueLabel(boilerForm, QStringLiteral("Längste Strecke außerhalb:"), "longestOutsideLabel");
    deviationsLabel = valueLabel(boilerForm, QStringLiteral("Abweichungen ab %1:").arg(core::analysis::durationText(core::analysis::minDeviationSeconds)),
                                 "deviationsLabel");

    stepsTable = table("stepsTable", {QStringLiteral("Beginn"), QStringLiteral("Dauer"), QStringLiteral("Soll (°C)"),
                                      QStringLiteral("Kessel min (°C)"), QStringLiteral("Kessel Mittel (°C)"),
                                      QStringLiteral("Kessel max (°C)")});
    messagesTable = table("messagesTable", {QStringLiteral("Datum"), QStringLiteral("Uhrzeit"), QStringLiteral("Nachricht")});
    messagesTable->setToolTip(QStringLiteral("Doppelklick: die Zeile unter „Daten“ wählen und die Grafik auf sie stellen"));
    // The row index here is the table's own row, not the log's. The log's row is read back from
    // the Qt::UserRole data that setFigures stores in column 0.
    connect(messagesTable, &QTableWidget::cellDoubleClicked, this, [this](int tableRow, int) {
        const QTableWidgetItem *item = messagesTable->item(tableRow, 0);
        // The row naming how many more there are leads nowhere.
        if (item && item->data(Qt::UserRole).isValid())
            emit messageActivated(item->data(Qt::UserRole).toInt());
    });
    interruptionsTable = table("interruptionsTable", {QStringLiteral("Beginn"), QStringLiteral("Ende"), QStringLiteral("Dauer")});
    deviationsTable = table("deviationsTable", {QStringLiteral("Beginn"), QStringLiteral("Ende"), QStringLiteral("Dauer"),
                                                QStringLiteral("Kessel min (°C)"), QStringLiteral("Kessel max (°C)")});

    auto *top = new QHBoxLayout;
    top->addWidget(run);
    top->addWidget(boiler);
    auto *periods = new QVBoxLayout;
    periods->addWidget(group(QStringLiteral("Unterbrechungen"), interruptionsTable));
    periods->addWidget(group(QStringLiteral("Abweichungen vom Band"), deviationsTable));
    top->addLayout(periods, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(group(QStringLiteral("Stufen der Solltemperatur"), stepsTable), 3);
    bottom->addWidget(group(QStringLiteral("Meldungen"), messagesTable), 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom, 1);
}

// Every label and every table is overwritten on each call, so a second call leaves nothing from
// the first. The figures are only formatted here, with the regional settings rs used for dates,
// times, means and percentages.
void FiguresView::setFigures(const core::analysis::LogFigures &figures, const std::optional<int> &programDays,
                             const platform::RegionalSettings &rs)
{
    using namespace core::analysis;
    // An invalid start marks a log without timed lines. In that case the duration and program
    // labels are left blank instead of showing figures that would mean nothing.
    const bool timed = figures.start.isValid();
    startLabel->setText(dateTimeText(figures.start, rs));
    endLabel->setText(dateTimeText(figures.end, rs));
    durationLabel->setText(timed ? durationText(figures.durationSeconds) : QString());
    programLabel->setText(timed ? programAndRunText(programDays, figures) : QString());
    lastMessageLabel->setText(figures.lastMessage);
    linesLabel->setText(QString::number(figures.lineCount));
    // A usual interval of zero or less shows nothing at all, not "0".
    intervalLabel->setText(figures.usualInterval > 0 ? durationText(figures.usualInterval) : QString());
    interruptionsLabel->setText(interruptionsSumText(figures));
    messagesLabel->setText(QString::number(figures.messageCount));
    runMessagesLabel->setText(QString::number(figures.runMessageCount));

    // Without boiler figures all three boiler labels are blank. Their unit is added only when a
    // value is present.
    boilerMinLabel->setText(figures.boiler ? degreesText(figures.boiler->min) : QString());
    boilerMaxLabel->setText(figures.boiler ? degreesText(figures.boiler->max) : QString());
    boilerMeanLabel->setText(figures.boiler ? meanText(figures.boiler->mean, rs) + QStringLiteral(" °C") : QString());
    const std::optional<double> share = figures.bandShare();
    // bandShare returns nothing when no share can be worked out, and the label is then empty.
    inBandLabel->setText(share ? percentText(*share, rs) : QString());
    longestOutsideLabel->setText(longestOutsideText(figures, rs));
    deviationsLabel->setText(deviationCountText(figures));

    const QList<SetStep> &steps = figures.steps.items;
    // The rows must exist before the loop runs, because QTableWidget::setItem ignores any row
    // beyond rowCount.
    setRows(stepsTable, int(steps.size()), figures.steps.more());
    for (int i = 0; i < steps.size(); ++i) {
        const SetStep &step = steps.at(i);
        stepsTable->setItem(i, 0, cell(dateTimeText(step.start, rs)));
        stepsTable->setItem(i, 1, cell(durationText(step.seconds)));
        stepsTable->setItem(i, 2, cell(QString::number(step.setTemp), true));
        stepsTable->setItem(i, 3, cell(step.boiler ? QString::number(step.boiler->min) : QString(), true));
        stepsTable->setItem(i, 4, cell(step.boiler ? meanText(step.boiler->mean, rs) : QString(), true));
        stepsTable->setItem(i, 5, cell(step.boiler ? QString::number(step.boiler->max) : QString(), true));
    }
    // The widths are measured from the first 100 rows only, the precision the table() helper sets
    // up.
    stepsTable->resizeColumnsToContents();

    const QList<MessageRow> &messages = figures.messages.items;
    setRows(messagesTable, int(messages.size()), figures.messages.more());
    for (int i = 0; i < messages.size(); ++i) {
        const MessageRow &message = messages.at(i);
        // A line whose date is invalid still gets its cell, with empty text. That keeps the row
        // that the next line stores.
        QTableWidgetItem *date = cell(message.date.isValid() ? core::common::dateToText(message.date, rs) : QString());
        // This LogData row is what a double-click later emits through messageActivated.
        date->setData(Qt::UserRole, message.row);
        messagesTable->setItem(i, 0, date);
        messagesTable->setItem(i, 1, cell(message.time.isValid() ? core::common::timeToText(message.time, rs) : QString()));
        messagesTable->setItem(i, 2, cell(message.text));
    }
    messagesTable->resizeColumnsToContents();

    const QList<Interruption> &pauses = figures.interruptions.items;
    setRows(interruptionsTable, int(pauses.size()), figures.interruptions.more());
    for (int i = 0; i < pauses.size(); ++i) {
        interruptionsTable->setItem(i, 0, cell(dateTimeText(pauses.at(i).start, rs)));
        interruptionsTable->setItem(i, 1, cell(dateTimeText(pauses.at(i).end, rs)));
        // The length of each pause comes from Interruption::seconds, worked out from its own start
        // and end.
        interruptionsTable->setItem(i, 2, cell(durationText(pauses.at(i).seconds())));
    }
    interruptionsTable->resizeColumnsToContents();

    const QList<OutsideStretch> &deviations = figures.deviations.items;
    setRows(deviationsTable, int(deviations.size()), figures.deviations.more());
    for (int i = 0; i < deviations.size(); ++i) {
        const OutsideStretch &d = deviations.at(i);
        deviationsTable->setItem(i, 0, cell(dateTimeText(d.start, rs)));
        // The end of a deviation is not stored. OutsideStretch::end works it out from the start
        // and the length in seconds.
        deviationsTable->setItem(i, 1, cell(dateTimeText(d.end(), rs)));
        deviationsTable->setItem(i, 2, cell(durationText(d.seconds)));
        deviationsTable->setItem(i, 3, cell(QString::number(d.boilerMin), true));
        deviationsTable->setItem(i, 4, cell(QString::number(d.boilerMax), true));
    }
    deviationsTable->resizeColumnsToContents();
}

} // namespace details
