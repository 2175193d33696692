// A small HTTP server on the loopback address for the update tests: fixed answers per path.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    LoopbackHttpServer();

    // "http://127.0.0.1:<port>/"
    QString baseUrl() const;

    // Answers GET path with status and body (and extra header lines, "Name: value").
    void answer(const QByteArray &path, int status, const QByteArray &body, const QList<QByteArray> &headers = {});
    // Accepts requests for path but never answers them.
    void keepSilent(const QByteArray &path);
    // Answers GET path with the raw bytes head (status line, headers and what
    // follows, as given), then filler over and over without end: one filler
    // every intervalMs, or with 0 as fast as the connection takes it.
    void answerEndlessly(const QByteArray &path, const QByteArray &head, const QByteArray &filler, int intervalMs = 0);

    const QList<Request> &requests() const { return m_requests; }
    bool wasRequested(const QByteArray &path) const;

private:
    struct Answer {
        int status = 404;
        QByteArray body;
        QList<QByteArray> headers;
        bool silent = false;
        bool endless = false;
        QByteArray filler;
        int intervalMs = 0;
    };

    void readRequest(QTcpSocket *socket);
    void keepSending(QTcpSocket *socket, const Answer &answer);

    QTcpServer m_server;
    QHash<QByteArray, Answer> m_answers;
    QList<Request> m_requests;
};
