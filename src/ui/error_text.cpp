/*
 * Renders the failure message of an exception in the given language texts.
 */
#include "ui/error_text.h"

#include "core/failure_message.h"

namespace tolvan {

QString errorText(const LanguageTexts &texts, const std::exception &error)
{
    return texts.render(failureMessage(error));
}

} // namespace tolvan
