// tarvlog check-update: the program's update check, printing the package address when an update is offered.
#include "tools/tarvlog/commands.h"

#include "core/common/conversions.h"
#include "core/common/error.h"
#include "core/update/http_client.h"
#include "core/update/update_check.h"
#include "platform/module_version.h"

namespace {

int checkUpdate(const QStringList &arguments, QTextStream &out, QTextStream &)
{
    QStringList args = arguments;
    core::update::UpdateSettings settings;
    // With no `--base` given, the default `baseUrl` of `UpdateSettings` stays.
    settings.baseUrl = tarvlog::takeOption(args, QStringLiteral("--base"), settings.baseUrl);
    const QString buildText = tarvlog::takeOption(args, QStringLiteral("--build"));
    // By default the check compares against this program's own build number; `--build` replaces
    // it, for example `--build 120` checks as build 120.
    qint32 build = platform::moduleVersion().build;
    if (!buildText.isEmpty()) {
        const std::optional<qint32> given = core::common::tryTextToInt(buildText);
        // Text that is not an integer, such as "12a", is refused before any request is made.
        if (!given)
            throw core::common::Error(QStringLiteral("„%1“ ist keine gültige Build-Nummer.").arg(buildText));
        build = *given;
    }
    if (!args.isEmpty())
        throw core::common::Error(tarvlog::unexpectedArgument(args.first()));

    core::update::HttpClient client;
    const auto offer = core::update::checkForUpdate(client, settings, QStringLiteral("tarvenik"), build, false);
    // Prints nothing when no update is offered; the exit code is 0 either way.
    if (offer)
        out << offer->packageAddress << '\n';
    return 0;
}

} // namespace

TARVLOG_COMMAND("check-update", "check-update [--base URL] [--build N]", checkUpdate);
