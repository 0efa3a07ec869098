#include "core/stored_text.h"

namespace tolvan {

bool isStorableText(std::string_view text)
{
    return text.find_first_of(";\r\n") == std::string_view::npos;
}

std::string unstorableTextMessage(const std::string &what)
{
    return what + " mag geen puntkomma (;) of regeleinde bevatten.";
}

} // namespace tolvan
