// One running GET of the HTTP client: its time-outs, its size limit and the
// taking of its body as it arrives.
#pragma once

#include "core/update/http_client.h"

#include <QEventLoop>
#include <QString>
#include <QTimer>

class QNetworkReply;

namespace core::update {

class HttpTransfer {
public:
    // The transfer watches reply, which must outlive it; begin and work may be
    // empty.
    HttpTransfer(QNetworkReply &reply, HttpTimeouts timeouts, qint64 maxBytes, const HttpClient::Take &take,
                 const HttpClient::WorkBegin &begin, const HttpClient::Work &work);
    HttpTransfer(const HttpTransfer &) = delete;
    HttpTransfer &operator=(const HttpTransfer &) = delete;

    // Serves window messages until the reply has finished; throws core::common::Error
    // when the loop ended first (the application was asked to quit).
    void wait();
    // The finished reply's status, once its last bytes are taken; throws
    // core::common::Error for a failure seen on the way, an error status or a failed
    // transfer.
    int result();

private:
    void fail(const QString &text);
    void failTooLarge();
    void stillAlive();
    void begin(qint64 expected);
    void takeAvailable();
    void headersArrived();
    void progressed(qint64 received, qint64 expected);

    QNetworkReply &m_reply;
    const HttpTimeouts m_timeouts;
    const qint64 m_maxBytes;
    const HttpClient::Take &m_take;
    const HttpClient::WorkBegin &m_begin;
    const HttpClient::Work &m_work;

    QEventLoop m_loop;
    QTimer m_total;
    QTimer m_idle;
    QString m_failure; // the first failure; the transfer is aborted then
    bool m_begun = false;
    qint64 m_received = 0;
};

} // namespace core::update
