// tarvlog pdf: the PDF protocol (or with --short the short protocol) of a stored log, as the protocol editor writes it.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/protocol/protocol_issue.h"
#include "core/schema/field_names.h"
#include "core/protocol/protocol_report.h"

#include <QGuiApplication>

namespace {

int pdfCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString database = tarvlog::takeDatabasePath(args);
    const bool shortProtocol = args.removeAll(QStringLiteral("--short")) > 0;
    if (args.size() != 2) {
        err << "usage: tarvlog pdf SITE_ID OUT.pdf [--short] [--db FILE]\n";
        return 2;
    }
    // Fonts and the PDF painter need the GUI side of Qt (no window is shown).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw core::Error(QStringLiteral("tarvlog pdf needs a QGuiApplication"));

    const QString &siteId = args.at(0);
    const QString &target = args.at(1);
    core::TDM dm;
    // Written: the register of issued protocols, and a log's first print keeps its program.
    tarvlog::openDatabase(dm, database, err, core::Access::ReadWrite);
    if (!dm.dbHeader.locate(core::fields::site_id, siteId))
        throw core::Error(QStringLiteral("No log with site_id %1").arg(siteId));
    const core::protocol::CompanyTexts company = core::protocol::readCompanyTexts(dm.dbPostavke);
    const std::optional<core::protocol::IssuedProtocol> issued = core::protocol::issueProtocol(
        dm, shortProtocol ? core::protocol::ProtocolKind::Short : core::protocol::ProtocolKind::Full, company, target,
        QDateTime::currentDateTime());
    out << "Pages=" << issued->pageCount << " Lines=" << dm.dbData.recordCount() << " written to " << target;
    if (issued->number > 0)
        out << " Ausgabe=" << issued->number << " SHA-256=" << issued->sha256;
    out << '\n';
    return 0;
}

} // namespace

TARVLOG_COMMAND("pdf", "pdf SITE_ID OUT.pdf [--short] [--db FILE]", pdfCommand);
