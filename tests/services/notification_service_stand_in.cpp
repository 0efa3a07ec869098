// Stands in for the desktop's notification service (org.freedesktop.Notifications at
// /org/freedesktop/Notifications). Usage: notification_service_stand_in <record file>
// Every Notify call is written to the record file, one line each, before the reply:
//   "<id> | <app name> | <replaces id> | <summary> | <body, line feeds as \n> | <action,label,...> | <timeout>"
// The test "clicks" an action by calling org.tolvan.NotificationsStandIn.Invoke(u id, s key):
// the stand-in then sends ActionInvoked(id, key).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Answers every method call on kPath itself. It keeps all record lines in memory and rewrites the
// whole record file on each Notify, so the file always holds every call so far, in order.
class NotificationsStandIn : public QDBusVirtualObject {
public:
    explicit NotificationsStandIn(QString recordPath) : recordPath_(std::move(recordPath)) {}

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Returning false leaves signals and other non-call messages to Qt.
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        const QString member = message.member();
        // Invoke is matched by interface, name and the "us" signature. The signal is sent from
        // kPath with kInterface, so a listener sees it as coming from the notification service.
        // The empty reply goes out only after the signal.
        if (message.interface() == QLatin1String("org.tolvan.NotificationsStandIn") && member == QLatin1String("Invoke")
            && message.signature() == "us") {
            QDBusMessage invoked = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("ActionInvoked"));
            invoked << message.arguments().at(0) << message.arguments().at(1);
            connection.send(invoked);
            connection.send(message.createReply());
            return true;
        }
        // Notify is matched by name and signature alone, on any interface. Argument 2 (icon) and
        // argument 6 (hints) are left out of the record.
        if (member == QLatin1String("Notify") && message.signature() == "susssasa{sv}i") {
            const QVariantList a = message.arguments();
            // Each call gets a new id, even when a replaces id is given. Starting from 40, the
            // first Notify answers 41, the second 42.
            const uint id = ++lastId_;
            QString body = a.at(4).toString();
            // Escaping line feeds keeps each call on one record line.
            body.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
            records_ += (QString::number(id) + QStringLiteral(" | ") + a.at(0).toString() + QStringLiteral(" | ")
                         + QString::number(a.at(1).toUInt()) + QStringLiteral(" | ") + a.at(3).toString()
                         + QStringLiteral(" | ") + body + QStringLiteral(" | ") + a.at(5).toStringList().join(QLatin1Char(','))
                         + QStringLiteral(" | ") + QString::number(a.at(7).toInt()) + QLatin1Char('\n'))
                            .toUtf8();
            // QSaveFile replaces the file as a whole only on commit, and the reply goes out only
            // after that. A test that reads the file once Notify has returned therefore finds this
            // call's line.
            QSaveFile record(recordPath_);
            if (!record.open(QIODevice::WriteOnly) || record.write(records_) != records_.size() || !record.commit()) {
                // The line stays in records_ and is written again with the next Notify that
                // succeeds.
                connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("cannot record")));
                return true;
            }
            connection.send(message.createReply(QVariant::fromValue(id)));
            return true;
        }
        if (member == QLatin1String("GetCapabilities")) {
            connection.send(message.createReply(QStringList{QStringLiteral("actions"), QStringLiteral("body")}));
            return true;
        }
        // Claiming every other call with an UnknownMethod error means no call goes unanswered.
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no such method")));
        return true;
    }

private:
    QString recordPath_;
    QByteArray records_;
    uint lastId_ = 40;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: notification_service_stand_in <record file>\n");
        return 2;
    }
    NotificationsStandIn service(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object is registered before the name, so no call can arrive on the name before the
    // object can answer it.
    if (!bus.registerVirtualObject(kPath, &service) || !bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
        std::fprintf(stderr, "notification_service_stand_in: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}
