// Blocking HTTP GET over QNetworkAccessManager with a local event loop and time-outs.
#include "core/update/http_client.h"

#include "core/common/error.h"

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

HttpResponse HttpClient::get(const QString &address, HttpTimeouts timeouts)
{
    std::unique_ptr<QNetworkReply> reply(m_manager->get(makeRequest(address)));
    QEventLoop loop;
    QString timeoutText;
    QTimer total;
    QTimer idle;
    total.setSingleShot(true);
    idle.setSingleShot(true);
    auto expire = [&](const QString &text) {
        if (timeoutText.isEmpty())
            timeoutText = text;
        reply->abort();
    };
    QObject::connect(&total, &QTimer::timeout, &loop, [&] {
        expire(QStringLiteral("The server did not complete the request within %1 seconds.").arg(secondsText(timeouts.total)));
    });
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        expire(QStringLiteral("The server sent no data for %1 seconds.").arg(secondsText(timeouts.idle)));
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
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        stillAlive();
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        begin(length.isValid() ? length.toLongLong() : -1);
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 expected) {
        stillAlive();
        begin(expected);
        if (m_work)
            m_work(received);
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

    if (!timeoutText.isEmpty())
        throw Error(timeoutText);
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 400) {
        throw Error(QStringLiteral("HTTP %1 %2")
                        .arg(status.toInt())
                        .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                        .trimmed());
    }
    if (reply->error() != QNetworkReply::NoError)
        throw Error(reply->errorString());
    return HttpResponse{status.toInt(), reply->readAll()};
}

} // namespace core::update
