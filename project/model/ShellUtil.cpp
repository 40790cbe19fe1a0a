/*
 * Packs local times into plain numbers that compare in time order, and collects firmware versions
 * from the version files of installed folders. The file functions share readStamp, so their
 * callers' outputs change only after a successful read. ListFirmwareVersions gathers versions
 * oldest first, and FilterNewerVersions depends on that order when it turns the list round.
 */
#include "project/model/ShellUtil.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/Clock.h"
#include "project/model/DateiHilfe.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace project::model {
namespace {

using platform::text::format;

struct FileStamp {
  int date = 0;
  int time = 0;
  std::string dateText;
  std::string timeText;
};

bool readStamp(const std::string& path, FileStamp& out) {
  const std::optional<long long> seconds = platform::fs::modificationTime(resolvedPath(path));
  LocalTime t;
  if (!seconds || !toLocalTime(*seconds, t)) return false;
  // 5 March 2024 becomes 20240305 and 9:05:07 becomes 90507, so comparing the numbers compares the
  // days or times.
  out.date = t.year * 10000 + t.month * 100 + t.day;
  out.time = t.hour * 10000 + t.minute * 100 + t.second;
  out.dateText = format("%04d-%02d-%02d", t.year, t.month, t.day);
  out.timeText = format("%d:%02d:%02d", t.hour, t.minute, t.second);
  return true;
}

// One "ver*" folder: 1 accepted (version appended), -1 no version key,
// 0 skipped for its PC or Firmware value.
int examineVersionFolder(const std::string& folder, std::vector<std::string>& found) {
  const std::string file = resolvedPath(folder + "/version.txt");
  std::string version = platform::profile::getString(file, "Version", "HauptVers", kLeer, kTextChars + 1);
  if (version == kLeer)
    version = platform::profile::getString(file, "Version", "vers", kLeer, kTextChars + 1);
  if (version == kLeer) return -1;
  const std::string pc = platform::profile::getString(file, "Version", "PC", kLeer);
  // A missing PC key reads as the sentinel, whose length is not 1, so the folder is skipped; a
  // missing Firmware key is accepted below.
  if (pc.size() != 1 || pc[0] < '5' || pc[0] > '9') return 0;
  const std::string firmware = platform::profile::getString(file, "Version", "Firmware", kLeer);
  if (firmware != "1" && firmware != kLeer) return 0;
  found.push_back(version);
  return 1;
}

bool versionBefore(const std::string& a, const std::string& b) {
  return platform::text::compareVersions(a, b) < 0;
}

}  // namespace

int AppendControllerNumber(std::string& text, int index) {
  // The index is zero-based: 0 appends "1", and a negative index leaves the text unchanged.
  if (index + 1 < 1) return -1;
  text += std::to_string(index + 1);
  return 0;
}

double Round3(double value) {
  // 64-bit rounding: the same results as the 32-bit form where that held, and
  // correct beyond +-2147483.647.
  const double scaled = value * 1000.0 + (value >= 0 ? 0.5 : -0.5);
  // The cast below is undefined for NaN, infinities and values beyond long long, so those come
  // back unrounded. Otherwise 1.2346 scales to 1235.1, is cut to 1235 and gives 1.235.
  if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) return value;
  return static_cast<double>(static_cast<long long>(scaled)) * 0.001;
}

int GetDateTimeStamp(int& date, int& time) {
  LocalTime t;
  if (!currentClock().now(t)) return -1;
  date = t.year * 10000 + t.month * 100 + t.day;
  time = t.hour * 10000 + t.minute * 100 + t.second;
  return 0;
}

int GetFileStamp(const std::string& path, int& date, int& time, std::string& dateText,
                 std::string& timeText) {
  FileStamp s;
  if (!readStamp(path, s)) return -1;
  date = s.date;
  time = s.time;
  dateText = s.dateText;
  timeText = s.timeText;
  return 0;
}

int CompareFileStamp(int mode, const std::string& path, const std::string& other) {
  FileStamp a;
  if (!readStamp(path, a)) return -2;
  if (mode == 1) {
    FileStamp b;
    if (!readStamp(other, b)) return -2;
    if (a.date != b.date) return a.date > b.date ? 1 : -1;
    if (a.time != b.time) return a.time > b.time ? 1 : -1;
    return 0;
  }
  // timeText has no leading zero in the hour, so 9:05:07 (7 characters) becomes 09:05:07; without
  // this, 9 o'clock would sort after 10 o'clock as text.
  const std::string own = a.dateText + "/" + (a.timeText.size() == 7 ? "0" : "") + a.timeText;
  const int c = own.compare(other);
  return c == 0 ? 0 : (c > 0 ? 1 : -1);
}

int ListFirmwareVersions(const std::string& typeFolder, std::vector<std::string>& versions) {
  const std::string folder = withSlash(resolvedPath(typeFolder));
  std::vector<std::string> names = platform::fs::list(folder, "ver*.*", false, true);
  // The order matters because the last folder that is not skipped decides the result.
  std::stable_sort(names.begin(), names.end(), platform::text::lessNoCase);
  std::vector<std::string> found;
  int result = 0;
  for (const auto& name : names) {
    const int r = examineVersionFolder(folder + name, found);
    if (r != 0) result = r;
  }
  // With no matching folder the result is still 0 and versions ends up empty.
  if (result < 0) return -1;
  std::stable_sort(found.begin(), found.end(), versionBefore);
  versions = std::move(found);
  return 0;
}

int FilterNewerVersions(const std::string& lowest, std::vector<std::string>& versions) {
  std::vector<std::string> kept;
  // Walking backwards turns the ascending input into newest first; entries equal to lowest are
  // dropped.
  for (auto it = versions.rbegin(); it != versions.rend(); ++it)
    if (!it->empty() && versionBefore(lowest, *it)) kept.push_back(*it);
  versions = std::move(kept);
  return static_cast<int>(versions.size());
}

}  // namespace project::model
