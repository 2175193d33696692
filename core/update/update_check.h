// The update check: asks the update server for a newer build and fetches its description.
#pragma once

#include "core/update/http_client.h"

#include <QString>
#include <QTextDocument>
#include <chrono>
#include <memory>
#include <optional>

namespace core::update {

using namespace std::chrono_literals;

struct UpdateSettings {
    // The server's base address B, ending in "/" (a build option).
    QString baseUrl = defaultBaseUrl();
    // Manifest and description must arrive within this time.
    std::chrono::milliseconds requestTimeout = 10s;
    // The package download fails after this long without data.
    std::chrono::milliseconds packageIdleTimeout = 30s;

    static QString defaultBaseUrl();
};

struct UpdateOffer {
    QString packageAddress;
    std::unique_ptr<QTextDocument> description;
};

// Manifest B + aplikacija + "/nadogradnja.html" decides (see offeredPackage);
// then the description B + aplikacija + "/opis.rtf" is fetched and read (RTF
// formatted, other text as it is). Every failure (transfer, time-out) means no offer.
std::optional<UpdateOffer> checkForUpdate(HttpClient &client, const UpdateSettings &settings,
                                          const QString &aplikacija, qint32 build, bool force);

} // namespace core::update
