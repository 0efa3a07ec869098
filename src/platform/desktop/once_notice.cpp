#include "platform/desktop/once_notice.h"

#include <cstdio>

namespace tolvan {

OnceNotice::OnceNotice(Notice notice)
    : notice_(std::move(notice))
{
    if (!notice_)
        notice_ = [](const QString &text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); };
}

void OnceNotice::tell(const QString &text)
{
    {
        const std::lock_guard lock(mutex_);
        if (told_.contains(text))
            return;
        told_.insert(text);
    }
    notice_(text);
}

} // namespace tolvan
