#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace tolvan {

// Fetches the check file without blocking the window's thread. The answer is kept
// in memory and written over the target file only when it is complete, so a failed
// or cut download leaves an earlier file as it was.
//
// A download fails on a network error, an HTTP status other than 200, an answer over
// 64 KiB, more than 5 redirects, a redirect to anything but http or https or from https
// down to http, when nothing arrives for the stall timeout (30 seconds), and when the
// whole download, redirects included, has not ended by its deadline (60 seconds): a
// server that sends a byte now and then cannot keep it going.
class CheckDownload : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaximumSize = 64 * 1024;
    static constexpr int kMaximumRedirects = 5;
    static constexpr std::chrono::milliseconds kStallTimeout{30000};
    static constexpr std::chrono::milliseconds kDeadline{60000};

    explicit CheckDownload(QObject *parent = nullptr);
    ~CheckDownload() override;

    // Starts fetching `url` into `targetPath`. False when a download is running already.
    bool start(const QUrl &url, const std::string &targetPath);
    bool isRunning() const { return running_; }

    void setStallTimeout(std::chrono::milliseconds timeout);
    void setDeadline(std::chrono::milliseconds deadline);

signals:
    // The download has ended; `ok` when the target file now holds the answer.
    void finished(bool ok);

private:
    void request(const QUrl &url);
    void readAvailable();
    void replyFinished();
    void fail();
    void finish(bool ok);
    void followRedirect(const QNetworkReply &reply);

    QNetworkAccessManager *network_;
    QPointer<QNetworkReply> reply_;
    QTimer stallTimer_;
    QTimer deadlineTimer_;
    QByteArray answer_;
    std::string targetPath_;
    int redirects_ = 0;
    bool running_ = false;
    bool failed_ = false;
};

} // namespace tolvan
