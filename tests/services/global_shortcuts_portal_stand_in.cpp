// Stands in for the desktop portal's GlobalShortcuts interface on the session bus, under the
// name org.freedesktop.portal.Desktop at /org/freedesktop/portal/desktop. Usage:
//   global_shortcuts_portal_stand_in <mode> <record file>
// mode "accept": CreateSession and BindShortcuts answer with Response 0, as a desktop does once
//   the user confirms; every bound shortcut is written to the record file as
//   "<id> | <description> | <preferred_trigger>" lines before the answer.
// mode "refuse": BindShortcuts answers with Response 1, as when the user turns the dialog down.
// mode "no-interface": a portal without GlobalShortcuts; every call gets UnknownInterface.
// mode "later": as KDE Plasma 5.27 does, BindShortcuts answers at once with Response 0 and an
//   empty list (the desktop's own dialog would now ask the user); the binding follows when the
//   test calls org.tolvan.PortalStandIn.Bind(): ShortcutsChanged with the shortcuts asked for.
// The test presses a shortcut by calling org.tolvan.PortalStandIn.Activate(s id) on the same
// path: the stand-in then sends Activated for the last session made. CloseSession() ends that
// session from the portal's side (the Closed signal).
#include "platform/wayland/portal_shortcut.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QDateTime>
#include <QSaveFile>

#include <cstdio>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kShortcuts = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");

class PortalStandIn : public QDBusVirtualObject {
public:
    PortalStandIn(QString mode, QString recordPath)
        : mode_(std::move(mode)), recordPath_(std::move(recordPath))
    {
    }

    QString introspect(const QString &) const override { return {}; }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        if (message.interface() == QLatin1String("org.tolvan.PortalStandIn")
            && message.member() == QLatin1String("Bind")) {
            QDBusMessage changed = QDBusMessage::createSignal(kPath, kShortcuts, QStringLiteral("ShortcutsChanged"));
            changed << QVariant::fromValue(QDBusObjectPath(session_)) << QVariant::fromValue(asked_);
            connection.send(changed);
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() == QLatin1String("org.tolvan.PortalStandIn")
            && message.member() == QLatin1String("CloseSession")) {
            QDBusMessage closed = QDBusMessage::createSignal(session_, QStringLiteral("org.freedesktop.portal.Session"),
                                                             QStringLiteral("Closed"));
            closed << QVariantMap();
            connection.send(closed);
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() == QLatin1String("org.tolvan.PortalStandIn") && message.signature() == "s") {
            QDBusMessage activated = QDBusMessage::createSignal(kPath, kShortcuts, QStringLiteral("Activated"));
            activated << QVariant::fromValue(QDBusObjectPath(session_)) << message.arguments().at(0)
                      << QVariant::fromValue(qulonglong(QDateTime::currentMSecsSinceEpoch())) << QVariantMap();
            connection.send(activated);
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() == QLatin1String("org.freedesktop.portal.Session")) {
            connection.send(message.createReply());
            return true;
        }
        if (mode_ == QLatin1String("no-interface") || message.interface() != kShortcuts) {
            connection.send(message.createErrorReply(QDBusError::UnknownInterface, QStringLiteral("no such interface")));
            return true;
        }
        if (message.member() == QLatin1String("CreateSession") && message.signature() == "a{sv}") {
            const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().at(0));
            session_ = handlePath(QStringLiteral("session"), message.service(),
                                  options.value(QStringLiteral("session_handle_token")).toString());
            answer(message, connection, options, 0, {{QStringLiteral("session_handle"), session_}});
            return true;
        }
        if (message.member() == QLatin1String("BindShortcuts") && message.signature() == "oa(sa{sv})sa{sv}") {
            const auto shortcuts = qdbus_cast<QList<tolvan::PortalShortcut>>(message.arguments().at(1));
            const QVariantMap options = qdbus_cast<QVariantMap>(message.arguments().at(3));
            if (!record(shortcuts)) {
                connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("cannot record")));
                return true;
            }
            const bool refuse = mode_ == QLatin1String("refuse");
            asked_ = shortcuts;
            const QList<tolvan::PortalShortcut> bound =
                mode_ == QLatin1String("later") ? QList<tolvan::PortalShortcut>() : shortcuts;
            answer(message, connection, options, refuse ? 1 : 0,
                   refuse ? QVariantMap() : QVariantMap{{QStringLiteral("shortcuts"), QVariant::fromValue(bound)}});
            return true;
        }
        connection.send(message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no such method")));
        return true;
    }

private:
    static QString handlePath(const QString &kind, const QString &sender, const QString &token)
    {
        QString name = sender.mid(1);
        name.replace(QLatin1Char('.'), QLatin1Char('_'));
        return kPath + QLatin1Char('/') + kind + QLatin1Char('/') + name + QLatin1Char('/') + token;
    }

    // The request handle as the reply, then the Response signal on it, as the portal does.
    static void answer(const QDBusMessage &message, const QDBusConnection &connection, const QVariantMap &options,
                       uint response, const QVariantMap &results)
    {
        const QString request = handlePath(QStringLiteral("request"), message.service(),
                                           options.value(QStringLiteral("handle_token")).toString());
        connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        QDBusMessage signal = QDBusMessage::createSignal(request, QStringLiteral("org.freedesktop.portal.Request"),
                                                         QStringLiteral("Response"));
        signal << response << results;
        connection.send(signal);
    }

    bool record(const QList<tolvan::PortalShortcut> &shortcuts) const
    {
        QByteArray text;
        for (const auto &shortcut : shortcuts)
            text += (shortcut.id + QStringLiteral(" | ") + shortcut.properties.value(QStringLiteral("description")).toString()
                     + QStringLiteral(" | ") + shortcut.properties.value(QStringLiteral("preferred_trigger")).toString()
                     + QLatin1Char('\n'))
                        .toUtf8();
        QSaveFile file(recordPath_);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    }

    QString mode_;
    QString recordPath_;
    QString session_;
    QList<tolvan::PortalShortcut> asked_; // the shortcuts of the last BindShortcuts
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: global_shortcuts_portal_stand_in accept|refuse|no-interface|later <record file>\n");
        return 2;
    }
    tolvan::registerPortalShortcutType();
    PortalStandIn portal(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(kPath, &portal, QDBusConnection::SubPath)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "global_shortcuts_portal_stand_in: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}
