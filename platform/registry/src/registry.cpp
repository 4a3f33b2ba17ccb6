// SPDX-License-Identifier: Apache-2.0
#include "kvx/registry/registry.h"

#include <cstdlib>

namespace kvx::registry {

namespace {

constexpr const char* kSystemRegistryPath = "/etc/corvane-tessel/registry.reg";

// Start-up placeholder: an empty registry until the .reg reader lands.
class EmptyRegistry final : public Registry {
public:
    bool keyExists(std::string_view) const override { return false; }
    std::optional<std::string> readString(std::string_view, std::string_view) const override {
        return std::nullopt;
    }
    std::optional<std::uint32_t> readDword(std::string_view, std::string_view) const override {
        return std::nullopt;
    }
    std::vector<std::string> subkeys(std::string_view) const override { return {}; }
};

} // namespace

std::unique_ptr<Registry> loadRegistryFile(const std::string&) {
    return std::make_unique<EmptyRegistry>();
}

std::unique_ptr<Registry> parseRegistry(std::string_view) {
    return std::make_unique<EmptyRegistry>();
}

std::string registryFilePath() {
    const char* fromEnv = std::getenv("KVX_REGISTRY");
    if (fromEnv != nullptr && *fromEnv != '\0')
        return fromEnv;
    return kSystemRegistryPath;
}

} // namespace kvx::registry
