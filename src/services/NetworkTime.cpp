/*
 * Gives the current local time, taken from a replaceable source's HTTP date header when it can be
 * read and from the device clock otherwise. The source is a process-wide pointer that starts at,
 * and falls back to, a built-in offline one.
 */
#include "services/NetworkTime.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace Veldane::Core {

namespace {
OfflineNetworkTime offline;
NetworkTime* current = &offline;

int MonthIndex(const char* name) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(name, kMonths[i]) == 0) return i;
    return -1;
}

bool IsDayName(const char* name) {
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (const char* d : kDays)
        if (std::strcmp(name, d) == 0) return true;
    return false;
}
}  // namespace

NetworkTime& NetworkTime::Current() {
    return *current;
}

// Null selects the offline source, so `current` never is null. No ownership is taken: a source
// must live as long as it is set, and the returned one lets the caller restore it.
NetworkTime* NetworkTime::SetCurrent(NetworkTime* source) {
    NetworkTime* previous = current;
    current = source ? source : &offline;
    return previous;
}

// `local` is written only on success.
bool NetworkTime::ParseHttpDate(const std::string& header, Engine::LocalDateTime& local) {
    char day[4] = {}, month[4] = {}, zone[4] = {};
    int date = 0, year = 0, hour = 0, minute = 0, second = 0, used = 0;
    // %n stores the length read but is not counted in the result, hence 8; comparing it with the
    // header's size refuses trailing text.
    if (std::sscanf(header.c_str(), "%3s, %2d %3s %4d %2d:%2d:%2d %3s%n", day, &date, month, &year, &hour,
                    &minute, &second, zone, &used) != 8)
        return false;
    // The exact form: "Tue, 15 Mar 2022 10:30:00 GMT" (the day name carries its comma).
    if (header.size() != static_cast<size_t>(used) || header.size() < 4 || header[3] != ',') return false;
    day[3] = '\0';
    const int monthIndex = MonthIndex(month);
    if (!IsDayName(day) || monthIndex < 0 || std::strcmp(zone, "GMT") != 0) return false;
    // Second 60 admits a leap second, which timegm carries into the next minute.
    if (date < 1 || date > 31 || hour > 23 || minute > 59 || second > 60 || year < 1970) return false;
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = monthIndex;
    utc.tm_mday = date;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // timegm reads the fields as UTC, where mktime would apply the device's zone; localtime_r then
    // does the one conversion to local time.
    const time_t stamp = timegm(&utc);
    std::tm out{};
    if (stamp == static_cast<time_t>(-1) || !localtime_r(&stamp, &out)) return false;
    local = Engine::LocalDateTime::From(out);
    return true;
}

Engine::LocalDateTime NetworkTime::Now() {
    Engine::LocalDateTime now;
    if (const auto header = Current().FetchDateHeader(); header && ParseHttpDate(*header, now)) return now;
    return Engine::Device::Current().LocalTime();
}

}  // namespace Veldane::Core
