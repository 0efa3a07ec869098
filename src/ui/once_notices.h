#pragma once

#include "platform/global_hot_key.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <string>



namespace tolvan {

class AppContext;

// The notices that are said once rather than at every start. What was said is kept in
// "config.ini", section "meldingen", with the kind of session it was said in:
// - "sneltoets": the hot key could not be had (OverigeSchermen/Msg15). Shown in a message box
//   that does not wait for its answer, so that start-up, the first wallpaper and the window go
//   on. Not again in the same kind of session (platform, desktop and reason) until the key has
//   worked once or the desktop changed. Where the session cannot give a global key at all, the
//   box says how to bind "Tolvan --change" in the desktop's own keyboard settings.
// - "systeemvak": no notification area; the window says once how to reach Tolvan without it.
class OnceNotices : public QObject {
    Q_OBJECT
public:
    OnceNotices(const AppContext &context, QWidget *window);

    // The kind of session a notice is remembered for: platform and desktop ("xcb/GNOME").
    static std::string sessionKind();
    // What "sneltoets" holds after a failure of this kind in this session.
    static std::string hotKeyMemory(const std::string &session, GlobalHotKey::Failure failure);
    // The message for a failure; `command` is the full "Tolvan --change" command line.
    static QString hotKeyMessage(const AppContext &context, GlobalHotKey::Failure failure, const QString &command);

    // The key could not be had: the message, unless it was already said for this situation.
    void hotKeyFailed(GlobalHotKey::Failure failure);
    // The key works: a later failure is worth a message again.
    void hotKeyWorks();
    // Whether the notice about the missing tray is still to be said; marks it said.
    bool takeTrayNotice();

    // The message box on the screen, if any (for tests).
    QMessageBox *hotKeyBox() const { return box_; }

private:
    std::string remembered(const char *key) const;
    void remember(const char *key, const std::string &value) const;

    const AppContext &context_;
    QWidget *window_;
    QPointer<QMessageBox> box_;
};

} // namespace tolvan
