/*
 * Accepts only valid http or https addresses that name a host.
 */
#include "online/web_address.h"

namespace tolvan {

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
           && !url.host().isEmpty();
}

std::optional<QUrl> webAddress(const QString &text)
{
    // Surrounding whitespace is dropped; StrictMode rejects malformed text instead of correcting
    // it.
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!isWebAddress(url))
        return std::nullopt;
    return url;
}

} // namespace tolvan
