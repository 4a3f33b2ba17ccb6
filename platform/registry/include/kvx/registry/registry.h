// SPDX-License-Identifier: Apache-2.0
#pragma once

// A read-only view of the machine's registry (HKEY_LOCAL_MACHINE), kept on this platform as a
// text file in the .reg format. Plain C++, no Qt: the reader is fuzzed on its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::registry {

/// Key paths are written below HKEY_LOCAL_MACHINE with backslashes ("Software\\Vantrel\\...").
/// Key and value names compare case-insensitively. All text is UTF-8.
class Registry {
public:
    virtual ~Registry() = default;
    virtual bool keyExists(std::string_view keyPath) const = 0;
    /// A string or expand-string value; nullopt when the key or value is missing or not text.
    virtual std::optional<std::string> readString(std::string_view keyPath,
                                                  std::string_view valueName) const = 0;
    virtual std::optional<std::uint32_t> readDword(std::string_view keyPath,
                                                   std::string_view valueName) const = 0;
    /// The names of the key's direct subkeys in enumeration order (case-insensitive alphabetical).
    virtual std::vector<std::string> subkeys(std::string_view keyPath) const = 0;
};

/// Reads a .reg file. A missing file gives an empty registry; malformed lines are skipped.
std::unique_ptr<Registry> loadRegistryFile(const std::string& path);
/// Parses .reg content already in memory.
std::unique_ptr<Registry> parseRegistry(std::string_view content);
/// KVX_REGISTRY when set and not empty, else the system path (documented in the README).
std::string registryFilePath();

} // namespace kvx::registry
