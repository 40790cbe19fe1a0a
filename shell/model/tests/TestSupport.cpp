/*
 * Provides the file fixtures of the model tests: a temporary folder that removes itself, exact
 * byte and CR LF writers, a reader, a tree copy and a timestamp setter. Writers create missing
 * parent folders, so a test can name a nested path directly.
 */
#include "shell/model/tests/TestSupport.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <utime.h>

#include "platform/profile/Profile.h"

namespace shell::model::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "shellmodel-XXXXXX").string();
  // mkdtemp replaces the X characters in place, hence the writable string, and creates the folder
  // under that unique name.
  char* made = ::mkdtemp(tmpl.data());
  if (made == nullptr) throw std::runtime_error("mkdtemp failed");
  m_path = made;
}

TempDir::~TempDir() {
  // Give write permission back first, so read-only fixtures go too.
  std::error_code ec;
  // Each folder gets its permissions before the iterator steps into it. Errors go to ec, since a
  // destructor must not throw.
  for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    ::chmod(it->path().c_str(), it->is_directory() ? 0755 : 0644);
  std::filesystem::remove_all(m_path, ec);
  platform::profile::clearCache();
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

void writeCrLf(const std::string& path, const std::string& text) {
  std::string bytes;
  for (char c : text) {
    // "a\nb" is stored as "a\r\nb"; text that already has CR LF would get a second CR.
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  writeBytes(path, bytes);
}

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void copyTree(const std::string& from, const std::string& to) {
  std::filesystem::create_directories(to);
  std::filesystem::copy(
      from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

std::string progdataDir() { return std::string(SUITE_SOURCE_DIR) + "/progdata"; }

void setModified(const std::string& path, int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // A negative value lets mktime decide whether daylight saving time applies on that date.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  utimbuf times{t, t};
  ::utime(path.c_str(), &times);
}

}  // namespace shell::model::test
