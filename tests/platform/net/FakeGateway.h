/*
 * Takes HTTP requests from local sockets, stores each complete one in a public list, then acts on
 * the behaviour the test has chosen. Bytes gather per socket until the header block and the
 * announced body length have arrived, so a request split over several reads is recorded once. It
 * runs on signals in its own thread's event loop, so a test has to keep that loop turning while it
 * waits. The behaviour is looked up when a request is complete and should be set before sending.
 */
#pragma once
// A stand-in SMS gateway for the tests: an HTTP server on 127.0.0.1 that records every
// request and answers as the test says (a reply, silence, or hanging up).
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

namespace kesta::test {

class FakeGateway : public QObject {
public:
    struct Request {
        QByteArray method;
        QByteArray target;                   // path and query as sent
        QHash<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;
    };
    enum class Behaviour { Reply, Silent, HangUp };

    FakeGateway()
    {
        connect(&m_server, &QTcpServer::newConnection, this, &FakeGateway::accept);
        // Port 0 lets the system pick a free port, which baseAddress() then reads back; parallel
        // test runs do not collide.
        m_server.listen(QHostAddress::LocalHost, 0);
    }
    bool listening() const { return m_server.isListening(); }
    QString baseAddress() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    void replyWith(int status, const QByteArray& body)
    {
        m_behaviour = Behaviour::Reply;
        m_status = status;
        m_body = body;
    }
    void staySilent() { m_behaviour = Behaviour::Silent; }
    void hangUp() { m_behaviour = Behaviour::HangUp; }

    QList<Request> requests;

private:
    void accept()
    {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            // The socket now lives as long as this object, which keeps an unanswered connection
            // open in the Silent case.
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { read(s); });
        }
    }

    void read(QTcpSocket* s)
    {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        Request r;
        const QList<QByteArray> lines = buf.left(end).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        r.method = first.value(0);
        r.target = first.value(1);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // No content-length counts as no body. With the blank line found at 100 and a length of
        // 20, the request is complete at 124 bytes.
        const qsizetype length = r.headers.value("content-length", "0").toLongLong();
        if (buf.size() < end + 4 + length)
            return;  // the body is still coming
        r.body = buf.mid(end + 4, length);
        // buf refers into m_buffers and is gone after this; the body was copied out above.
        m_buffers.remove(s);
        // Recorded before the answer, so requests met with silence or a hang-up count too.
        requests << r;
        switch (m_behaviour) {
        case Behaviour::Silent:
            return;
        case Behaviour::HangUp:
            s->abort();
            return;
        case Behaviour::Reply:
            s->write("HTTP/1.1 " + QByteArray::number(m_status) + " Fake\r\n"
                     "Content-Type: text/plain\r\n"
                     "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n"
                     "Connection: close\r\n\r\n" + m_body);
            // Closes only after the pending reply has been written, unlike abort() above.
            s->disconnectFromHost();
            return;
        }
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    Behaviour m_behaviour = Behaviour::Reply;
    int m_status = 200;
    QByteArray m_body = "5f2c6a0b9d3e4f1a2b3c4d5e";
};

}  // namespace kesta::test
