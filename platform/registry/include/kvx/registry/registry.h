// SPDX-License-Identifier: Apache-2.0
#pragma once

// A read-only view of the machine's registry (HKEY_LOCAL_MACHINE), kept on this platform as a
// text file in the .reg format. Plain C++, no Qt: the reader is fuzzed on its own.
//
// The file starts with "Windows Registry Editor Version 5.00" (UTF-8 with or without BOM, or
// UTF-16LE with BOM) or "REGEDIT4"; without either header it is not read at all. Only keys below
// [HKEY_LOCAL_MACHINE\...] are kept. Values: "name"="text" (escapes \\ and \"), @ for the
// default value, dword:, hex(1)/hex(2) strings (UTF-16LE bytes, 8-bit in REGEDIT4 files, read up
// to their terminating zero), other hex types kept as non-text; [-key] and "name"=- remove.
// A malformed line is skipped; values after a malformed key line belong to no key.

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
    /// A string or expand-string value; nullopt when the key or value is missing or not text (a
    /// dword or binary value).
    virtual std::optional<std::string> readString(std::string_view keyPath,
                                                  std::string_view valueName) const = 0;
    /// The names of the key's direct subkeys in enumeration order (case-insensitive alphabetical).
    virtual std::vector<std::string> subkeys(std::string_view keyPath) const = 0;
};

/// The largest registry file that is read; a larger one counts as malformed.
inline constexpr std::int64_t kMaxRegistryFileSize = 64 * 1024 * 1024;

/// Reads a .reg file. A missing file gives an empty registry; malformed lines are skipped. A file
/// that cannot be read whole (no regular file, such as a FIFO or a device; larger than
/// kMaxRegistryFileSize; a read error) gives an empty registry too, and `problem`, when given,
/// says why in one line naming the path; it is left empty when the file was read or is missing.
std::unique_ptr<Registry> loadRegistryFile(const std::string& path, std::string* problem = nullptr);
/// Parses .reg content already in memory.
std::unique_ptr<Registry> parseRegistry(std::string_view content);
/// KVX_REGISTRY when set and not empty, else the system path /etc/corvane-tessel/registry.reg.
std::string registryFilePath();

} // namespace kvx::registry
