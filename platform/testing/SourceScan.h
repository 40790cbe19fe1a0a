#pragma once
// Reading the suite's own sources in tests that check shipped data against
// what the code asks for (help keys, text numbers): the files of some
// folders, the arguments of a call by name, and the constants a file
// declares. A plain text scan, not a C++ parser: comments are not told
// apart, and an argument is what stands between the call's commas.

#include <string>
#include <vector>

namespace suite::testing {

struct SourceFile {
  std::string path;  // relative to the source root
  std::string text;
};

// Every .cpp and .h below the folders (relative to root), tests left out.
std::vector<SourceFile> sourceFiles(const std::string& root, const std::vector<std::string>& folders);

// The arguments of every call of `name` ("ShowKindHelp", "CStartHilfe().Show"),
// each trimmed; an argument in braces stays one argument with its braces.
std::vector<std::vector<std::string>> callArguments(const std::string& text, const std::string& name);

// A constant "constexpr <type> kName = <value>;" with the namespaces it
// stands in (outermost first, as "a::b"); value is the text after '=', a
// string literal without its quotes.
struct Constant {
  std::string scope;
  std::string name;
  std::string value;
  bool isString = false;
};
std::vector<Constant> constants(const std::string& text);

// The value of an argument: the text of a string literal, the digits of a
// number, the value of a named constant, after a static_cast; nothing for
// anything else. A qualified name ("XyText::kTrigger") takes the constants
// of that name whose scope ends in the qualifier; an unqualified one, or
// one whose qualifier fits no scope, every constant of that name.
std::vector<std::string> argumentValues(const std::string& argument, const std::vector<Constant>& known);

}  // namespace suite::testing
