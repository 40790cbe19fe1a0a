/*
 * Writes one output text to a file in a single call and turns file exceptions into a false result,
 * deleting what was written so far. A simulated full disk takes the same exception path as a real
 * error. The name ending that triggers it is shared by all calls and guarded by a mutex.
 */
#include "compiler/core/OutputWriter.h"

#include "compiler/core/CTextFile.h"
#include "compiler/core/PathHelpers.h"
#include "compiler/core/FileCause.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

#include <sys/stat.h>

#include <mutex>

namespace compiler::output {
namespace {

std::mutex gFaultLock;
std::string gDiskFullNameEnd;

bool diskFullFor(std::string_view path) {
  std::lock_guard lock(gFaultLock);
  if (gDiskFullNameEnd.empty() || path.size() < gDiskFullNameEnd.size()) return false;
  return platform::text::equalsNoCase(path.substr(path.size() - gDiskFullNameEnd.size()), gDiskFullNameEnd);
}

}  // namespace

void injectDiskFull(std::string nameEnd) {
  std::lock_guard lock(gFaultLock);
  gDiskFullNameEnd = std::move(nameEnd);
}

bool write(const std::string& path, unsigned flags, std::string_view text) {
  CTextFile file;
  try {
    if (!file.Open(path, flags)) return false;
    if (diskFullFor(path)) {
      file.WriteText(text.substr(0, text.size() / 2));
      throw CAtlFileException(cause::kDiskFull, platform::fs::kDiskFull, path);
    }
    file.WriteText(text);
    // Flushing and closing stay inside the try block, so an exception raised this late also
    // deletes the file.
    file.Flush();
    file.Close();
    return true;
  } catch (const CAtlFileException&) {
    file.Abort();
    remove(path);
    return false;
  }
}

void remove(const std::string& path) {
  struct stat st {};
  // lstat looks at a link itself, not its target; folders are left alone.
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  platform::fs::removeFile(path);
}

}  // namespace compiler::output
