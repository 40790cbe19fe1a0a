#pragma once
// INI files with the classic private-profile semantics: sections and keys
// matched without regard to letter case, first match wins, values trimmed,
// the caller's buffer size cuts the value, bytes kept as they are, CR LF
// written (LF, CR LF or a CR alone read as a line end), every write atomic.
// Section and key names passed in are compared without blanks at their ends.
// Every write holds the file's advisory lock for its whole read-change-write
// and re-reads the file under it, so programs writing one file at once lose
// no update. Parsed files are cached and re-read when they change on disk.
// No Qt.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::profile {

using Entry = std::pair<std::string, std::string>;  // key, value
class ProfileDocument;

// The file is found as platform::fs::findExisting finds it ('\\' separators,
// any letter case); a missing file reads as an empty one.

// GetPrivateProfileString: the value (a pair of quotes around it dropped), or
// def without trailing blanks when the key is missing; cut to bufSize - 1
// bytes as a buffer of bufSize bytes would hold it.
std::string getString(std::string_view file, std::string_view section, std::string_view key,
                      std::string_view def, std::size_t bufSize = 256);
// GetPrivateProfileInt: leading decimal digits with sign; def when the key is
// missing or empty.
int getInt(std::string_view file, std::string_view section, std::string_view key, int def);

std::vector<std::string> sectionNames(std::string_view file);
std::vector<std::string> keys(std::string_view file, std::string_view section);
// The section's lines as key/value pairs in file order (lines without '='
// come as key with an empty value).
std::vector<Entry> section(std::string_view file, std::string_view section);
bool hasSection(std::string_view file, std::string_view section);

// Writes return 0 or a platform::fs::WinError; a failure leaves the file whole.
// A key that exists is replaced in place; a new key goes to the end of its
// section, a new section to the end of the file. A file that exists but
// cannot be read is not overwritten. Deleting what is not there leaves the
// file alone; deleteSection removes every section of that name.
int writeString(std::string_view file, std::string_view section, std::string_view key,
                std::string_view value);
int deleteKey(std::string_view file, std::string_view section, std::string_view key);
int deleteSection(std::string_view file, std::string_view section);
// Replaces the whole content of a section (creating it when missing).
int writeSection(std::string_view file, std::string_view section, const std::vector<Entry>& entries);
// Many changes in one locked read-change-write: change runs on the file as
// it is under the lock and returns whether to save. An existing file that
// cannot be read is not overwritten (its WinError is returned).
int update(std::string_view file, const std::function<bool(ProfileDocument&)>& change);

// Forgets cached parses (tests, or after a file was replaced behind our back
// within the file system's time resolution).
void clearCache();

}  // namespace platform::profile
