// tarvlog: the command-line tool over the core.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/common/program_folder_files.h"
#include "core/db/database_location.h"
#include "core/data/data_module.h"
#include "platform/module_version.h"
#include "platform/program_folder.h"
#include "platform/regional_settings.h"

#include <QGuiApplication>
#include <cstdio>
#include <map>

namespace tarvlog {

namespace {

struct Command {
    QString usage;
    CommandFn fn;
};

std::map<QString, Command> &registry()
{
    static std::map<QString, Command> commands;
    return commands;
}

} // namespace

CommandRegistration::CommandRegistration(const char *name, const char *usage, CommandFn fn)
{
    registry()[QString::fromUtf8(name)] = Command{QString::fromUtf8(usage), fn};
}

QString takeOption(QStringList &args, const QString &option, const QString &fallback)
{
    const qsizetype i = args.indexOf(option);
    if (i < 0)
        return fallback;
    if (i + 1 >= args.size())
        throw core::Error(QStringLiteral("%1 needs a value").arg(option));
    const QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

QString takeDatabasePath(QStringList &args)
{
    const QString given = takeOption(args, QStringLiteral("--db"));
    return given.isEmpty() ? core::defaultDatabase(platform::programFolder()) : given;
}

void openDatabase(core::TDM &dm, const QString &path, QTextStream &err, core::Access access)
{
    dm.setRegionalSettingsSource(&platform::currentRegionalSettings);
    dm.setNoticeHandler([&err](const QString &text) { err << text << Qt::endl; });
    dm.openDatabase(path, access);
}

} // namespace tarvlog

int main(int argc, char **argv)
{
    // Standard error carries the tool's own messages only: Qt's warnings about
    // the environment (e.g. no XDG runtime folder) would read as failures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
#ifndef Q_OS_WIN
    // Fonts and the PDF painter need a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);

    if (args.value(0) == QLatin1String("--version")) {
        out << platform::moduleVersion().toString() << '\n';
        return 0;
    }
    const auto &commands = tarvlog::registry();
    const auto it = commands.find(args.value(0));
    if (it == commands.end()) {
        err << "usage: tarvlog --version\n";
        for (const auto &[name, command] : commands)
            err << "       tarvlog " << command.usage << '\n';
        return 2;
    }
    args.removeFirst();
    try {
        return it->second.fn(args, out, err);
    } catch (const std::exception &e) {
        out.flush();
        err << core::errorText(e) << '\n';
        return 1;
    }
}
