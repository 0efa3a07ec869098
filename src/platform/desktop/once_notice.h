#pragma once

#include <QSet>
#include <QString>

#include <functional>
#include <mutex>

namespace tolvan {

// Tells the user what keeps the desktop from showing the wallpaper, each text once: a problem
// that lasts is not repeated at every change.
class OnceNotice {
public:
    using Notice = std::function<void(const QString &)>;

    // notice: where the text goes; standard error when empty. Called on the thread of the change.
    explicit OnceNotice(Notice notice = {});

    // Tells the text unless it was told before.
    void tell(const QString &text);

private:
    Notice notice_;
    std::mutex mutex_;
    QSet<QString> told_;
};

} // namespace tolvan
