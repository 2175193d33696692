// The loopback HTTP server for the update tests.
#include "tests/support/loopback_http_server.h"

#include <QTcpSocket>
#include <QTimer>

LoopbackHttpServer::LoopbackHttpServer()
{
    // The port is chosen by the system; baseUrl() reads it back from the server.
    m_server.listen(QHostAddress::LocalHost);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // The loop takes every pending connection, since one newConnection signal can stand for
        // several.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readRequest(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QString LoopbackHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_server.serverPort());
}

void LoopbackHttpServer::answer(const QByteArray &path, int status, const QByteArray &body, const QList<QByteArray> &headers)
{
    Answer answer;
    answer.status = status;
    answer.body = body;
    answer.headers = headers;
    // A later answer for the same path replaces the earlier one; a path with no answer gets the
    // default Answer, 404 with an empty body.
    m_answers[path] = answer;
}

void LoopbackHttpServer::keepSilent(const QByteArray &path)
{
    Answer answer;
    answer.status = 0;
    answer.silent = true;
    m_answers[path] = answer;
}

void LoopbackHttpServer::answerEndlessly(const QByteArray &path, const QByteArray &head, const QByteArray &filler,
                                         int intervalMs)
{
    Answer answer;
    answer.body = head;
    // The head goes out as raw bytes: readRequest() builds no status line or headers for an
    // endless answer.
    answer.endless = true;
    answer.filler = filler;
    answer.intervalMs = intervalMs;
    m_answers[path] = answer;
}

void LoopbackHttpServer::keepSending(QTcpSocket *socket, const Answer &answer)
{
    socket->write(answer.body);
    // Only a little is queued at a time, so that the server's own memory stays small.
    auto more = [socket, filler = answer.filler] {
        // The queue is refilled up to 64 KiB, and each bytesWritten signal tops it up again, so
        // the pace follows the reader.
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 64 * 1024)
            socket->write(filler);
    };
    if (answer.intervalMs == 0) {
        connect(socket, &QTcpSocket::bytesWritten, socket, more);
        more();
        return;
    }
    // The timer is a child of the socket, so it goes when the socket is deleted after it
    // disconnects.
    auto *timer = new QTimer(socket);
    connect(timer, &QTimer::timeout, socket, [socket, filler = answer.filler] {
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write(filler);
    });
    timer->start(answer.intervalMs);
}

bool LoopbackHttpServer::wasRequested(const QByteArray &path) const
{
    return std::any_of(m_requests.cbegin(), m_requests.cend(), [&](const Request &r) { return r.path == path; });
}

void LoopbackHttpServer::readRequest(QTcpSocket *socket)
{
    // Partial reads are kept in a property on the socket until the blank line that ends the
    // headers arrives; bytes after it stay for the next request.
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    socket->setProperty("buffer", buffer.mid(end + 4));

    const QList<QByteArray> lines = buffer.left(end).split('\n');
    Request request;
    // The path is the request line's second word, e.g. "GET /update.json HTTP/1.1" gives
    // "/update.json", and it must match a key exactly, query included.
    request.path = lines.first().split(' ').value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        // The lines were split on '\n' only, so trimmed() removes the trailing '\r' of each one.
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
    }
    // The request is recorded before the answer is chosen, so silent and endless paths also show
    // up in requests().
    m_requests.append(request);

    const Answer answer = m_answers.value(request.path);
    if (answer.silent)
        return;
    if (answer.endless) {
        keepSending(socket, answer);
        return;
    }
    // Only 200 and 404 get their usual reason phrase; any other status is sent with "Status".
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.status) + (answer.status == 200 ? " OK" : answer.status == 404 ? " Not Found" : " Status")
        + "\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\nConnection: close\r\n";
    for (const QByteArray &header : answer.headers)
        response += header + "\r\n";
    response += "\r\n" + answer.body;
    socket->write(response);
    // Each connection serves one request: "Connection: close" is sent and the socket closes once
    // the queued response is written.
    socket->disconnectFromHost();
}
