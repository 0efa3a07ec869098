#pragma once

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

// Whether the test runs on a session bus of its own (dbus-run-session) that it can reach.
inline ::testing::AssertionResult onSessionBus()
{
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return ::testing::AssertionFailure() << "no session bus: run this test under dbus-run-session";
    if (QDBusConnection::sessionBus().interface() == nullptr)
        return ::testing::AssertionFailure() << "cannot reach the session bus";
    return ::testing::AssertionSuccess();
}

// A service program of the test, started on the private session bus the test runs on
// (dbus-run-session) and ready once it owns its bus name. Ended with the test.
class BusServiceProcess {
public:
    BusServiceProcess(QString busName, QString program, QStringList arguments,
                      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
        : busName_(std::move(busName))
    {
        process_.setProgram(std::move(program));
        process_.setArguments(std::move(arguments));
        process_.setProcessEnvironment(std::move(environment));
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
    }

    ~BusServiceProcess()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }

    BusServiceProcess(const BusServiceProcess &) = delete;
    BusServiceProcess &operator=(const BusServiceProcess &) = delete;

    // Starts the program and waits until it, and not some other process, owns the bus name.
    ::testing::AssertionResult start()
    {
        if (const ::testing::AssertionResult reachable = onSessionBus(); !reachable)
            return reachable;
        QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
        if (bus->isServiceRegistered(busName_))
            return ::testing::AssertionFailure() << busName_.toStdString() << " is already owned on this bus";
        process_.start();
        if (!process_.waitForStarted(10000))
            return ::testing::AssertionFailure() << process_.program().toStdString() << " does not start";
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
            const QDBusReply<uint> owner = bus->servicePid(busName_);
            if (owner.isValid())
                return owner.value() == static_cast<uint>(process_.processId())
                    ? ::testing::AssertionSuccess()
                    : ::testing::AssertionFailure() << busName_.toStdString() << " went to another process";
            QThread::msleep(20);
        }
        return ::testing::AssertionFailure() << process_.program().toStdString() << " never took "
                                             << busName_.toStdString();
    }

private:
    QString busName_;
    QProcess process_;
};

// The full path of a program the test needs; a test failure naming the package when missing.
inline QString requiredProgram(const QString &name, const char *package)
{
    const QString path = QStandardPaths::findExecutable(name);
    if (path.isEmpty())
        ADD_FAILURE() << name.toStdString() << " is missing: install " << package << " (scripts/install-deps)";
    return path;
}
