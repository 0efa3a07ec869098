/*
 * Turns any caught exception into a Message, keeping a MessageError's own message.
 */
#include "core/failure_message.h"

namespace tolvan {

Message failureMessage(const std::exception &error)
{
    if (const auto *reported = dynamic_cast<const MessageError *>(&error))
        return reported->message();
    return Message::plain(error.what());
}

} // namespace tolvan
