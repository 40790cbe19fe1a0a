/*
 * Lays a C stdio stream over the handle that CBinFile opens and turns stdio failures into file
 * exceptions. Open lets CBinFile open the file first and then wraps the handle with fdopen; from
 * there the stream owns the handle, and Close or Abort gives up both together. Reading, writing
 * and seeking work on the stream and so need a successful Open before them.
 */
#include "compiler/core/CTextFile.h"

#include "compiler/core/Exceptions.h"
#include "compiler/core/FileCause.h"

#include <cerrno>

namespace compiler {
namespace {

// The stream mode of the open flags; "b" always, since CR LF is handled here.
const char* streamMode(unsigned flags) {
  const unsigned access = flags & open::kAccessMask;
  // The create flag is tested first and so outranks the access bits. fdopen does not truncate, not
  // even with "wb".
  if (flags & open::kCreate) return (flags & open::kKeepExisting) ? "ab" : "wb";
  if (access == open::kWrite) return "ab";
  if (access == open::kReadWrite) return "r+b";
  return "rb";
}

}  // namespace

CTextFile::CTextFile(std::string_view name, unsigned flags) {
  CAtlFileException error(0, 0, "");
  if (!Open(name, flags, &error)) throw error;
}

// Abort and not Close, because Close can throw and an exception leaving a destructor ends the
// process.
CTextFile::~CTextFile() { Abort(); }

bool CTextFile::Open(std::string_view name, unsigned flags, CAtlFileException* error) {
  Abort();
  if (!CBinFile::Open(name, flags, error)) return false;
  stream_ = ::fdopen(handle_, streamMode(flags));
  if (!stream_) {
    // Saved at once, since the cleanup in Abort may change errno.
    const int err = errno;
    CBinFile::Abort();
    if (error) *error = CAtlFileException(cause::kGeneric, err, givenName());
    return false;
  }
  closeOnDelete_ = false;  // the stream owns the handle now
  // A file opened for more than reading starts at its end; "r+b" alone would start at offset 0.
  if ((flags & open::kAccessMask) != open::kRead) std::fseek(stream_, 0, SEEK_END);
  return true;
}

std::size_t CTextFile::ReadBlock(void* buffer, std::size_t n) {
  const std::size_t got = std::fread(buffer, 1, n, stream_);
  // A short count is also normal at the end of the file, so only the stream's error flag decides.
  if (std::ferror(stream_)) throwCause(cause::kGeneric);
  return got;
}

void CTextFile::WriteBlock(const void* buffer, std::size_t n) {
  if (std::fwrite(buffer, 1, n, stream_) != n) throwCause(cause::kGeneric);
}

void CTextFile::WriteText(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) throwCause(cause::kDiskFull);
}

std::optional<std::string> CTextFile::ReadLine(std::size_t maxChars) {
  std::string line;
  // One character of maxChars is kept back, as with fgets: 5 reads at most 4 bytes, and 0 or 1
  // reads none and gives nullopt. The rest of a longer line comes with the next call.
  while (line.size() + 1 < maxChars) {
    const int c = std::fgetc(stream_);
    if (c == EOF) break;
    line.push_back(static_cast<char>(c));
    if (c == '\n') break;
  }
  if (std::ferror(stream_)) throwCause(cause::kGeneric);
  if (line.empty()) return std::nullopt;
  const bool text = (flags() & open::kText) && !(flags() & open::kBinary);
  // Only the CR goes: "AB\r\n" has size 4, index 2 is erased and "AB\n" remains. A CR cut off from
  // its LF by the limit stays.
  if (text && line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n') {
    line.erase(line.size() - 2, 1);
  }
  return line;
}

void CTextFile::Seek(long offset, int origin) {
  if (std::fseek(stream_, offset, origin) != 0) throwCause(cause::kBadSeek);
}

long CTextFile::Position() {
  const long p = std::ftell(stream_);
  if (p < 0) throwCause(cause::kInvalidFile);
  return p;
}

void CTextFile::Flush() {
  if (std::fflush(stream_) != 0) throwCause(cause::kDiskFull);
}

void CTextFile::Close() {
  if (!stream_) return;
  // The members are cleared before fclose, so a throw below leaves the object closed and the
  // destructor does not close the stream twice. Buffered bytes may be written only by fclose,
  // hence the disk full cause.
  std::FILE* s = stream_;
  stream_ = nullptr;
  handle_ = -1;
  if (std::fclose(s) != 0) throwCause(cause::kDiskFull);
}

void CTextFile::Abort() {
  if (!stream_) {
    CBinFile::Abort();
    return;
  }
  std::fclose(stream_);
  stream_ = nullptr;
  handle_ = -1;
}

}  // namespace compiler
