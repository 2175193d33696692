// tarvlog: the command-line tool over the core.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/common/program_folder_files.h"
#include "core/db/database_location.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "platform/console_output.h"
#include "platform/module_version.h"
#include "platform/process_end.h"
#include "platform/program_folder.h"
#include "platform/regional_settings.h"

#include <QGuiApplication>
#include <map>
#include <memory>

namespace tarvlog {

namespace {

struct Command {
    QString usage;
    CommandFn fn;
    Drawing drawing;
};

std::map<QString, Command> &registry()
{
    static std::map<QString, Command> commands;
    return commands;
}

} // namespace

CommandRegistration::CommandRegistration(const char *name, const char *usage, CommandFn fn, Drawing drawing)
{
    registry()[QString::fromUtf8(name)] = Command{QString::fromUtf8(usage), fn, drawing};
}

QString takeOption(QStringList &args, const QString &option, const QString &fallback)
{
    const qsizetype i = args.indexOf(option);
    if (i < 0)
        return fallback;
    if (i + 1 >= args.size())
        throw core::common::Error(QStringLiteral("%1 braucht einen Wert.").arg(option));
    const QString value = args.at(i + 1);
    args.remove(i, 2);
    return value;
}

QString takeDatabasePath(QStringList &args)
{
    const QString given = takeOption(args, QStringLiteral("--db"));
    return given.isEmpty() ? core::db::defaultDatabase(platform::programFolder()) : given;
}

QString unexpectedArgument(const QString &argument)
{
    return QStringLiteral("Unerwartetes Argument „%1“.").arg(argument);
}

void locateLog(core::data::TDM &dm, const QString &siteId)
{
    if (!dm.dbHeader.locate(core::schema::fields::site_id, siteId))
        throw core::common::Error(QStringLiteral("Keine Aufzeichnung mit site_id „%1“.").arg(siteId));
}

void openDatabase(core::data::TDM &dm, const QString &path, QTextStream &err, core::db::Access access,
                  core::data::TDM::Lines lines)
{
    dm.setRegionalSettingsSource(&platform::currentRegionalSettings);
    dm.setNoticeHandler([&err](const QString &text) { err << text << Qt::endl; });
    dm.openDatabase(path, access, lines);
}

// The tool's run; its application object and streams are gone when it returns.
int run(int argc, char **argv)
{
    // Standard error carries the tool's own messages only: Qt's warnings about
    // the environment (e.g. no XDG runtime folder) would read as failures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            platform::writeStandard(platform::StandardStream::Error, message + QLatin1Char('\n'));
    });
#ifndef Q_OS_WIN
    // Fonts and the PDF painter need a GUI application, never a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    // The command's name is plain ASCII, read before the application exists.
    const auto named = argc > 1 ? tarvlog::registry().find(QString::fromLatin1(argv[1])) : tarvlog::registry().end();
    const bool draws = named == tarvlog::registry().end() || named->second.drawing == Drawing::Draws;
    const std::unique_ptr<QCoreApplication> app = draws ? std::make_unique<QGuiApplication>(argc, argv)
                                                        : std::make_unique<QCoreApplication>(argc, argv);
    // A German Windows console shows the umlauts of the tool's texts only as wide characters.
    platform::StandardStreamDevice outDevice(platform::StandardStream::Output);
    platform::StandardStreamDevice errDevice(platform::StandardStream::Error);
    QTextStream out(&outDevice);
    QTextStream err(&errDevice);
    QStringList args = QCoreApplication::arguments().mid(1);

    if (args.value(0) == QLatin1String("--version")) {
        out << platform::moduleVersion().toString() << '\n';
        return 0;
    }
    const auto &commands = tarvlog::registry();
    const auto it = commands.find(args.value(0));
    if (it == commands.end()) {
        err << QStringLiteral("Aufruf: tarvlog --version\n");
        for (const auto &[name, command] : commands)
            err << QStringLiteral("        tarvlog ") << command.usage << '\n';
        return 2;
    }
    args.removeFirst();
    try {
        return it->second.fn(args, out, err);
    } catch (const std::exception &e) {
        out.flush();
        err << core::common::errorText(e) << '\n';
        return 1;
    }
}

} // namespace tarvlog

int main(int argc, char **argv)
{
    platform::endProcess(tarvlog::run(argc, argv));
}
