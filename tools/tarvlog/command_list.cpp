// tarvlog list: the logs that the main window lists under a tab, narrowed as its search field narrows them.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/schema/field_names.h"
#include "core/logs/log_rules.h"
#include "core/logs/log_search.h"

namespace {

int listLogs(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString path = tarvlog::takeDatabasePath(args);
    // The tab defaults to "all" when `--tab` is absent.
    const QString tab = tarvlog::takeOption(args, QStringLiteral("--tab"), QStringLiteral("all"));
    core::logs::LogSearch search;
    search.text = tarvlog::takeOption(args, QStringLiteral("--search"));
    search.from = tarvlog::takeOption(args, QStringLiteral("--from"));
    search.to = tarvlog::takeOption(args, QStringLiteral("--to"));
    search.serial = tarvlog::takeOption(args, QStringLiteral("--serial"));
    // Every known option has been taken by now, so any argument left is refused.
    if (!args.isEmpty())
        throw core::common::Error(tarvlog::unexpectedArgument(args.first()));
    // The same conditions as the main window's tabs.
    using core::logs::Tab;
    // Maps the `--tab` text to the main window's tab; any other text is refused below.
    static const QMap<QString, Tab> filters{
        {QStringLiteral("all"), Tab::All}, {QStringLiteral("new"), Tab::New}, {QStringLiteral("protocols"), Tab::Protocols}};
    if (!filters.contains(tab))
        throw core::common::Error(QStringLiteral("--tab nimmt all, new oder protocols."));

    core::data::TDM dm;
    tarvlog::openDatabase(dm, path, err, core::db::Access::ReadOnly);
    // The filter is built for the open connection's SQL dialect and combines the tab's condition
    // with the search fields.
    const core::logs::LogFilter filter = core::logs::logFilter(filters.value(tab), search, dm.con.dialect());
    core::data::TableObject &header = dm.dbHeader;
    header.setFilterSQL(filter.condition, filter.values, false);
    static const QStringList columns{core::schema::fields::site_id, core::schema::fields::site_name, core::schema::fields::boiler_serial,
                                     core::schema::fields::program_name, core::schema::fields::start_date, core::schema::fields::end_date,
                                     core::schema::fields::log_status};
    // Column indexes are looked up once, not per row.
    QList<int> indexes;
    for (const QString &c : columns)
        indexes << header.fieldIndex(c);
    // One line per filtered log row: `site_id`, name, boiler serial, program, start, end and
    // status, tab-separated in that order.
    for (int row = 0; row < header.recordCount(); ++row) {
        QStringList cells;
        for (const int i : indexes)
            cells << header.textAt(row, i);
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

} // namespace

TARVLOG_COMMAND("list", "list [--db DATEI] [--tab all|new|protocols] [--search TEXT] [--from DATUM] [--to DATUM] [--serial S]",
                listLogs);
