// The add-on list reader: any text is read, and the list written from it reads back as
// the same rows.

#include "addons/addon_list.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    tolvan::Table list = tolvan::makeAddonTable();
    tolvan::readAddonList(text, list);
    const std::string written = tolvan::addonListText(list);
    tolvan::Table reread = tolvan::makeAddonTable();
    tolvan::readAddonList(written, reread);
    if (tolvan::addonListText(reread) != written)
        __builtin_trap(); // a written list reads back as itself
    return 0;
}
