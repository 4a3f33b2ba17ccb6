// SPDX-License-Identifier: Apache-2.0
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvx::testsupport {

/// A fresh directory under TMPDIR (else /tmp), removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    /// The path of `name` inside the directory (the file is not created).
    std::filesystem::path file(std::string_view name) const { return m_path / name; }
    /// Writes `bytes` to `name` inside the directory and returns its path.
    std::filesystem::path write(std::string_view name, std::span<const std::uint8_t> bytes) const;
    std::filesystem::path write(std::string_view name, std::string_view text) const;

private:
    std::filesystem::path m_path;
};

/// Reads a whole file; throws std::runtime_error when it cannot.
std::vector<std::uint8_t> readFile(const std::filesystem::path& path);

} // namespace kvx::testsupport
