#pragma once

#include "platform/mail_sender.h"

#include <string>

namespace tolvan {

// The mail in which a user recommends Tolvan to friends: no recipient, the subject
// "Tolvan " + " " + version, a short note in Dutch for the language "Nederlands" and in
// English for every other language, pointing to the maker's site.
MailRequest recommendationMail(const std::string &language, const std::string &versionText,
                               const std::string &makerSite);

} // namespace tolvan
