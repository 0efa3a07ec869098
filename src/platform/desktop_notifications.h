#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace tolvan {

// A message through the desktop's notification service (org.freedesktop.Notifications on the
// session bus), with links as actions. In a Wayland session a window cannot place itself, so the
// pop-up that rises at the bottom right gives way to this there. Each new notification replaces
// the one this object sent before.
class DesktopNotifications : public QObject {
    Q_OBJECT
public:
    struct Action {
        QString key;   // what actionInvoked() reports
        QString label; // the button's text
    };

    explicit DesktopNotifications(QObject *parent = nullptr);

    // Whether this session should use the service rather than a window of the program's own:
    // a Wayland session, or TOLVAN_NOTIFICATIONS=desktop (the tests reach the service so).
    static bool preferred();

    // Sends the notification; it goes after timeoutMs. A service that is missing or answers
    // with an error gives failed().
    void notify(const QString &summary, const QString &body, const QList<Action> &actions, int timeoutMs);

signals:
    // The user chose one of the actions of the notification on the screen.
    void actionInvoked(const QString &key);
    void failed(const QString &reason);

private slots:
    void onActionInvoked(uint id, const QString &key);
    void onClosed(uint id, uint reason);

private:
    struct Request {
        QString summary;
        QString body;
        QList<Action> actions;
        int timeoutMs = 0;
    };
    void send(const Request &request);

    uint shown_ = 0;          // the id the service gave the last notification; 0 for none
    bool answerDue_ = false;  // a Notify is on its way: its id is not known yet
    std::optional<Request> next_; // sent once that answer is in, to replace the one it names
};

} // namespace tolvan
