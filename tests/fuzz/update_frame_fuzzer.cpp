// The "Tolvan update" frame parser: any bytes a peer sends are classified, and a frame that
// decodes is written back as the same bytes.

#include "protocol/update_message_frame.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const tolvan::FrameState state = tolvan::updateMessageFrameState(bytes);
    if (state == tolvan::FrameState::Complete && bytes.size() > tolvan::UpdateMessageMaxFrame)
        __builtin_trap();
    if (const auto message = tolvan::parseUpdateMessageFrame(bytes)) {
        if (tolvan::parseUpdateMessageFrame(tolvan::formatUpdateMessageFrame(*message)) != message)
            __builtin_trap(); // what is sent is what arrives
    }
    return 0;
}
