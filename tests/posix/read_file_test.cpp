// SPDX-License-Identifier: Apache-2.0
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>

#include <gtest/gtest.h>

#include "kvx/posix/read_file.h"
#include "kvx/posix/unique_fd.h"

namespace {

using kvx::posix::ReadStatus;

class ReadRegularFile : public ::testing::TestWithParam<std::size_t> {
protected:
    std::filesystem::path path() const {
        return std::filesystem::path(::testing::TempDir()) /
               ("read_file_" + std::to_string(GetParam()));
    }
};

// Sizes around the read chunk: a whole file is read, and into one buffer of its size, never
// one grown to twice that while the end is looked for.
TEST_P(ReadRegularFile, ReadsWholeFileWithoutGrowingTheBuffer) {
    std::vector<std::uint8_t> content(GetParam());
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(i * 7 + 3);
    std::ofstream(path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(content.data()),
               static_cast<std::streamsize>(content.size()));

    const kvx::posix::UniqueFd fd(::open(path().c_str(), O_RDONLY | O_CLOEXEC));
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(kvx::posix::readRegularFile(fd.get(), bytes));
    EXPECT_EQ(bytes, content);
    EXPECT_LE(bytes.capacity(), content.size() + 1);

    // One byte more than allowed is enough to refuse the file.
    if (!content.empty()) {
        ASSERT_EQ(::lseek(fd.get(), 0, SEEK_SET), 0);
        const auto result = kvx::posix::readRegularFile(fd.get(), bytes, content.size() - 1);
        EXPECT_EQ(result.status, ReadStatus::TooLarge);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ReadRegularFile,
                         ::testing::Values(0, 1, 65535, 65536, 65537, 3 * 65536 + 5));

TEST(ReadRegularFileRefuses, WhatIsNoRegularFile) {
    const kvx::posix::UniqueFd fd(
        ::open(::testing::TempDir().c_str(), O_RDONLY | O_CLOEXEC | O_DIRECTORY));
    std::string bytes = "left over";
    EXPECT_EQ(kvx::posix::readRegularFile(fd.get(), bytes).status, ReadStatus::NotRegularFile);
    EXPECT_TRUE(bytes.empty());
}

} // namespace
