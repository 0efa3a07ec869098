#include "core/io_error.h"

#include "core/system_error_reason.h"
#include "texts/text_codec.h"

namespace tolvan {

namespace {

Text sentenceOf(FileAction action)
{
    switch (action) {
    case FileAction::Read:
        return Text::Bestanden_LezenMislukt;
    case FileAction::Write:
        return Text::Bestanden_SchrijvenMislukt;
    case FileAction::Replace:
        return Text::Bestanden_VervangenMislukt;
    case FileAction::Create:
        return Text::Bestanden_AanmakenMislukt;
    case FileAction::Flush:
        return Text::Bestanden_WegschrijvenMislukt;
    }
    return Text::Bestanden_LezenMislukt;
}

} // namespace

IoError ioErrorFromErrno(FileAction action, const std::string &path, int error)
{
    return IoError(Message(sentenceOf(action), {Message::plain(displayText(path)), systemErrorReason(error)}));
}

} // namespace tolvan
