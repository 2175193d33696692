// Blocking HTTP GET for the update service: waits in a local event loop so windows stay painted.
#pragma once

#include "core/common/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace core::update {

struct HttpResponse {
    int status = 0;
    QByteArray body;
};

// Zero means no limit. total bounds the whole request; idle bounds the time
// without any progress (connecting, headers, body bytes).
struct HttpTimeouts {
    std::chrono::milliseconds total{0};
    std::chrono::milliseconds idle{0};
};

// What a request throws when the user has cancelled it.
class TransferCancelled : public common::Error {
public:
    TransferCancelled() : common::Error(QStringLiteral("The transfer was cancelled.")) {}
};

class HttpClient {
public:
    // Expected byte count of the body (-1 when the server does not say).
    using WorkBegin = std::function<void(qint64 expected)>;
    // Bytes of the body received so far.
    using Work = std::function<void(qint64 received)>;
    // The next piece of the body, as it arrives.
    using Take = std::function<void(QByteArrayView piece)>;

    HttpClient();
    ~HttpClient();

    void setProgress(WorkBegin begin, Work work);

    // GET with the fixed request settings (user agent, Accept, no caching, no
    // cookies, no proxy). Returns the status and body of a response below 400;
    // throws core::common::Error for a failed transfer, an error status, a time-out,
    // and a body of more than maxBytes (0: no limit), which is not waited for.
    HttpResponse get(const QString &address, HttpTimeouts timeouts, qint64 maxBytes = 0);

    // The same, handing the body to take piece by piece instead of keeping it;
    // returns the status. A core::common::Error thrown by take ends the transfer with its text.
    int download(const QString &address, HttpTimeouts timeouts, const Take &take);

    // Ends the running request (from a handler that runs while it waits): it
    // then throws TransferCancelled. Without a running request nothing happens.
    void cancel();

private:
    int transfer(const QString &address, HttpTimeouts timeouts, qint64 maxBytes, const Take &take);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    WorkBegin m_begin;
    Work m_work;
    QNetworkReply *m_running = nullptr;
    bool m_cancelled = false;
};

} // namespace core::update
