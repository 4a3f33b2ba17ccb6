// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <ctime>

#include <openssl/objects.h>

#include "detail.h"

namespace kvx::certstore {
namespace {

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar.
constexpr std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kDays1601 = daysFromCivil(1601, 1, 1);
constexpr std::int64_t kDays30828 = daysFromCivil(30828, 1, 1);
constexpr std::int64_t kTicksPerSecond = 10'000'000;

int dayOfWeek(std::int64_t daysSince1970) {
    // 1970-01-01 was a Thursday (4); Sunday is 0.
    return static_cast<int>(((daysSince1970 % 7) + 7 + 4) % 7);
}

// File time of a moment; moments before 1601 give 0, the earliest file time.
std::uint64_t fileTimeOf(std::int64_t days, std::int64_t secondOfDay, int milliseconds) {
    if (days < kDays1601)
        return 0;
    const auto seconds = static_cast<std::uint64_t>(days - kDays1601) * 86400 +
                         static_cast<std::uint64_t>(secondOfDay);
    return seconds * kTicksPerSecond + static_cast<std::uint64_t>(milliseconds) * 10'000;
}

UtcTime fromFields(int year, int month, int day, int hour, int minute, int second,
                   int milliseconds) {
    UtcTime t;
    t.year = year, t.month = month, t.day = day;
    t.hour = hour, t.minute = minute, t.second = second, t.milliseconds = milliseconds;
    const auto days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    t.dayOfWeek = dayOfWeek(days);
    t.fileTime = fileTimeOf(days, hour * 3600 + minute * 60 + second, milliseconds);
    return t;
}

UtcTime fromUnix(std::int64_t seconds, int milliseconds) {
    // Keep within the years file times can express: 1601 to 30827.
    const std::int64_t lowest = kDays1601 * 86400;
    const std::int64_t highest = kDays30828 * 86400 - 1;
    if (seconds < lowest || seconds > highest) {
        seconds = std::clamp(seconds, lowest, highest);
        milliseconds = seconds == lowest ? 0 : 999;
    }
    std::int64_t days = seconds / 86400;
    std::int64_t secondOfDay = seconds % 86400;
    if (secondOfDay < 0) {
        secondOfDay += 86400;
        --days;
    }
    // Civil date from days since 1970.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2);
    return fromFields(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d),
                      static_cast<int>(secondOfDay / 3600), static_cast<int>(secondOfDay / 60 % 60),
                      static_cast<int>(secondOfDay % 60), milliseconds);
}

} // namespace

UtcTime utcTimeFromUnix(std::int64_t secondsSince1970) {
    return fromUnix(secondsSince1970, 0);
}

UtcTime utcNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return fromUnix(now.tv_sec, static_cast<int>(now.tv_nsec / 1'000'000));
}

namespace detail {

std::optional<UtcTime> utcTimeFromAsn1(const ASN1_TIME* time) {
    std::tm tm{};
    if (!time || ASN1_TIME_to_tm(time, &tm) != 1)
        return std::nullopt;
    // Fractions of a second of a GeneralizedTime ("...SS.fffZ") give the milliseconds.
    int milliseconds = 0;
    if (ASN1_STRING_type(time) == V_ASN1_GENERALIZEDTIME) {
        const auto* data = reinterpret_cast<const char*>(ASN1_STRING_get0_data(time));
        const int length = ASN1_STRING_length(time);
        if (length > 15 && data[14] == '.') {
            int scale = 100;
            for (int i = 15; i < length && data[i] >= '0' && data[i] <= '9'; ++i, scale /= 10)
                milliseconds += (data[i] - '0') * scale;
        }
    }
    return fromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec, milliseconds);
}

std::string oidText(const ASN1_OBJECT* object) {
    char small[80];
    const int length = OBJ_obj2txt(small, sizeof small, object, 1);
    if (length < 0)
        return {};
    if (static_cast<std::size_t>(length) < sizeof small)
        return std::string(small, static_cast<std::size_t>(length));
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    OBJ_obj2txt(text.data(), static_cast<int>(text.size()), object, 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace detail
} // namespace kvx::certstore
