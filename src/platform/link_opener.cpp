#include "platform/link_opener.h"

#include <QProcess>
#include <QUrl>

namespace tolvan {

bool LinkOpener::isOpenable(const QString &address)
{
    const QUrl url(address);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("mailto"))
        return !url.path().isEmpty();
    return (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

bool LinkOpener::open(const QString &address)
{
    if (!isOpenable(address))
        return false;
    // xdg-open hands the address to the desktop's own choice of program; it is the
    // only argument, so nothing in it is read as an option or by a shell.
    return QProcess::startDetached(QStringLiteral("xdg-open"), {QUrl(address).toString(QUrl::FullyEncoded)});
}

} // namespace tolvan
