/*
 * Wraps a POSIX file descriptor and reports failures as exceptions that carry a cause, a Windows
 * error number and the name as the caller gave it. Open translates the flags and stores the
 * descriptor, which Read, Write, Length and Flush then use until Close or Abort. readWholeFile
 * runs this whole sequence for one file.
 */
#include "compiler/core/CBinFile.h"

#include "compiler/core/Exceptions.h"
#include "compiler/core/FileCause.h"
#include "compiler/core/PathHelpers.h"
#include "platform/fs/Fs.h"

#include <cstring>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace compiler {
namespace {

// Any access other than write or read-write opens for reading. Creating empties an existing file
// unless kKeepExisting is set.
int posixFlags(unsigned flags) {
  int f = O_CLOEXEC;
  switch (flags & open::kAccessMask) {
    case open::kWrite:
      f |= O_WRONLY;
      break;
    case open::kReadWrite:
      f |= O_RDWR;
      break;
    default:
      f |= O_RDONLY;
      break;
  }
  if (flags & open::kCreate) {
    f |= O_CREAT;
    if (!(flags & open::kKeepExisting)) f |= O_TRUNC;
  }
  return f;
}

}  // namespace

CAtlFileException fileExceptionFromErrno(int err, const std::string& name) {
  int win = platform::fs::winErrorFromErrno(err);
  // Linux says ENOENT for a missing folder too; Windows tells the two apart.
  const std::string folder = path::folderPart(name);
  // For "out/a.txt" without a folder "out" the error becomes kPathNotFound; a name without a
  // folder part keeps its first error.
  if (err == ENOENT && !folder.empty() && !platform::fs::isDirectory(folder))
    win = platform::fs::kPathNotFound;
  return CAtlFileException(cause::fromWinError(win), win, name);
}

CBinFile::CBinFile(std::string_view name, unsigned flags) {
  CAtlFileException error(0, 0, "");
  if (!Open(name, flags, &error)) throw error;
}

CBinFile::~CBinFile() {
  // A failed close is ignored here, as a destructor must not throw; call Close to learn of it.
  if (handle_ >= 0 && closeOnDelete_) ::close(handle_);
}

bool CBinFile::Open(std::string_view name, unsigned flags, CAtlFileException* error) {
  // A file still open from an earlier call is dropped first, without reporting errors.
  Abort();
  givenName_ = std::string(name);
  flags_ = flags;
  const std::string path = path::resolveForAccess(name);
  const int fd = ::open(path.c_str(), posixFlags(flags), 0666);
  if (fd < 0) {
    if (error) *error = fileExceptionFromErrno(errno, givenName_);
    return false;
  }
  handle_ = fd;
  closeOnDelete_ = true;
  char full[PATH_MAX];
  fullPath_ = ::realpath(path.c_str(), full) ? std::string(full) : givenName_;
  return true;
}

std::size_t CBinFile::Read(void* buffer, std::size_t n) {
  auto* p = static_cast<char*>(buffer);
  std::size_t done = 0;
  // One read may deliver less than asked, so it repeats until n bytes or the end of the file; a
  // smaller result therefore means the end was reached.
  while (done < n) {
    const ssize_t r = ::read(handle_, p + done, n - done);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) throwFromErrno(errno);
    if (r == 0) break;
    done += static_cast<std::size_t>(r);
  }
  return done;
}

void CBinFile::Write(const void* buffer, std::size_t n) {
  const auto* p = static_cast<const char*>(buffer);
  std::size_t done = 0;
  while (done < n) {
    const ssize_t w = ::write(handle_, p + done, n - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) throwFromErrno(errno);
    // Without this a write that takes nothing would repeat forever.
    if (w == 0) throwCause(cause::kDiskFull);
    done += static_cast<std::size_t>(w);
  }
}

std::size_t CBinFile::Length() const {
  struct stat st {};
  if (::fstat(handle_, &st) != 0) throwFromErrno(errno);
  return static_cast<std::size_t>(st.st_size);
}

void CBinFile::Flush() {
  // EINVAL means the descriptor can't be synchronised, as with a pipe, and is no failure.
  if (handle_ >= 0 && (flags_ & open::kAccessMask) != open::kRead && ::fsync(handle_) != 0 && errno != EINVAL)
    throwFromErrno(errno);
}

void CBinFile::Close() {
  if (handle_ < 0) return;
  const int fd = handle_;
  // Cleared before closing, so that after a failure the destructor doesn't close a number that may
  // already belong to another file.
  handle_ = -1;
  if (::close(fd) != 0) throwFromErrno(errno);
}

void CBinFile::Abort() {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
}

void CBinFile::throwFromErrno(int err) const { throw fileExceptionFromErrno(err, givenName_); }

void CBinFile::throwCause(int c) const { throw CAtlFileException(c, 0, givenName_); }

// Moves the text between CR LF pairs down piece by piece (memchr finds
// each CR), rather than byte by byte: sources are read twice per compile.
void stripCarriageReturns(std::string& bytes) {
  char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t out = 0;
  std::size_t from = 0;
  // "a\r\nb\rc" moves as "a", "\nb\r" and "c", giving "a\nb\rc": the LF of a pair starts the next
  // piece.
  while (from < size) {
    const void* cr = std::memchr(data + from, '\r', size - from);
    std::size_t end = cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - data) : size;
    const bool pair = end + 1 < size && data[end + 1] == '\n';
    if (cr && !pair) ++end;  // a lone CR stays
    if (out != from) std::memmove(data + out, data + from, end - from);
    out += end - from;
    from = pair ? end + 1 : end;
  }
  bytes.resize(out);
}

std::string readWholeFile(std::string_view name, unsigned flags) {
  CBinFile file(name, flags);
  std::string bytes(file.Length(), '\0');
  // Cuts the string to what was read, should the file have shrunk since its length was taken.
  bytes.resize(file.Read(bytes.data(), bytes.size()));
  file.Close();
  // Binary wins when both flags are set; with neither, the bytes stay unchanged.
  if (!(flags & open::kBinary) && (flags & open::kText)) stripCarriageReturns(bytes);
  return bytes;
}

}  // namespace compiler
