// SPDX-License-Identifier: Apache-2.0
#include <algorithm>
#include <chrono>
#include <ctime>

#include <openssl/objects.h>

#include "detail.h"

namespace kvx::certstore {
namespace {

using namespace std::chrono;

// File times count 100-nanosecond ticks from 1601-01-01 and reach into the year 30827.
constexpr sys_days kFileTimeEpoch = year{1601} / January / 1;
// The first day past the last representable year; the latest moment allowed is one second before
// it.
constexpr sys_days kAfterLastFileTimeYear = year{30828} / January / 1;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// File time of a moment; moments before 1601 give 0, the earliest file time.
std::uint64_t fileTimeOf(sys_days day, seconds timeOfDay, int milliseconds) {
    if (day < kFileTimeEpoch)
        return 0;
    const auto sinceEpoch = duration_cast<seconds>(day - kFileTimeEpoch) + timeOfDay;
    // One millisecond is 10,000 ticks of 100 ns. For example, 1601-01-02 00:00:01.500 gives (86400
    // + 1) * 10^7 + 500 * 10,000.
    return static_cast<std::uint64_t>(sinceEpoch.count()) * kTicksPerSecond +
           static_cast<std::uint64_t>(milliseconds) * 10'000;
}

// Fills the calendar fields as given, then derives the weekday and the file time from the same
// date.
UtcTime fromFields(int yearNumber, int monthNumber, int dayNumber, int hour, int minute, int second,
                   int milliseconds) {
    UtcTime t;
    t.year = yearNumber, t.month = monthNumber, t.day = dayNumber;
    t.hour = hour, t.minute = minute, t.second = second, t.milliseconds = milliseconds;
    const sys_days date = year{yearNumber} / month{static_cast<unsigned>(monthNumber)} /
                          day{static_cast<unsigned>(dayNumber)};
    t.dayOfWeek = static_cast<int>(weekday{date}.c_encoding()); // Sunday is 0
    t.fileTime = fileTimeOf(date, hours{hour} + minutes{minute} + seconds{second}, milliseconds);
    return t;
}

UtcTime fromUnix(std::int64_t secondsSince1970, int milliseconds) {
    // Keep within the years file times can express: 1601 to 30827.
    const sys_seconds lowest = kFileTimeEpoch;
    const sys_seconds highest = sys_seconds{kAfterLastFileTimeYear} - seconds{1};
    sys_seconds moment{seconds{secondsSince1970}};
    // Moments outside the range are clamped, with milliseconds set to 0 at the low end and 999 at
    // the high end, so the result is the earliest or latest expressible moment. A huge input gives
    // 30827-12-31 23:59:59.999.
    if (moment < lowest || moment > highest) {
        moment = std::clamp(moment, lowest, highest);
        milliseconds = moment == lowest ? 0 : 999;
    }
    // Flooring keeps moments before 1970 on the correct day: -1 becomes 1969-12-31 23:59:59, not a
    // truncation toward zero.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const hh_mm_ss time{moment - day};
    return fromFields(static_cast<int>(date.year()), static_cast<int>(unsigned{date.month()}),
                      static_cast<int>(unsigned{date.day()}),
                      static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()), milliseconds);
}

} // namespace

UtcTime utcTimeFromUnix(std::int64_t secondsSince1970) {
    return fromUnix(secondsSince1970, 0);
}

UtcTime utcNow() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // The nanoseconds are truncated to whole milliseconds, from 0 to 999.
    return fromUnix(now.tv_sec, static_cast<int>(now.tv_nsec / 1'000'000));
}

namespace detail {

std::optional<UtcTime> utcTimeFromAsn1(const ASN1_TIME* time) {
    std::tm tm{};
    // A null time or one OpenSSL cannot convert gives nullopt.
    if (!time || ASN1_TIME_to_tm(time, &tm) != 1)
        return std::nullopt;
    // Fractions of a second of a GeneralizedTime ("...SS.fffZ") give the milliseconds.
    int milliseconds = 0;
    if (ASN1_STRING_type(time) == V_ASN1_GENERALIZEDTIME) {
        const auto* data = reinterpret_cast<const char*>(ASN1_STRING_get0_data(time));
        const int length = ASN1_STRING_length(time);
        // "YYYYMMDDHHMMSS" fills indices 0 to 13, so a fraction's dot sits at index 14. Digits
        // after it weigh 100, 10 and 1, and then `scale` is 0, so further digits add nothing. For
        // example, ".1234Z" gives 123.
        if (length > 15 && data[14] == '.') {
            int scale = 100;
            for (int i = 15; i < length && data[i] >= '0' && data[i] <= '9'; ++i, scale /= 10)
                milliseconds += (data[i] - '0') * scale;
        }
    }
    return fromFields(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                      tm.tm_sec, milliseconds);
}

// Returns the dotted numeric form, since the final argument 1 asks for no names. OBJ_obj2txt
// reports the full length even when the output is cut short, so a result of 80 or more is retried
// in a buffer of length + 1, and the terminator is then trimmed. A negative length gives an empty
// string.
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
