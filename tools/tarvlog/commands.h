// tarvlog's command registry: each command file registers itself with TARVLOG_COMMAND.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "core/data/data_module.h"

namespace tarvlog {

// Returns the process exit code. Errors go to err with a non-zero code.
using CommandFn = int (*)(const QStringList &args, QTextStream &out, QTextStream &err);

// Whether a command draws (a PDF, a chart, text measured in a font): only
// then does the tool start Qt's GUI part, whose fonts cost time even unused.
enum class Drawing { Draws, DrawsNothing };

struct CommandRegistration {
    CommandRegistration(const char *name, const char *usage, CommandFn fn, Drawing drawing = Drawing::Draws);
};

// The value after option (e.g. "--db"), or fallback; removes both from args.
QString takeOption(QStringList &args, const QString &option, const QString &fallback = {});
// "Unerwartetes Argument „…“.": the message for an argument a command does not take.
QString unexpectedArgument(const QString &argument);
// Makes the log with that site_id the current LogHeader row; throws
// core::common::Error when the database has none.
void locateLog(core::data::TDM &dm, const QString &siteId);
// The database: --db FILE or --db postgresql://..., else the server that
// Datenbank.ini in the tool's program folder names, else TarvLogs.db there.
QString takeDatabasePath(QStringList &args);
// Opens the database with the system's regional settings, as the window
// program does; for commands that only read, access is ReadOnly. What the
// opening and the backups have to tell (a journal set aside, a backup that
// failed) goes to err. A command that reads a log's lines only through
// logs::LogLineReader passes Lines::OnRequest.
void openDatabase(core::data::TDM &dm, const QString &path, QTextStream &err, core::db::Access access = core::db::Access::ReadWrite,
                  core::data::TDM::Lines lines = core::data::TDM::Lines::Held);

} // namespace tarvlog

#define TARVLOG_COMMAND(name, usage, fn) \
    static const tarvlog::CommandRegistration tarvlogRegistration_##fn(name, usage, fn)
#define TARVLOG_COMMAND_DRAWING_NOTHING(name, usage, fn) \
    static const tarvlog::CommandRegistration tarvlogRegistration_##fn(name, usage, fn, tarvlog::Drawing::DrawsNothing)
