// Blocking HTTP GET over QNetworkAccessManager with a local event loop, time-outs, a size limit and cancelling.
#include "core/update/http_client.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace core::update {

namespace {

// The update server knows its clients by these request headers.
constexpr char userAgent[] = "Mozilla/5.0 (compatible; MSIE 9.0; Windows NT 6.1; WOW64; Trident/5.0; MAAU)";
constexpr char accept[] = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";

// What the network layer keeps of a body that has not been taken yet.
constexpr qint64 readBufferSize = 256 * 1024;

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

QString secondsText(std::chrono::milliseconds ms)
{
    return QString::number(ms.count() / 1000.0, 'g', 3);
}

} // namespace

HttpClient::HttpClient() : m_manager(std::make_unique<QNetworkAccessManager>())
{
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

int HttpClient::transfer(const QString &address, HttpTimeouts timeouts, qint64 maxBytes, const Take &take)
{
    std::unique_ptr<QNetworkReply> reply(m_manager->get(makeRequest(address)));
    reply->setReadBufferSize(readBufferSize);
    m_running = reply.get();
    m_cancelled = false;
    struct Running {
        HttpClient *client;
        ~Running() { client->m_running = nullptr; }
    } running{this};

    QEventLoop loop;
    QString failureText;
    QTimer total;
    QTimer idle;
    total.setSingleShot(true);
    idle.setSingleShot(true);
    auto fail = [&](const QString &text) {
        if (failureText.isEmpty())
            failureText = text;
        reply->abort();
    };
    const QString tooLarge = QStringLiteral("The server sent more than %1 bytes.").arg(maxBytes);
    QObject::connect(&total, &QTimer::timeout, &loop, [&] {
        fail(QStringLiteral("The server did not complete the request within %1 seconds.").arg(secondsText(timeouts.total)));
    });
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        fail(QStringLiteral("The server sent no data for %1 seconds.").arg(secondsText(timeouts.idle)));
    });
    auto stillAlive = [&] {
        if (timeouts.idle.count() > 0)
            idle.start(timeouts.idle);
    };

    bool begun = false;
    auto begin = [&](qint64 expected) {
        if (begun)
            return;
        begun = true;
        if (m_begin)
            m_begin(expected);
    };
    qint64 received = 0;
    auto takeAvailable = [&] {
        // Taken as it arrives, so that an endless body never piles up in memory.
        while (reply->bytesAvailable() > 0 && failureText.isEmpty()) {
            const QByteArray piece = reply->read(readBufferSize);
            received += piece.size();
            if (maxBytes > 0 && received > maxBytes) {
                fail(tooLarge);
                return;
            }
            // A failure of the taker (a file that cannot be written) ends the
            // transfer here; it is thrown once the event loop is left.
            try {
                take(piece);
            } catch (const Error &e) {
                fail(e.text());
            }
        }
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        stillAlive();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (maxBytes > 0 && length.isValid() && length.toLongLong() > maxBytes) {
            fail(tooLarge);
            return;
        }
        begin(length.isValid() ? length.toLongLong() : -1);
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, takeAvailable);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 progress, qint64 expected) {
        stillAlive();
        begin(expected);
        if (m_work)
            m_work(progress);
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);

    if (timeouts.total.count() > 0)
        total.start(timeouts.total);
    stillAlive();
    if (!reply->isFinished())
        loop.exec();
    total.stop();
    idle.stop();
    // The loop also ends when the application is asked to quit mid-transfer.
    if (!reply->isFinished()) {
        reply->abort();
        throw Error(QStringLiteral("The transfer was interrupted."));
    }
    if (m_cancelled)
        throw TransferCancelled();
    takeAvailable();

    if (!failureText.isEmpty())
        throw Error(failureText);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 400) {
        throw Error(QStringLiteral("HTTP %1 %2")
                        .arg(status.toInt())
                        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                        .trimmed());
    }
    if (reply->error() != QNetworkReply::NoError)
        throw Error(reply->errorString());
    return status.toInt();
}

} // namespace core::update
