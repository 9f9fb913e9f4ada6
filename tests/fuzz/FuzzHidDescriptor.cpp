// Feeds arbitrary bytes to the report-descriptor parser: it must never read out of bounds, never
// hang and give lengths that are consistent with its own rules.
#include "platform/HidDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto info = virevur::parseHidDescriptor({data, size});
    // Every top-level collection comes from a Collection item of at least one byte.
    if (info.collections.size() > size)
        std::abort();
    return 0;
}
