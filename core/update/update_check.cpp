// The update check.
#include "core/update/update_check.h"

#include "core/update/manifest.h"
#include "core/update/rtf_reader.h"

#include <QStringDecoder>

namespace core::update {

QString UpdateSettings::defaultBaseUrl()
{
    return QStringLiteral(TARV_UPDATE_BASE_URL);
}

std::optional<UpdateOffer> checkForUpdate(HttpClient &client, const UpdateSettings &settings,
                                          const QString &aplikacija, qint32 build, bool force)
{
    const HttpTimeouts timeouts{settings.requestTimeout, settings.requestTimeout};
    QString manifest;
    try {
        QStringDecoder utf8(QStringDecoder::Utf8);
        manifest = utf8.decode(client.get(settings.baseUrl + aplikacija + QStringLiteral("/nadogradnja.html"), timeouts).body);
    } catch (const std::exception &) {
        // An unreachable or failing server offers nothing; start-up goes on.
    }
    std::optional<QString> package = offeredPackage(manifest, build, force);
    if (!package)
        return std::nullopt;
    try {
        const HttpResponse description = client.get(settings.baseUrl + aplikacija + QStringLiteral("/opis.rtf"), timeouts);
        return UpdateOffer{*package, readDescription(description.body)};
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace core::update
