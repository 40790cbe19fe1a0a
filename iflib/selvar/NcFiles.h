#pragma once
// File access of the NC program transfer: reading pieces of the program
// and archive files, their dates in local time, and the fetch's temporary
// files beside the targets, which replace them only when the transfer is
// complete.

#include <cstdint>
#include <string>

namespace iflib::selvar {

// Local date and time of a file, as the transfer header carries it.
struct NcDate {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Files are found whatever the letter case of their names.
// Size of a file; false when it cannot be opened.
bool ncFileSize(const std::string& path, std::uint64_t& size);
// Its last modification time in local time.
bool ncFileDate(const std::string& path, NcDate& date);
// Up to `count` bytes from `offset`; false when it cannot be opened or read.
bool ncReadAt(const std::string& path, std::uint64_t offset, std::size_t count, std::string& bytes);
// Appends bytes (the file is created when missing).
bool ncAppend(const std::string& path, const std::string& bytes);
// Modification and access time set to `date` (local time).
bool ncSetDate(const std::string& path, const NcDate& date);
bool ncTruncate(const std::string& path, std::uint64_t size);

// Where the fetch collects a file before it replaces the target.
std::string ncPartPath(const std::string& target);
void ncDiscard(const std::string& path);
// Replaces `target` (under the name it has, whatever its letter case) by its
// collected file.
bool ncCommit(const std::string& target);

}  // namespace iflib::selvar
