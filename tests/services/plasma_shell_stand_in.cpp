// Stands in for KDE Plasma's shell on the session bus: answers
// org.kde.PlasmaShell.evaluateScript(s) on /PlasmaShell under the name org.kde.plasmashell and
// writes each script it is given to the file named on its command line, before it replies.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QSaveFile>

#include <cstdio>

namespace {

// The only interface name handleMessage accepts; a call to any other interface on /PlasmaShell
// gets an UnknownMethod error.
const QString kInterface = QStringLiteral("org.kde.PlasmaShell");

// Being a QDBusVirtualObject, it receives every message sent to its registered path and answers
// each one itself, with no adaptor or generated interface.
class PlasmaShellStandIn : public QDBusVirtualObject {
public:
    explicit PlasmaShellStandIn(QString recordPath)
        : recordPath_(std::move(recordPath))
    {
    }

    // The path argument is ignored: every introspection gets the same description of one method,
    // evaluateScript, taking a string and returning a string.
    QString introspect(const QString &) const override
    {
        return QStringLiteral("<interface name=\"org.kde.PlasmaShell\">"
                              "<method name=\"evaluateScript\">"
                              "<arg name=\"script\" type=\"s\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"out\"/>"
                              "</method></interface>");
    }

    // Returning false for anything but a method call leaves it to Qt's D-Bus; every method call
    // gets exactly one reply, an error or an empty string, and true.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.type() != QDBusMessage::MethodCallMessage)
            return false;
        // The exact signature check makes the at(0) below always have a string to read; a call
        // with no argument or with two gets UnknownMethod.
        if (message.interface() != kInterface || message.member() != QLatin1String("evaluateScript")
            || message.signature() != QLatin1String("s")) {
            connection.send(message.createErrorReply(QDBusError::UnknownMethod,
                                                     QStringLiteral("only evaluateScript(s) is here")));
            return true;
        }
        // QSaveFile writes to a temporary file and renames it on commit, so a reader sees either
        // the earlier script or the whole new one; each call replaces the record.
        QSaveFile record(recordPath_);
        const QByteArray script = message.arguments().at(0).toString().toUtf8();
        // A short write or a failed commit becomes a Failed error reply, so the caller never gets
        // a success for a script that was not recorded.
        if (!record.open(QIODevice::WriteOnly) || record.write(script) != script.size() || !record.commit()) {
            connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("cannot record the script")));
            return true;
        }
        connection.send(message.createReply(QString()));
        return true;
    }

private:
    QString recordPath_;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Exit code 2 is a usage error and 1 a bus failure, so a caller can tell them apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: plasma_shell_stand_in <record file>\n");
        return 2;
    }
    PlasmaShellStandIn shell(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The object path is registered before the name, so once org.kde.plasmashell is visible on the
    // bus, calls to /PlasmaShell are already answered.
    if (!bus.registerVirtualObject(QStringLiteral("/PlasmaShell"), &shell)
        || !bus.registerService(QStringLiteral("org.kde.plasmashell"))) {
        std::fprintf(stderr, "plasma_shell_stand_in: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    return app.exec();
}
