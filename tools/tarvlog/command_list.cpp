// tarvlog list: the logs that the main window lists under a tab.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/data/data_module.h"

namespace {

int listLogs(const QStringList &arguments, QTextStream &out, QTextStream &)
{
    QStringList args = arguments;
    const QString path = tarvlog::takeDatabasePath(args);
    const QString tab = tarvlog::takeOption(args, QStringLiteral("--tab"), QStringLiteral("all"));
    if (!args.isEmpty())
        throw core::Error(QStringLiteral("unexpected argument '%1'").arg(args.first()));
    // The same conditions as the main window's tabs.
    static const QMap<QString, QString> filters{{QStringLiteral("all"), QString()},
                                                {QStringLiteral("new"), QStringLiteral("log_status=0")},
                                                {QStringLiteral("protocols"), QStringLiteral("log_status=1")}};
    if (!filters.contains(tab))
        throw core::Error(QStringLiteral("--tab takes all, new or protocols"));

    core::TDM dm;
    dm.openDatabase(path);
    core::TableObject &header = dm.dbHeader;
    header.setFilterSQL(filters.value(tab));
    static const QStringList columns{QStringLiteral("site_id"), QStringLiteral("site_name"), QStringLiteral("boiler_serial"),
                                     QStringLiteral("program_name"), QStringLiteral("start_date"), QStringLiteral("end_date"),
                                     QStringLiteral("log_status")};
    QList<int> indexes;
    for (const QString &c : columns)
        indexes << header.fieldIndex(c);
    for (int row = 0; row < header.recordCount(); ++row) {
        QStringList cells;
        for (const int i : indexes)
            cells << header.textAt(row, i);
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

} // namespace

TARVLOG_COMMAND("list", "list [--db FILE] [--tab all|new|protocols]", listLogs);
