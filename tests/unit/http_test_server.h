#pragma once

// A small HTTP server on 127.0.0.1, on a free port, for tests of the online check.
// Each path has its answer; every request is counted. Given a certificate and its key
// it speaks HTTPS.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <vector>

class HttpTestServer {
public:
    enum class Kind {
        Complete,      // status line, headers with Content-Length, the body
        WithoutLength, // no Content-Length: the body, then the connection closes
        Cut,           // announces twice the body's length, sends the body, closes
        Silent,        // accepts the connection and never answers
        Drip,          // headers with Content-Length, then the body one byte every `dripMs`
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        Kind kind = Kind::Complete;
        QByteArray headers; // extra header lines, each ending in "\r\n"
        int dripMs = 100;
    };

    HttpTestServer() : server_(std::make_unique<QTcpServer>()) { listen(); }
    // HTTPS with `certificate` (PEM) and its `key` (PEM).
    HttpTestServer(const QByteArray &certificate, const QByteArray &key) : tls_(true)
    {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(certificate, QSsl::Pem));
        configuration.setPrivateKey(QSslKey(key, QSsl::Ec, QSsl::Pem));
        server->setSslConfiguration(configuration);
        server_ = std::move(server);
        listen();
    }

    // "http://127.0.0.1:<port>/" ("https://" for HTTPS)
    QByteArray site() const
    {
        return (tls_ ? "https" : "http") + QByteArray("://127.0.0.1:") + QByteArray::number(server_->serverPort()) + "/";
    }

    void answer(const QByteArray &path, Answer answer) { answers_[path] = std::move(answer); }
    static Answer redirect(const QByteArray &location, int status = 302)
    {
        return {status, {}, Kind::Complete, "Location: " + location + "\r\n"};
    }

    int requests() const { return requests_; }
    const std::vector<QByteArray> &paths() const { return paths_; }

private:
    void listen()
    {
        server_->listen(QHostAddress::LocalHost, 0);
        // Also after the TLS handshake, where the socket becomes pending only then.
        QObject::connect(server_.get(), &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket *socket = server_->nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                if (socket->bytesAvailable() > 0)
                    serve(socket);
            }
        });
    }

    // Sends the body one byte at a time while the socket stays connected.
    static void drip(QTcpSocket *socket, const QByteArray &body, int intervalMs)
    {
        auto *timer = new QTimer(socket);
        auto sent = std::make_shared<qsizetype>(0);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, body, sent, timer] {
            if (*sent >= body.size()) {
                timer->stop();
                return;
            }
            socket->write(body.mid((*sent)++, 1));
        });
        timer->start(intervalMs);
    }

    void serve(QTcpSocket *socket)
    {
        QByteArray &request = pending_[socket];
        request += socket->readAll();
        const qsizetype end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray path = request.split(' ').value(1);
        pending_.remove(socket);
        ++requests_;
        paths_.push_back(path);
        const Answer answer = answers_.value(path, Answer{404, "<html><body>Not Found</body></html>"});
        if (answer.kind == Kind::Silent)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n" + answer.headers;
        if (answer.kind == Kind::Complete || answer.kind == Kind::Drip)
            head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
        if (answer.kind == Kind::Cut)
            head += "Content-Length: " + QByteArray::number(answer.body.size() * 2) + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (answer.kind == Kind::Drip) {
            drip(socket, answer.body, answer.dripMs);
            return;
        }
        socket->write(answer.body);
        if (answer.kind != Kind::Complete)
            socket->disconnectFromHost(); // after the written bytes have gone out
    }

    bool tls_ = false;
    std::unique_ptr<QTcpServer> server_;
    QMap<QByteArray, Answer> answers_;
    QMap<QTcpSocket *, QByteArray> pending_;
    int requests_ = 0;
    std::vector<QByteArray> paths_;
};
