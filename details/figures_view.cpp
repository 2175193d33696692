// Lays out the figures of one log as labels and two tables; double-clicking a message names its row.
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

QLabel *valueLabel(QFormLayout *form, const QString &caption, const char *name)
{
    auto *label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    form->addRow(caption, label);
    return label;
}

QTableWidget *table(const char *name, const QStringList &titles)
{
    auto *table = new QTableWidget(0, int(titles.size()));
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(titles);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QTableWidgetItem *cell(const QString &text, bool number = false)
{
    auto *item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QString degreesText(int value)
{
    return QStringLiteral("%1 °C").arg(value);
}

} // namespace

FiguresView::FiguresView(QWidget *parent)
    : QWidget(parent)
{
    auto *run = new QGroupBox(QStringLiteral("Lauf"));
    auto *runForm = new QFormLayout(run);
    startLabel = valueLabel(runForm, QStringLiteral("Beginn:"), "startLabel");
    endLabel = valueLabel(runForm, QStringLiteral("Ende:"), "endLabel");
    durationLabel = valueLabel(runForm, QStringLiteral("Dauer:"), "durationLabel");
    linesLabel = valueLabel(runForm, QStringLiteral("Zeilen:"), "linesLabel");
    messagesLabel = valueLabel(runForm, QStringLiteral("Meldungen:"), "messagesLabel");

    auto *boiler = new QGroupBox(QStringLiteral("Kessel gegenüber Soll"));
    auto *boilerForm = new QFormLayout(boiler);
    boilerMinLabel = valueLabel(boilerForm, QStringLiteral("Minimum:"), "boilerMinLabel");
    boilerMaxLabel = valueLabel(boilerForm, QStringLiteral("Maximum:"), "boilerMaxLabel");
    boilerMeanLabel = valueLabel(boilerForm, QStringLiteral("Mittelwert:"), "boilerMeanLabel");
    inBandLabel = valueLabel(boilerForm, QStringLiteral("Innerhalb ±%1 °C:").arg(core::analysis::bandDegrees),
                             "inBandLabel");
    longestOutsideLabel = valueLabel(boilerForm, QStringLiteral("Längste Strecke außerhalb:"), "longestOutsideLabel");

    stepsTable = table("stepsTable", {QStringLiteral("Beginn"), QStringLiteral("Dauer"), QStringLiteral("Soll (°C)"),
                                      QStringLiteral("Kessel min (°C)"), QStringLiteral("Kessel Mittel (°C)"),
                                      QStringLiteral("Kessel max (°C)")});
    messagesTable = table("messagesTable", {QStringLiteral("Datum"), QStringLiteral("Uhrzeit"), QStringLiteral("Nachricht")});
    messagesTable->setToolTip(QStringLiteral("Doppelklick: die Zeile unter „Daten“ wählen und die Grafik auf sie stellen"));
    connect(messagesTable, &QTableWidget::cellDoubleClicked, this, [this](int tableRow, int) {
        if (const QTableWidgetItem *item = messagesTable->item(tableRow, 0))
            emit messageActivated(item->data(Qt::UserRole).toInt());
    });

    auto *steps = new QGroupBox(QStringLiteral("Stufen der Solltemperatur"));
    (new QVBoxLayout(steps))->addWidget(stepsTable);
    auto *messages = new QGroupBox(QStringLiteral("Meldungen"));
    (new QVBoxLayout(messages))->addWidget(messagesTable);

    auto *top = new QHBoxLayout;
    top->addWidget(run);
    top->addWidget(boiler);
    top->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(steps, 3);
    bottom->addWidget(messages, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(bottom, 1);
}

void FiguresView::setFigures(const core::analysis::LogFigures &figures, const platform::RegionalSettings &rs)
{
    using namespace core::analysis;
    const bool timed = figures.start.isValid();
    startLabel->setText(dateTimeText(figures.start, rs));
    endLabel->setText(dateTimeText(figures.end, rs));
    durationLabel->setText(timed ? durationText(figures.durationSeconds) : QString());
    linesLabel->setText(QString::number(figures.lineCount));
    messagesLabel->setText(QString::number(figures.messageCount));

    boilerMinLabel->setText(figures.boiler ? degreesText(figures.boiler->min) : QString());
    boilerMaxLabel->setText(figures.boiler ? degreesText(figures.boiler->max) : QString());
    boilerMeanLabel->setText(figures.boiler ? meanText(figures.boiler->mean, rs) + QStringLiteral(" °C") : QString());
    const std::optional<double> share = figures.bandShare();
    inBandLabel->setText(share ? percentText(*share, rs) : QString());
    longestOutsideLabel->setText(figures.longestOutside
                                     ? QStringLiteral("%1 ab %2")
                                           .arg(durationText(figures.longestOutside->seconds),
                                                dateTimeText(figures.longestOutside->start, rs))
                                     : QString());

    stepsTable->setRowCount(int(figures.steps.size()));
    for (int i = 0; i < figures.steps.size(); ++i) {
        const SetStep &step = figures.steps.at(i);
        stepsTable->setItem(i, 0, cell(dateTimeText(step.start, rs)));
        stepsTable->setItem(i, 1, cell(durationText(step.seconds)));
        stepsTable->setItem(i, 2, cell(QString::number(step.setTemp), true));
        stepsTable->setItem(i, 3, cell(step.boiler ? QString::number(step.boiler->min) : QString(), true));
        stepsTable->setItem(i, 4, cell(step.boiler ? meanText(step.boiler->mean, rs) : QString(), true));
        stepsTable->setItem(i, 5, cell(step.boiler ? QString::number(step.boiler->max) : QString(), true));
    }
    stepsTable->resizeColumnsToContents();

    messagesTable->setRowCount(int(figures.messages.size()));
    for (int i = 0; i < figures.messages.size(); ++i) {
        const MessageRow &message = figures.messages.at(i);
        QTableWidgetItem *date = cell(message.date.isValid() ? core::dateToText(message.date, rs) : QString());
        date->setData(Qt::UserRole, message.row);
        messagesTable->setItem(i, 0, date);
        messagesTable->setItem(i, 1, cell(message.time.isValid() ? core::timeToText(message.time, rs) : QString()));
        messagesTable->setItem(i, 2, cell(message.text));
    }
    messagesTable->resizeColumnsToContents();
}

} // namespace details
