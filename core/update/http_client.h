// Blocking HTTP GET for the update service: waits in a local event loop so windows stay painted.
#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class QNetworkAccessManager;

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

class HttpClient {
public:
    // Expected byte count of the body (-1 when the server does not say).
    using WorkBegin = std::function<void(qint64 expected)>;
    // Bytes of the body received so far.
    using Work = std::function<void(qint64 received)>;

    HttpClient();
    ~HttpClient();

    void setProgress(WorkBegin begin, Work work);

    // GET with the fixed request settings (user agent, Accept, no caching, no
    // cookies, no proxy). Returns the status and body of a response below 400;
    // throws core::Error for a failed transfer, an error status or a time-out.
    HttpResponse get(const QString &address, HttpTimeouts timeouts);

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
    WorkBegin m_begin;
    Work m_work;
};

} // namespace core::update
