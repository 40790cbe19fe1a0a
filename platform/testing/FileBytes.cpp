/*
 * Reads and writes whole files as raw bytes, without newline translation, and copies folder trees;
 * writeCrLf() prepares its bytes and leaves the file work to writeBytes().
 */
#include "platform/testing/FileBytes.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace suite::testing {

namespace fs = std::filesystem;

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has no folder to create.
  if (!parent.empty()) fs::create_directories(parent);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Flushing here brings out an error that the destructor would swallow.
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

void writeCrLf(const std::string& path, const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    // Text is expected with bare "\n"; a "\r\n" would become "\r\r\n".
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  writeBytes(path, bytes);
}

void copyTree(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
}

}  // namespace suite::testing
