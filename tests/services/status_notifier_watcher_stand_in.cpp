// Stands in for a StatusNotifier tray host's watcher (org.kde.StatusNotifierWatcher at
// /StatusNotifierWatcher): a host is registered, and every item that registers itself is written
// to the file named on the command line, one line each, before the reply.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSaveFile>

#include <cstdio>

namespace {

// Answers every call on /StatusNotifierWatcher by hand instead of through a QObject's slots.
// items_ collects the registrations so that the record file and the RegisteredStatusNotifierItems
// property always list the same names.
class WatcherStandIn : public QDBusVirtualObject {
public:
    explicit WatcherStandIn(QString recordPath)
        : recordPath_(std::move(recordPath))
    {
    }

    // Qt reads the host property through an introspected interface.
    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"org.kde.StatusNotifierWatcher\">"
                              "<method name=\"RegisterStatusNotifierItem\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
                              "<method name=\"RegisterStatusNotifierHost\"><arg name=\"service\" type=\"s\" direction=\"in\"/></method>"
                              "<property name=\"RegisteredStatusNotifierItems\" type=\"as\" access=\"read\"/>"
                              "<property name=\"IsStatusNotifierHostRegistered\" type=\"b\" access=\"read\"/>"
                              "<property name=\"ProtocolVersion\" type=\"i\" access=\"read\"/>"
                              "</interface>");
    }

    // Returning false leaves a message to Qt. Every other method call gets a reply here, an error
    // or an empty one, so no caller waits for a timeout.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Introspection is answered by Qt from introspect().
        if (message.type() != QDBusMessage::MethodCallMessage
            || message.interface() == QLatin1String("org.freedesktop.DBus.Introspectable"))
            return false;
        if (message.member() == QLatin1String("RegisterStatusNotifierItem") && message.signature() == "s") {
            // Names pile up in order, duplicates included, one per line, and the whole list is
            // rewritten on each registration.
            items_ += message.arguments().at(0).toString().toUtf8() + '\n';
            // QSaveFile replaces the record only on commit, so a test polling the file never sees
            // half a list.
            QSaveFile record(recordPath_);
            if (!record.open(QIODevice::WriteOnly) || record.write(items_) != items_.size() || !record.commit()) {
                connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("cannot record")));
                return true;
            }
            // The reply goes out only after the record is committed: when the item's registration
            // call returns, the file already names it.
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() == QLatin1String("org.freedesktop.DBus.Properties")
            && message.member() == QLatin1String("Get") && message.signature() == "ss") {
            // The first argument, the interface name, is not checked: only the property name picks
            // the answer.
            const QString name = message.arguments().at(1).toString();
            QVariant value;
            if (name == QLatin1String("IsStatusNotifierHostRegistered"))
                value = true;
            else if (name == QLatin1String("ProtocolVersion"))
                value = 0;
            else if (name == QLatin1String("RegisteredStatusNotifierItems"))
                value = QString::fromUtf8(items_).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            // An unknown property name leaves value invalid and falls through to the empty reply
            // below.
            if (value.isValid()) {
                // Properties.Get answers with a variant, hence the wrapping. For example, items_
                // "a\nb\n" reads as ["a", "b"].
                connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
                return true;
            }
        }
        // RegisterStatusNotifierHost and the like: accepted, nothing to do.
        connection.send(message.createReply());
        return true;
    }

private:
    QString recordPath_;
    QByteArray items_;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Exit code 2 marks a wrong call, 1 a bus that refused the object or the name.
    if (argc != 2) {
        std::fprintf(stderr, "usage: status_notifier_watcher_stand_in <record file>\n");
        return 2;
    }
    WatcherStandIn watcher(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name is taken, so a caller that sees the name appear
    // already finds the path answered.
    if (!bus.registerVirtualObject(QStringLiteral("/StatusNotifierWatcher"), &watcher)
        || !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        std::fprintf(stderr, "status_notifier_watcher_stand_in: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}
