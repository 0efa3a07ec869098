/*
 * Talks to xfconfd over the session bus for one channel: GetAllProperties lists the whole channel
 * from its root, and SetProperty writes one property, each limited to timeoutMs_. A listing can be
 * started early by startListing() and collected later by properties(), which otherwise makes one
 * on the spot; either way the pending call is used once. Failures leave D-Bus's message in error_.
 */
#include "platform/desktop/xfconf_channel.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace tolvan {
namespace {

const QString kService = QStringLiteral("org.xfce.Xfconf");
const QString kPath = QStringLiteral("/org/xfce/Xfconf");
const QString kInterface = QStringLiteral("org.xfce.Xfconf");

} // namespace

XfconfChannel::XfconfChannel(QString channel, int timeoutMs)
    : channel_(std::move(channel))
    , timeoutMs_(timeoutMs)
{
}

QDBusPendingCall XfconfChannel::listingCall()
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("GetAllProperties"));
    call << channel_ << QStringLiteral("/");
    return QDBusConnection::sessionBus().asyncCall(call, timeoutMs_);
}

void XfconfChannel::startListing()
{
    // An earlier listing is waited for before it is replaced.
    dropListing();
    listing_ = listingCall();
}

void XfconfChannel::dropListing()
{
    if (listing_)
        listing_->waitForFinished();
    listing_.reset();
}

std::optional<QVariantMap> XfconfChannel::properties()
{
    // Takes the started listing if there is one and forgets it at once, so the next call asks the
    // daemon anew.
    QDBusPendingReply<QVariantMap> reply = listing_ ? *listing_ : listingCall();
    listing_.reset();
    reply.waitForFinished();
    if (reply.isError()) {
        error_ = reply.error().message();
        return std::nullopt;
    }
    return reply.value();
}

bool XfconfChannel::set(const QString &property, const QVariant &value)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("SetProperty"));
    // Wrapping the value in QDBusVariant sends it as a D-Bus variant of its own type, so an int
    // stays an int.
    call << channel_ << property << QVariant::fromValue(QDBusVariant(value));
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, timeoutMs_);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        error_ = reply.errorMessage();
        return false;
    }
    return true;
}

} // namespace tolvan
