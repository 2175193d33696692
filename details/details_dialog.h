// The log details dialog Tfrm_displayLog: the current log's lines as a table and as a temperature chart.
#pragma once

#include <QDialog>

class QLineSeries;
class QPushButton;
class QTabWidget;

namespace core {
class TDM;
}
namespace widgets {
class DBGrid;
}
namespace details {
class FiguresView;
class TemperatureChartView;
}

class Tfrm_displayLog : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_displayLog(core::TDM &dm, QWidget *parent = nullptr);

    QPushButton *Button1;
    QTabWidget *PageControl1;
    QWidget *TabSheet1;   // "Daten"
    QWidget *TabSheet2;   // "Grafik"
    QWidget *TabSheet3;   // "Auswertung"
    widgets::DBGrid *DBGrid1;
    details::TemperatureChartView *Chart1;
    QLineSeries *Series1;   // set temperature, blue
    QLineSeries *Series2;   // boiler temperature, red
    details::FiguresView *Figures1;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormResize();
    void PageControl1Change(int index);
    void Button1Click();
    void fillChart();
    void fillFigures();
    void MessageActivated(int row);

    core::TDM &m_dm;
};
