/*
 * Reads and writes whole files as raw bytes for the tests; a file that cannot be opened reads as
 * an empty string.
 */
#include "compiler/tests/TestMessages.h"

#include <fstream>
#include <iterator>

namespace compiler::test {

std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace compiler::test
