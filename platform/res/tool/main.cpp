// rescomp <script.rc> <output.cpp>: compiles a resource script into the C++
// source of a resource library. Writes nothing when the script has an error.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/res/tool/CodeWriter.h"
#include "platform/res/tool/ScriptParser.h"

namespace {

bool readWhole(const char* path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Through a temporary file, so that an interrupted build leaves no half source.
bool writeWhole(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  return !ec;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rescomp <script.rc> <output.cpp>\n");
    return 2;
  }
  std::string source;
  if (!readWhole(argv[1], source)) {
    std::fprintf(stderr, "%s: cannot read the script\n", argv[1]);
    return 1;
  }
  platform::res::ResourceScript script;
  platform::res::ScriptParser parser;
  if (!parser.parse(source, script)) {
    std::fprintf(stderr, "%s:%d: error: %s\n", argv[1], parser.errorLine(), parser.error().c_str());
    return 1;
  }
  if (!writeWhole(argv[2], platform::res::CodeWriter::write(script, argv[1]))) {
    std::fprintf(stderr, "%s: cannot write the output\n", argv[2]);
    return 1;
  }
  return 0;
}
