/*
 * Converts between packed DOS date-times, read in local time, and EntryTime seconds, and from
 * Windows FILETIME values. DOS times carry 2-second resolution and years 1980 to 2107.
 */
#include "dos_time.h"

#include <ctime>

#include "os.h"

namespace unrar {

EntryTime dosTimeToEntryTime(std::uint32_t dos) {
    std::tm tm{};
    // Bits 0-4 hold seconds divided by 2.
    tm.tm_sec = static_cast<int>((dos & 0x1F) * 2);
    tm.tm_min = static_cast<int>((dos >> 5) & 0x3F);
    tm.tm_hour = static_cast<int>((dos >> 11) & 0x1F);
    tm.tm_mday = static_cast<int>((dos >> 16) & 0x1F);
    // DOS months run 1-12, while tm_mon runs 0-11.
    tm.tm_mon = static_cast<int>(((dos >> 21) & 0x0F)) - 1;
    // The DOS year counts from 1980, so a field of 44 gives tm_year 124, which is 2024.
    tm.tm_year = static_cast<int>((dos >> 25) & 0x7F) + 80;
    // A value of -1 lets mktime decide whether daylight saving applies.
    tm.tm_isdst = -1;
    EntryTime t;
    std::time_t s = std::mktime(&tm);
    // When mktime fails, the time is returned as absent.
    if (s == static_cast<std::time_t>(-1)) return t;
    t.present = true;
    t.seconds = s;
    return t;
}

std::uint32_t entryTimeToDosTime(const EntryTime& t) {
    if (!t.present) return 0;
    std::tm tm{};
    if (!os::localTime(t.seconds, tm)) return 0;
    int year = tm.tm_year - 80;
    // Times before 1980 become the earliest DOS date rather than wrapping.
    if (year < 0) return (1u << 21) | (1u << 16);  // 1980-01-01
    // Later years are held at 127, which is 2107.
    if (year > 127) year = 127;
    return (static_cast<std::uint32_t>(year) << 25) | (static_cast<std::uint32_t>(tm.tm_mon + 1) << 21) |
           (static_cast<std::uint32_t>(tm.tm_mday) << 16) | (static_cast<std::uint32_t>(tm.tm_hour) << 11) |
           (static_cast<std::uint32_t>(tm.tm_min) << 5) | static_cast<std::uint32_t>(tm.tm_sec / 2);
}

EntryTime fileTimeToEntryTime(std::uint64_t fileTime) {
    // 100 ns steps since 1601-01-01.
    constexpr std::int64_t kEpochDelta = 11644473600LL;
    EntryTime t;
    t.present = true;
    // 11644473600 is the number of seconds from 1601-01-01 to 1970-01-01. Each 10,000,000 steps
    // make one second, and the remainder times 100 gives nanoseconds.
    t.seconds = static_cast<std::int64_t>(fileTime / 10000000) - kEpochDelta;
    t.nanoseconds = static_cast<std::uint32_t>(fileTime % 10000000) * 100;
    return t;
}

}  // namespace unrar
