/*
 * Passes each message to the notice callback only once, keyed by its Dutch text, with standard
 * error as the default sink.
 */
#include "platform/desktop/once_notice.h"

#include <cstdio>

namespace tolvan {

OnceNotice::OnceNotice(Notice notice)
    : notice_(std::move(notice))
{
    if (!notice_)
        notice_ = toStandardError;
}

void OnceNotice::toStandardError(const Message &message)
{
    std::fprintf(stderr, "%s\n", dutchMessage(message).toLocal8Bit().constData());
}

void OnceNotice::tell(const Message &message)
{
    {
        // Only the check and insert are locked; the callback runs outside, so a slow or re-entrant
        // notice does not hold the mutex.
        const std::lock_guard lock(mutex_);
        const QString text = dutchMessage(message);
        if (told_.contains(text))
            return;
        told_.insert(text);
    }
    notice_(message);
}

} // namespace tolvan
