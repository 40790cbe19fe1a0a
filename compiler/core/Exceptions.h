#pragma once
// The compiler's exceptions. Every failure inside a compile or a table build
// ends in one of these; the compile engine turns them into its result text.

#include <exception>
#include <string>

namespace compiler {

class Messages;

class CAtlException : public std::exception {
 public:
  explicit CAtlException(std::string text) : text_(std::move(text)) {}
  const char* what() const noexcept override { return text_.c_str(); }
  const std::string& description() const { return text_; }

 private:
  std::string text_;
};

// A file operation failed. The cause (0..14) comes from the operating
// system's error; the description is its text, message 230 + cause.
class CAtlFileException : public CAtlException {
 public:
  CAtlFileException(int cause, int osError, std::string fileName);

  int cause() const { return cause_; }
  int osError() const { return osError_; }
  const std::string& fileName() const { return fileName_; }

  std::string causeText(const Messages& messages) const;
  // The file name, or message 216 when the exception was made without one.
  std::string nameText(const Messages& messages) const;

 private:
  int cause_;
  int osError_;
  std::string fileName_;
};

class CCompilerException : public CAtlException {
 public:
  explicit CCompilerException(std::string text, bool fatalRule = false)
      : CAtlException(std::move(text)), fatalRule_(fatalRule) {}
  // A defect of the syntax table's rules: the engine sends its text to the
  // client after two empty lines before reporting the result.
  bool isFatalRule() const { return fatalRule_; }

 private:
  bool fatalRule_;
};

class CAtlNotSupportedException : public CAtlException {
 public:
  explicit CAtlNotSupportedException(const Messages& messages);
};

// Raising compiler exceptions in the forms the module uses.
[[noreturn]] void throwPlain(const Messages& messages, int number);
[[noreturn]] void throwFatalRule(const Messages& messages, int number, std::string_view rulePosition);

}  // namespace compiler
