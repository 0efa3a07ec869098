#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace tolvan {

// True for a valid http or https address with a host.
bool isWebAddress(const QUrl &url);

// The text as a web address when it is a complete http or https address with a host;
// nothing for any other text (a file path, another scheme, a caption).
std::optional<QUrl> webAddress(const QString &text);

} // namespace tolvan
