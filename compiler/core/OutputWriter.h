#pragma once
// Writing the compiler's text outputs. A writer that fails deletes the file
// it was writing and reports false; the compile goes on and tells its client.

#include <string>
#include <string_view>

namespace compiler::output {

// Writes text through the stream file class: open::kCreateText overwrites,
// open::kAppendText appends. A file error deletes the file and gives false.
bool write(const std::string& path, unsigned flags, std::string_view text);
// Deletes the file if it is there under exactly this path (an output's path
// carries the spelling its file has).
void remove(const std::string& path);

// Tests: writes to files whose name ends with nameEnd (any letter case) stop
// half-way as on a full disk; an empty text ends that.
void injectDiskFull(std::string nameEnd);

}  // namespace compiler::output
