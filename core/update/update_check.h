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

// A manifest is two short lines and a description a few pages: a server
// that sends more is not answering as an update server does.
constexpr qint64 manifestLimit = 8 * 1024;
constexpr qint64 descriptionLimit = 4 * 1024 * 1024;

struct UpdateSettings {
    // The server's base address B, ending in "/" (a build option).
    QString baseUrl = defaultBaseUrl();
    // Manifest and description must each arrive within this time.
    std::chrono::milliseconds requestTimeout = 10s;
    // The whole check at start-up (both requests and reading the description)
    // ends within this time, so that a slow server cannot hold the start.
    std::chrono::milliseconds checkDeadline = 15s;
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
// formatted, other text as it is). Every failure (transfer, time-out, a
// manifest beyond manifestLimit or a description beyond descriptionLimit, the
// check's deadline passed, unreadable description, memory) means no offer.
std::optional<UpdateOffer> checkForUpdate(HttpClient &client, const UpdateSettings &settings,
                                          const QString &aplikacija, qint32 build, bool force);

} // namespace core::update
