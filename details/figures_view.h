// The tab "Auswertung" of the details dialog: a log's run, its boiler against the set temperature, interruptions, deviations, set steps and messages.
#pragma once

#include <QWidget>
#include <optional>

class QLabel;
class QTableWidget;

namespace core::analysis {
struct LogFigures;
}
namespace platform {
struct RegionalSettings;
}

namespace details {

// Shows figures worked out elsewhere; it computes nothing itself. Every value
// is a label or a table cell named after what it shows, so that a test can
// read them as a user reads them.
class FiguresView : public QWidget {
    Q_OBJECT
public:
    explicit FiguresView(QWidget *parent = nullptr);

    // programDays: the days of the program the log names, when the Programs table holds it.
    void setFigures(const core::analysis::LogFigures &figures, const std::optional<int> &programDays,
                    const platform::RegionalSettings &rs);

    // Run
    QLabel *startLabel;
    QLabel *endLabel;
    QLabel *durationLabel;
    QLabel *programLabel;
    QLabel *lastMessageLabel;
    QLabel *linesLabel;
    QLabel *intervalLabel;
    QLabel *interruptionsLabel;
    QLabel *messagesLabel;
    QLabel *runMessagesLabel;
    // Boiler against set
    QLabel *boilerMinLabel;
    QLabel *boilerMaxLabel;
    QLabel *boilerMeanLabel;
    QLabel *inBandLabel;
    QLabel *longestOutsideLabel;
    QLabel *deviationsLabel;

    // Long lists end in a row "… und N weitere".
    QTableWidget *stepsTable;
    QTableWidget *messagesTable;   // one row per message row; each keeps its LogData row
    QTableWidget *interruptionsTable;
    QTableWidget *deviationsTable;

signals:
    // A message was double-clicked: its row among the log's rows.
    void messageActivated(int row);
};

} // namespace details
