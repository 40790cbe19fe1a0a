// ostrel-defpro: builds a syntax table file from a syntax definition text,
// as the compiler module does for its clients.
//
//   ostrel-defpro <definition text> [<table file>]
//
// Without a table file the table is written beside the definition text with
// the extension ".pro". Exit code 0 on success, 1 on a build or file error
// (its text on stderr), 2 on wrong arguments. Messages come from the English
// language library of the program folder when it is there.

#include "compiler/core/CSyntaxTableBuilder.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/Messages.h"
#include "compiler/core/PathHelpers.h"

#include "compiler/core/LibraryMessageSource.h"
#include "platform/res/ResourceLibrary.h"

#include <cstdio>
#include <string>

namespace {

int usage() {
  std::fputs("usage: ostrel-defpro <definition text> [<table file>]\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) return usage();
  const std::string definition = argv[1];
  const std::string table = argc == 3 ? argv[2] : compiler::path::replaceExtension(definition, ".pro");
  platform::res::ResourceLibrary english;
  compiler::LibraryMessageSource source(english);
  compiler::Messages messages(english.load("e_vemrak510.dll") ? &source : nullptr);
  compiler::CSyntaxTableBuilder builder(messages);
  try {
    builder.Build(definition, table);
  } catch (const compiler::CAtlFileException& e) {
    std::fprintf(stderr, "%s: %s (SysErr %d)\n", e.nameText(messages).c_str(), e.causeText(messages).c_str(),
                 e.osError());
    return 1;
  } catch (const compiler::CAtlException& e) {
    std::fprintf(stderr, "%s\n", e.description().c_str());
    return 1;
  }
  std::printf("%s\n", table.c_str());
  return 0;
}
