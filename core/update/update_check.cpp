// The update check.
#include "core/update/update_check.h"

#include "core/update/manifest.h"
#include "core/update/rtf_reader.h"

#include <QDeadlineTimer>
#include <QStringDecoder>
#include <algorithm>

namespace core::update {

// The base address is fixed when the program is built, by the TARV_UPDATE_BASE_URL macro.
QString UpdateSettings::defaultBaseUrl()
{
    return QStringLiteral(TARV_UPDATE_BASE_URL);
}

std::optional<UpdateOffer> checkForUpdate(HttpClient &client, const UpdateSettings &settings,
                                          const QString &aplikacija, qint32 build, bool force)
{
    const QDeadlineTimer deadline(settings.checkDeadline);
    // Each request gets its own time, but never beyond the check's deadline.
    const auto timeouts = [&] {
        // The remaining time is at least 1 ms, so an expired deadline still gives a positive total
        // time-out rather than zero. For example, with a 10 s request time-out and 3 s left, a
        // request gets a 3 s total limit and a 10 s idle limit.
        const auto left = std::chrono::milliseconds(std::max<qint64>(1, deadline.remainingTime()));
        return HttpTimeouts{std::min(settings.requestTimeout, left), settings.requestTimeout};
    };
    QString manifest;
    try {
        QStringDecoder utf8(QStringDecoder::Utf8);
        manifest = utf8.decode(
            client.get(settings.baseUrl + aplikacija + QStringLiteral("/nadogradnja.html"), timeouts(), manifestLimit).body);
    } catch (const std::exception &) {
        // An unreachable or failing server offers nothing; start-up goes on.
    }
    std::optional<QString> package = offeredPackage(manifest, build, force);
    // The deadline is checked again before the second request.
    if (!package || deadline.hasExpired())
        return std::nullopt;
    try {
        const HttpResponse description
            = client.get(settings.baseUrl + aplikacija + QStringLiteral("/opis.rtf"), timeouts(), descriptionLimit);
        // A description that arrives after the deadline is thrown away.
        if (deadline.hasExpired())
            return std::nullopt;
        return UpdateOffer{*package, readDescription(description.body)};
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace core::update
