// tarvlog show: one log's lines as the details grid shows them, tab-separated, in table order.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/data/data_module.h"

namespace {

int showLog(const QStringList &arguments, QTextStream &out, QTextStream &)
{
    QStringList args = arguments;
    const QString path = tarvlog::takeDatabasePath(args);
    if (args.size() != 1)
        throw core::Error(QStringLiteral("show needs one SITE_ID"));
    const QString siteId = args.first();

    core::TDM dm;
    dm.openDatabase(path);
    if (!dm.dbHeader.locate(QStringLiteral("site_id"), siteId))
        throw core::Error(QStringLiteral("no log with site_id '%1'").arg(siteId));
    // dbData follows the current log through the master link.
    const core::TableObject &lines = dm.dbData;
    QList<int> columns;
    for (const char *field : {"log_date", "log_time", "message", "set_temp", "boiler_temp"})
        columns << lines.fieldIndex(QString::fromLatin1(field));
    for (int row = 0; row < lines.recordCount(); ++row) {
        QStringList cells;
        for (const int column : columns)
            cells << lines.textAt(row, column);
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    return 0;
}

} // namespace

TARVLOG_COMMAND("show", "show SITE_ID [--db FILE]", showLog);
