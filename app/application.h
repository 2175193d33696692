// The application object and the long-lived objects of a program run.
#pragma once

#include <QApplication>

class TForm1;
namespace core::data {
class TDM;
} // namespace core::data

// The long-lived objects, created in this order by start-up.
extern TForm1 *Form1;
extern core::data::TDM *DM;

namespace app {

// Catches what event handlers throw where Qt delivers events, so that no
// error ends the program: the default error handler shows it instead.
class Application : public QApplication {
    Q_OBJECT
public:
    Application(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Creates the main window, the data module and the update dialog, shows the
// main window maximised and runs the message loop; returns its exit code.
int runProgram(Application &application);

} // namespace app
