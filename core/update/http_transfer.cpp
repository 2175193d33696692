// A GET waited for in a local event loop, with time-outs, a size limit and the
// body handed on as it arrives.
#include "core/update/http_transfer.h"

#include <QNetworkReply>
#include <QNetworkRequest>

namespace core::update {

namespace {

// What the network layer keeps of a body that has not been taken yet.
constexpr qint64 readBufferSize = 256 * 1024;

QString secondsText(std::chrono::milliseconds ms)
{
    return QString::number(ms.count() / 1000.0, 'g', 3);
}

} // namespace

HttpTransfer::HttpTransfer(QNetworkReply &reply, HttpTimeouts timeouts, qint64 maxBytes, const HttpClient::Take &take,
                           const HttpClient::WorkBegin &begin, const HttpClient::Work &work)
    : m_reply(reply), m_timeouts(timeouts), m_maxBytes(maxBytes), m_take(take), m_begin(begin), m_work(work)
{
    m_reply.setReadBufferSize(readBufferSize);
    m_total.setSingleShot(true);
    m_idle.setSingleShot(true);
    QObject::connect(&m_total, &QTimer::timeout, &m_loop, [this] {
        fail(
            QStringLiteral("The server did not complete the request within %1 seconds.").arg(secondsText(m_timeouts.total)));
    });
    QObject::connect(&m_idle, &QTimer::timeout, &m_loop, [this] {
        fail(QStringLiteral("The server sent no data for %1 seconds.").arg(secondsText(m_timeouts.idle)));
    });
    QObject::connect(&m_reply, &QNetworkReply::metaDataChanged, &m_loop, [this] { headersArrived(); });
    QObject::connect(&m_reply, &QNetworkReply::readyRead, &m_loop, [this] { takeAvailable(); });
    QObject::connect(&m_reply, &QNetworkReply::downloadProgress, &m_loop,
                     [this](qint64 received, qint64 expected) { progressed(received, expected); });
    QObject::connect(&m_reply, &QNetworkReply::finished, &m_loop, &QEventLoop::quit);
}

void HttpTransfer::wait()
{
    if (m_timeouts.total.count() > 0)
        m_total.start(m_timeouts.total);
    stillAlive();
    if (!m_reply.isFinished())
        m_loop.exec();
    m_total.stop();
    m_idle.stop();
    // The loop also ends when the application is asked to quit mid-transfer.
    if (!m_reply.isFinished()) {
        m_reply.abort();
        throw common::Error(QStringLiteral("The transfer was interrupted."));
    }
}

int HttpTransfer::result()
{
    takeAvailable();
    if (!m_failure.isEmpty())
        throw common::Error(m_failure);
    const QVariant status = m_reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 400) {
        throw common::Error(QStringLiteral("HTTP %1 %2")
                        .arg(status.toInt())
                        .arg(m_reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
                        .trimmed());
    }
    if (m_reply.error() != QNetworkReply::NoError)
        throw common::Error(m_reply.errorString());
    return status.toInt();
}

void HttpTransfer::fail(const QString &text)
{
    if (m_failure.isEmpty())
        m_failure = text;
    m_reply.abort();
}

void HttpTransfer::failTooLarge()
{
    fail(QStringLiteral("The server sent more than %1 bytes.").arg(m_maxBytes));
}

void HttpTransfer::stillAlive()
{
    if (m_timeouts.idle.count() > 0)
        m_idle.start(m_timeouts.idle);
}

void HttpTransfer::begin(qint64 expected)
{
    if (m_begun)
        return;
    m_begun = true;
    if (m_begin)
        m_begin(expected);
}

void HttpTransfer::takeAvailable()
{
    // Taken as it arrives, so that an endless body never piles up in memory.
    while (m_reply.bytesAvailable() > 0 && m_failure.isEmpty()) {
        const QByteArray piece = m_reply.read(readBufferSize);
        m_received += piece.size();
        if (m_maxBytes > 0 && m_received > m_maxBytes) {
            failTooLarge();
            return;
        }
        // A failure of the taker (a file that cannot be written) ends the
        // transfer here; it is thrown once the event loop is left.
        try {
            m_take(piece);
        } catch (const common::Error &e) {
            fail(e.text());
        }
    }
}

void HttpTransfer::headersArrived()
{
    stillAlive();
    const QVariant length = m_reply.header(QNetworkRequest::ContentLengthHeader);
    if (m_maxBytes > 0 && length.isValid() && length.toLongLong() > m_maxBytes) {
        failTooLarge();
        return;
    }
    begin(length.isValid() ? length.toLongLong() : -1);
}

void HttpTransfer::progressed(qint64 received, qint64 expected)
{
    stillAlive();
    begin(expected);
    if (m_work)
        m_work(received);
}

} // namespace core::update
