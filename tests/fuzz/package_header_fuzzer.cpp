// The header of an image package: any bytes give four fields, never a fault.

#include "packages/package_header.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const tolvan::PackageHeader header = tolvan::parsePackageHeader(bytes);
    if (header.imageId.size() > tolvan::PackageIdLineLength)
        __builtin_trap(); // line 4 is read no further than its first 32 characters
    tolvan::headerFieldValue(bytes);
    return 0;
}
