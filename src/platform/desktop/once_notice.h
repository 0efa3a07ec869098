#pragma once

#include "texts/message.h"

#include <QSet>
#include <QString>

#include <functional>
#include <mutex>

namespace tolvan {

// Tells the user what keeps the desktop from showing the wallpaper, each message once: a problem
// that lasts is not repeated at every change.
class OnceNotice {
public:
    // Gets the message still in no language; the window puts it in the user's.
    using Notice = std::function<void(const Message &)>;

    // notice: where the message goes; standard error (in Dutch) when empty. Called on the
    // thread of the change.
    explicit OnceNotice(Notice notice = {});

    // Tells the message unless it was told before.
    void tell(const Message &message);

    // The standard error output, for a backend that was given no notice.
    static void toStandardError(const Message &message);

private:
    Notice notice_;
    std::mutex mutex_;
    QSet<QString> told_; // each message told, by its Dutch text
};

} // namespace tolvan
