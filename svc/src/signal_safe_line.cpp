// SPDX-License-Identifier: Apache-2.0
#include "signal_safe_line.h"

#include <chrono>
#include <ctime>

#include <unistd.h>

namespace kvx::svc {

void SignalSafeLine::put(char c) noexcept {
    // Only kCapacity - 1 = 511 characters are stored and further ones are dropped, so index 511
    // stays free for endLine.
    if (m_size < kCapacity - 1) { // keep room for the line feed
        m_buffer[m_size++] = c;
    }
}

SignalSafeLine& SignalSafeLine::text(std::string_view text) noexcept {
    for (const char c : text) {
        put(c);
    }
    return *this;
}

// Collects digits lowest first, pads with zeros up to minimumWidth, then emits them reversed:
// value 7 with width 2 gives "07". Twenty digits cover any 64-bit value.
void SignalSafeLine::digits(unsigned long long value, int minimumWidth) noexcept {
    char reversed[24];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count < minimumWidth) {
        reversed[count++] = '0';
    }
    while (count > 0) {
        put(reversed[--count]);
    }
}

SignalSafeLine& SignalSafeLine::hex8(std::uint32_t value) noexcept {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    // Takes nibbles from the highest down and keeps leading zeros: 0x1A gives "0000001A".
    for (int shift = 28; shift >= 0; shift -= 4) {
        put(kDigits[(value >> shift) & 0xF]);
    }
    return *this;
}

SignalSafeLine& SignalSafeLine::decimal(long long value) noexcept {
    if (value < 0) {
        put('-');
        // Negating in unsigned arithmetic also covers the most negative value, whose magnitude no
        // long long can hold.
        digits(0ULL - static_cast<unsigned long long>(value), 1);
    } else {
        digits(static_cast<unsigned long long>(value), 1);
    }
    return *this;
}

SignalSafeLine& SignalSafeLine::pointer(const void* address) noexcept {
    static constexpr char kDigits[] = "0123456789abcdef";
    auto value = reinterpret_cast<std::uintptr_t>(address);
    if (value == 0) {
        return text("(nil)");
    }
    text("0x");
    // One slot per nibble is enough for any address, and no leading zeros are produced, so 0x1000
    // prints as "0x1000".
    char reversed[2 * sizeof value];
    int count = 0;
    for (; value != 0; value >>= 4) {
        reversed[count++] = kDigits[value & 0xF];
    }
    while (count > 0) {
        put(reversed[--count]);
    }
    return *this;
}

SignalSafeLine& SignalSafeLine::utcStamp() noexcept {
    // clock_gettime is async-signal-safe; gmtime_r and strftime are not, so the calendar is
    // worked out from the day count.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    using namespace std::chrono;
    // The seconds are split into a whole day, which becomes the calendar date, and the time of day
    // left over.
    const auto day = floor<days>(sys_seconds{seconds{now.tv_sec}});
    const year_month_day date{day};
    const hh_mm_ss time{sys_seconds{seconds{now.tv_sec}} - day};
    digits(static_cast<unsigned long long>(static_cast<int>(date.year())), 4);
    put('-');
    digits(static_cast<unsigned>(date.month()), 2);
    put('-');
    digits(static_cast<unsigned>(date.day()), 2);
    put(' ');
    digits(static_cast<unsigned long long>(time.hours().count()), 2);
    put(':');
    digits(static_cast<unsigned long long>(time.minutes().count()), 2);
    put(':');
    digits(static_cast<unsigned long long>(time.seconds().count()), 2);
    put('.');
    // Nanoseconds are cut to microseconds and padded to six digits.
    digits(static_cast<unsigned long long>(now.tv_nsec / 1000), 6);
    return *this;
}

SignalSafeLine& SignalSafeLine::endLine() noexcept {
    // Fits because put never fills the last slot, so the line feed lands even after truncated
    // text.
    m_buffer[m_size++] = '\n';
    return *this;
}

} // namespace kvx::svc
