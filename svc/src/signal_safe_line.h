// SPDX-License-Identifier: Apache-2.0
#pragma once

// A line built in a fixed buffer without allocation, locale or stdio, so that the fault path
// may use it inside a signal handler. Text that does not fit is cut; the final line feed
// always has room.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kvx/posix/write_all.h"

namespace kvx::svc {

class SignalSafeLine {
public:
    static constexpr std::size_t kCapacity = 512;

    SignalSafeLine& text(std::string_view text) noexcept;
    /// Eight upper-case hexadecimal digits.
    SignalSafeLine& hex8(std::uint32_t value) noexcept;
    SignalSafeLine& decimal(long long value) noexcept;
    /// "0x" and lower-case hexadecimal digits, or "(nil)" for zero.
    SignalSafeLine& pointer(const void* address) noexcept;
    /// "YYYY-MM-DD HH:MM:SS.uuuuuu" of the present moment in UTC.
    SignalSafeLine& utcStamp() noexcept;
    /// Ends the line with a line feed.
    SignalSafeLine& endLine() noexcept;

    const char* data() const noexcept { return m_buffer; }
    std::size_t size() const noexcept { return m_size; }

private:
    void put(char c) noexcept;
    void digits(unsigned long long value, int minimumWidth) noexcept;

    char m_buffer[kCapacity];
    std::size_t m_size = 0;
};

/// Writes all of `size` bytes to `fd` with write(2), retrying after an interruption; false when
/// the descriptor refuses them. Async-signal-safe.
using posix::writeAll;

} // namespace kvx::svc
