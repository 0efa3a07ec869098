#pragma once

#include <QDBusPendingCall>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace tolvan {

// One channel of the XFCE settings daemon (xfconfd), spoken to over the session bus as XFCE's
// own programs do: no tool is started per property.
class XfconfChannel {
public:
    XfconfChannel(QString channel, int timeoutMs);

    // Starts listing every property with its value, without waiting for it.
    void startListing();
    // Waits for a listing started and forgets it.
    void dropListing();
    // Every property with its value: the listing started, or one made now. Nothing when the
    // daemon could not be reached; error() says why.
    std::optional<QVariantMap> properties();
    // Sets the property, creating it when missing, with the value's own type (an int as int).
    bool set(const QString &property, const QVariant &value);

    // D-Bus's words for the last failure.
    QString error() const { return error_; }

private:
    QDBusPendingCall listingCall();

    QString channel_;
    int timeoutMs_;
    std::optional<QDBusPendingCall> listing_;
    QString error_;
};

} // namespace tolvan
