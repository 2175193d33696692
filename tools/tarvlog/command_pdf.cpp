// tarvlog pdf: the PDF protocol (or with --short the short protocol) of a stored log, as the protocol editor writes it.
#include "tools/tarvlog/commands.h"

#include "core/common/error.h"
#include "core/data/data_module.h"
#include "core/protocol/protocol_issue.h"
#include "core/protocol/protocol_report.h"

#include <QGuiApplication>

namespace {

int pdfCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    const QString database = tarvlog::takeDatabasePath(args);
    const bool shortProtocol = args.removeAll(QStringLiteral("--short")) > 0;
    if (args.size() != 2) {
        err << QStringLiteral("Aufruf: tarvlog pdf SITE_ID ZIEL.pdf [--short] [--db DATEI]\n");
        return 2;
    }
    // Fonts and the PDF painter need the GUI side of Qt (no window is shown).
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        throw core::common::Error(QStringLiteral("tarvlog pdf braucht eine QGuiApplication."));

    const QString &siteId = args.at(0);
    const QString &target = args.at(1);
    core::data::TDM dm;
    // Written: the register of issued protocols, and a log's first print keeps its program.
    tarvlog::openDatabase(dm, database, err, core::db::Access::ReadWrite, core::data::TDM::Lines::OnRequest);
    tarvlog::locateLog(dm, siteId);
    const core::protocol::CompanyTexts company = core::protocol::readCompanyTexts(dm.dbPostavke);
    const std::optional<core::protocol::IssuedProtocol> issued = core::protocol::issueProtocol(
        dm, shortProtocol ? core::protocol::ProtocolKind::Short : core::protocol::ProtocolKind::Full, company, target,
        QDateTime::currentDateTime());
    out << QStringLiteral("%1 Seiten mit %2 Zeilen in „%3“ geschrieben.").arg(issued->pageCount).arg(issued->lineCount).arg(target)
        << '\n';
    if (issued->number > 0)
        out << QStringLiteral("Ausgabe %1, SHA-256 %2").arg(issued->number).arg(issued->sha256) << '\n';
    return 0;
}

} // namespace

TARVLOG_COMMAND("pdf", "pdf SITE_ID ZIEL.pdf [--short] [--db DATEI]", pdfCommand);
