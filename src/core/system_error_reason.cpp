/*
 * Turns an errno value into a Message for the user: the listed errors become fixed texts, several
 * sharing one where the user cannot tell them apart, and any other keeps its number and the C
 * library's description.
 */
#include "core/system_error_reason.h"

#include <cerrno>
#include <cstring>

namespace tolvan {

Message systemErrorReason(int error)
{
    switch (error) {
    case ENOENT:
        return Message(Text::Bestanden_BestaatNiet);
    case ENOTDIR:
        return Message(Text::Bestanden_PadZonderMap);
    case ENAMETOOLONG:
        return Message(Text::Bestanden_NaamTeLang);
    case EACCES:
    case EPERM:
        return Message(Text::Bestanden_GeenToegang);
    case EISDIR:
        return Message(Text::Bestanden_IsMap);
    case ENOSPC:
    // A full disk and an exceeded quota read the same to the user.
    case EDQUOT:
        return Message(Text::Bestanden_SchijfVol);
    case EROFS:
        return Message(Text::Bestanden_AlleenLezen);
    case EIO:
        return Message(Text::Bestanden_InvoerUitvoerfout);
    case ENOMEM:
        return Message(Text::Bestanden_OnvoldoendeGeheugen);
    default:
        return Message(Text::Bestanden_Systeemfout, {Message::number(error), Message::plain(std::strerror(error))});
    }
}

} // namespace tolvan
