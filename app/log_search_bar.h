// The search field above the log lists, with the period (von/bis) and the unit that narrow it further.
#pragma once

#include "core/logs/log_search.h"

#include <QWidget>

class QLineEdit;

class LogSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit LogSearchBar(QWidget *parent = nullptr);

    // What the fields hold now.
    core::logs::LogSearch search() const;
    // Whether von and bis are empty or dates; a half-typed date narrows nothing yet.
    bool isComplete() const;
    // Shows the logs of one unit (the units' list chooses it).
    void setSerial(const QString &serial);

    QLineEdit *searchEdit;
    QLineEdit *fromEdit;
    QLineEdit *toEdit;
    QLineEdit *serialEdit;

signals:
    void searchChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void markDates();
};
