/*
 * Locates the program data in the source tree and stamps files with a chosen local time.
 */
#include "project/model/tests/TestSupport.h"

#include <ctime>
#include <utime.h>

namespace project::model::test {

std::string progdataDir() { return std::string(SUITE_SOURCE_DIR) + "/progdata"; }

void setModified(const std::string& path, int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Lets mktime decide on daylight saving; a fixed 0 could shift summer times by an hour.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  utimbuf times{t, t};
  ::utime(path.c_str(), &times);
}

}  // namespace project::model::test
