// The log details dialog Tfrm_displayLog: the current log's lines as a table and as a temperature chart.
#pragma once

#include <QDialog>
#include <functional>
#include <optional>

class QLineSeries;
class QPushButton;
class QTabWidget;

namespace core::data {
class TDM;
} // namespace core::data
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
    explicit Tfrm_displayLog(core::data::TDM &dm, QWidget *parent = nullptr);

    QPushButton *Button1;
    QPushButton *ExportButton;   // "Exportieren…"
    QTabWidget *PageControl1;
    QWidget *TabSheet1;   // "Daten"
    QWidget *TabSheet2;   // "Grafik"
    QWidget *TabSheet3;   // "Auswertung"
    widgets::DBGrid *DBGrid1;
    details::TemperatureChartView *Chart1;
    QLineSeries *Series1;   // set temperature, blue
    QLineSeries *Series2;   // boiler temperature, red
    details::FiguresView *Figures1;

    // The export's target: the system's save dialog in the documents folder,
    // proposing the site name as an Excel workbook; nullopt when cancelled.
    // Tests put a stand-in here.
    std::function<std::optional<QString>(QWidget *parent, const QString &proposal)> askExportFile;
    // What the export tells the user: where the file went (failed false), or why it failed.
    std::function<void(QWidget *parent, const QString &text, bool failed)> showExportMessage;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormResize();
    void PageControl1Change(int index);
    void Button1Click();
    void ExportClick();
    void fillChart();
    void fillFigures();
    void MessageActivated(int row);

    core::data::TDM &m_dm;
};
