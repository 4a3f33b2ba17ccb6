// SPDX-License-Identifier: Apache-2.0
// Feeds arbitrary bytes to the .reg reader and queries what it built.
#include "kvx/registry/registry.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto registry = kvx::registry::parseRegistry(content);
    // Walk the first levels of the tree and read a few values on the way, so lookups run over
    // whatever structure the input made.
    for (const std::string& top : registry->subkeys("")) {
        for (const std::string& sub : registry->subkeys(top)) {
            const std::string path = top + "\\" + sub;
            (void)registry->readString(path, "");
            (void)registry->readString(path, "Name");
            (void)registry->readString(path, "N");
            (void)registry->subkeys(path);
        }
    }
    return 0;
}
