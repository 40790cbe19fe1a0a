#pragma once
// Stream file over a CBinFile handle. Texts are written as given (the
// outputs carry their own CR LF); in text mode a line read loses the CR of
// its CR LF, as the Windows text mode did.

#include "compiler/core/CBinFile.h"

#include <cstdio>
#include <optional>

namespace compiler {

class CTextFile : public CBinFile {
 public:
  CTextFile() = default;
  CTextFile(std::string_view name, unsigned flags);
  ~CTextFile() override;

  bool Open(std::string_view name, unsigned flags, CAtlFileException* error = nullptr);
  std::size_t ReadBlock(void* buffer, std::size_t n);
  void WriteBlock(const void* buffer, std::size_t n);
  void WriteText(std::string_view text);
  // At most maxChars - 1 characters up to and including the line feed;
  // nothing at the end of the file.
  std::optional<std::string> ReadLine(std::size_t maxChars);
  void Seek(long offset, int origin);
  long Position();
  void Flush() override;
  void Close() override;
  void Abort() override;

 private:
  std::FILE* stream_ = nullptr;
};

}  // namespace compiler
