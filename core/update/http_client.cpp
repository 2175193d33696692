// Blocking HTTP GET over QNetworkAccessManager: the fixed request settings, one transfer at a time, cancelling.
#include "core/update/http_client.h"

#include "core/update/http_transfer.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace core::update {

namespace {

// The update server knows its clients by these request headers.
constexpr char userAgent[] = "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0; MAAU)";
constexpr char accept[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// Cookies are set to manual load and save, so the manager neither sends nor stores them itself.
// The cache is neither read nor written, so every GET goes to the network.
QNetworkRequest makeRequest(const QString &address)
{
    QNetworkRequest request{QUrl(address)};
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(userAgent));
    request.setRawHeader("Accept", accept);
    request.setRawHeader("Cache-Control", "no-store");
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    return request;
}

} // namespace

HttpClient::HttpClient() : m_manager(std::make_unique<QNetworkAccessManager>())
{
    // Requests always connect directly, without the application's proxy settings.
    m_manager->setProxy(QNetworkProxy::NoProxy);
}

HttpClient::~HttpClient() = default;

void HttpClient::setProgress(WorkBegin begin, Work work)
{
    m_begin = std::move(begin);
    m_work = std::move(work);
}

HttpResponse HttpClient::get(const QString &address, HttpTimeouts timeouts, qint64 maxBytes)
{
    HttpResponse response;
    // The body is collected piece by piece into response; maxBytes is handed on to the transfer,
    // which enforces it.
    response.status = transfer(address, timeouts, maxBytes, [&](QByteArrayView piece) { response.body += piece; });
    return response;
}

int HttpClient::download(const QString &address, HttpTimeouts timeouts, const Take &take)
{
    return transfer(address, timeouts, 0, take);
}

void HttpClient::cancel()
{
    if (!m_running)
        return;
    m_cancelled = true;
    m_running->abort();
}

// One request at a time: m_running is what cancel aborts. The Running guard clears it on every
// exit, including a throw from wait or take, so a later cancel never touches the reply that the
// unique_ptr deletes.
int HttpClient::transfer(const QString &address, HttpTimeouts timeouts, qint64 maxBytes, const Take &take)
{
    std::unique_ptr<QNetworkReply> reply(m_manager->get(makeRequest(address)));
    m_running = reply.get();
    m_cancelled = false;
    struct Running {
        HttpClient *client;
        ~Running() { client->m_running = nullptr; }
    } running{this};

    HttpTransfer transfer(*reply, timeouts, maxBytes, take, m_begin, m_work);
    transfer.wait();
    // The flag set by cancel is checked after the wait, so a cancelled request throws
    // TransferCancelled instead of returning a status.
    if (m_cancelled)
        throw TransferCancelled();
    return transfer.result();
}

} // namespace core::update
