#pragma once
// Handle-based file of the compiler. Every failure throws a CAtlFileException
// whose cause comes from the system error. Share flags are accepted for the
// callers' sake; Linux has no mandatory share modes, so they do not lock.

#include "compiler/core/Exceptions.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace compiler {

namespace open {
inline constexpr unsigned kRead = 0x0000;
inline constexpr unsigned kWrite = 0x0001;
inline constexpr unsigned kReadWrite = 0x0002;
inline constexpr unsigned kAccessMask = 0x0003;
inline constexpr unsigned kShareExclusive = 0x0010;
inline constexpr unsigned kShareDenyWrite = 0x0020;
inline constexpr unsigned kShareDenyRead = 0x0030;
inline constexpr unsigned kShareDenyNone = 0x0040;
inline constexpr unsigned kNoInherit = 0x0080;
inline constexpr unsigned kCreate = 0x1000;
inline constexpr unsigned kKeepExisting = 0x2000;
inline constexpr unsigned kText = 0x4000;
inline constexpr unsigned kBinary = 0x8000;
// The combinations the module uses.
inline constexpr unsigned kReadExisting = 0x0020;
inline constexpr unsigned kCreateBinary = 0x1011;
inline constexpr unsigned kReadText = 0x4020;
inline constexpr unsigned kCreateText = 0x5011;
inline constexpr unsigned kAppendText = 0x7011;
}  // namespace open

class CBinFile {
 public:
  CBinFile() = default;
  // Opens or throws.
  CBinFile(std::string_view name, unsigned flags);
  virtual ~CBinFile();
  CBinFile(const CBinFile&) = delete;
  CBinFile& operator=(const CBinFile&) = delete;

  // Opens; on failure returns false and fills error (when given).
  bool Open(std::string_view name, unsigned flags, CAtlFileException* error = nullptr);
  std::size_t Read(void* buffer, std::size_t n);
  void Write(const void* buffer, std::size_t n);
  std::size_t Length() const;
  virtual void Flush();
  virtual void Close();
  virtual void Abort();

  bool isOpen() const { return handle_ >= 0; }
  const std::string& fullPath() const { return fullPath_; }
  const std::string& givenName() const { return givenName_; }
  unsigned flags() const { return flags_; }

 protected:
  [[noreturn]] void throwFromErrno(int err) const;
  [[noreturn]] void throwCause(int cause) const;
  int handle_ = -1;
  bool closeOnDelete_ = false;

 private:
  std::string fullPath_;
  std::string givenName_;
  unsigned flags_ = 0;
};

// The file exception for a failed system call on name: errno goes through
// the Windows error code to the cause.
CAtlFileException fileExceptionFromErrno(int err, const std::string& name);

// Reads a whole file into bytes; in text mode CR LF pairs become LF, as the
// Windows text mode did.
std::string readWholeFile(std::string_view name, unsigned flags);
// Strips the CR of every CR LF pair.
void stripCarriageReturns(std::string& bytes);

}  // namespace compiler
