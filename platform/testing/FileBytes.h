#pragma once
// Whole-file helpers for tests and benchmarks. Failures throw
// std::runtime_error naming the path, so a test never reads a silent empty
// string for a missing file.

#include <string>

namespace suite::testing {

std::string readBytes(const std::string& path);
// Creates the file's folders; replaces the file.
void writeBytes(const std::string& path, const std::string& bytes);
// Writes text with every "\n" turned into CR LF.
void writeCrLf(const std::string& path, const std::string& text);
// Copies a folder with everything below it; the target's folders are created.
void copyTree(const std::string& from, const std::string& to);

}  // namespace suite::testing
