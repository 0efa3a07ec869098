/*
 * Fetches one file over http or https into memory and then writes it to the target path in one
 * step. start() resets the state, arms the deadline and calls request(). Each reply feeds
 * readAvailable(), and its end goes to replyFinished(), which either follows a redirect by calling
 * request() again or ends through finish(). The timers and the size checks go through fail(),
 * which only marks failed_ and aborts the reply, so the end still arrives through replyFinished().
 */
#include "online/check_download.h"

#include "core/atomic_file.h"
#include "core/io_error.h"
#include "online/web_address.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tolvan {

CheckDownload::CheckDownload(QObject *parent) : QObject(parent), network_(new QNetworkAccessManager(this))
{
    // Both timers are single-shot and both lead to fail(); the stall timer is restarted on every
    // sign of life.
    stallTimer_.setSingleShot(true);
    stallTimer_.setInterval(kStallTimeout);
    connect(&stallTimer_, &QTimer::timeout, this, &CheckDownload::fail);
    deadlineTimer_.setSingleShot(true);
    deadlineTimer_.setInterval(kDeadline);
    connect(&deadlineTimer_, &QTimer::timeout, this, &CheckDownload::fail);
}

CheckDownload::~CheckDownload()
{
    // Disconnecting first keeps the finished signal that abort() raises from reaching
    // replyFinished() on an object being destroyed.
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
}

void CheckDownload::setStallTimeout(std::chrono::milliseconds timeout)
{
    stallTimer_.setInterval(timeout);
}

void CheckDownload::setDeadline(std::chrono::milliseconds deadline)
{
    deadlineTimer_.setInterval(deadline);
}

bool CheckDownload::start(const QUrl &url, const std::string &targetPath)
{
    // A second start leaves the running download untouched.
    if (running_)
        return false;
    running_ = true;
    failed_ = false;
    redirects_ = 0;
    targetPath_ = targetPath;
    // Only start() arms the deadline; request() does not, so redirects spend the same 60 seconds.
    deadlineTimer_.start();
    request(url);
    return true;
}

void CheckDownload::request(const QUrl &url)
{
    // Cleared on each request, so a redirect's body never mixes with the target's answer.
    answer_.clear();
    if (!isWebAddress(url)) {
        // Only the web is asked; the answer comes as for any other failure, later.
        QMetaObject::invokeMethod(this, [this] { finish(false); }, Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    // Redirects are followed here, so that each target's scheme can be checked.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::readyRead, this, &CheckDownload::readAvailable);
    // Headers count as activity. A declared Content-Length over the cap fails before any body
    // arrives.
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        stallTimer_.start();
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > kMaximumSize)
            fail();
    });
    connect(reply_, &QNetworkReply::finished, this, &CheckDownload::replyFinished);
    stallTimer_.start();
}

void CheckDownload::readAvailable()
{
    stallTimer_.start();
    // Reads at most one byte past the cap: with 65000 bytes held it asks for 537, so reaching
    // 65537 proves the answer too large without reading the rest.
    answer_ += reply_->read(kMaximumSize + 1 - answer_.size());
    if (answer_.size() > kMaximumSize)
        fail();
}

void CheckDownload::fail()
{
    failed_ = true;
    if (reply_)
        reply_->abort(); // finishes the reply, which ends the download
}

void CheckDownload::replyFinished()
{
    // reply_ is cleared first and the reply freed only later, because this runs inside the reply's
    // own signal.
    QNetworkReply *reply = reply_;
    reply_ = nullptr;
    reply->deleteLater();
    stallTimer_.stop();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A 3xx status is followed only when no timeout or size check has failed the download.
    if (!failed_ && status >= 300 && status <= 399) {
        followRedirect(*reply);
        return;
    }
    if (failed_ || reply->error() != QNetworkReply::NoError || status != 200) {
        finish(false);
        return;
    }
    // Takes the bytes still unread when the reply ended, under the same cap.
    answer_ += reply->read(kMaximumSize + 1 - answer_.size());
    if (answer_.size() > kMaximumSize) {
        finish(false);
        return;
    }
    try {
        // Written through a ".part" file, so a failed write leaves the earlier target file as it
        // was.
        writeFileAtomically(targetPath_, std::string_view(answer_.constData(), answer_.size()), targetPath_ + ".part");
    } catch (const IoError &) {
        finish(false);
        return;
    }
    finish(true);
}

void CheckDownload::followRedirect(const QNetworkReply &reply)
{
    const QByteArray location = reply.rawHeader("Location").trimmed();
    // A relative Location is resolved against the address that answered.
    const QUrl target = reply.url().resolved(QUrl::fromEncoded(location));
    // Once on https the answer must not come over plain http, where anyone between
    // could write it.
    const bool downgrade = reply.url().scheme().toLower() == QLatin1String("https") &&
                           target.scheme().toLower() != QLatin1String("https");
    // With 5 redirects allowed, the sixth makes redirects_ 6 and fails. A target with another
    // scheme passes here but fails in request().
    if (location.isEmpty() || downgrade || ++redirects_ > kMaximumRedirects)
        finish(false);
    else
        request(target);
}

void CheckDownload::finish(bool ok)
{
    // running_ is cleared before the signal, so a connected slot may start again; clearing answer_
    // frees the buffer.
    running_ = false;
    deadlineTimer_.stop();
    answer_.clear();
    emit finished(ok);
}

} // namespace tolvan
