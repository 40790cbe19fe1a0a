#pragma once
// Message texts of the compiler by number. The texts come from a source
// supplied by the host (the language library); a number without a text, or
// no source at all, yields "$<n>".

#include <optional>
#include <string>
#include <string_view>

namespace compiler {

class MessageSource {
 public:
  virtual ~MessageSource() = default;
  virtual std::optional<std::string> lookup(int number) const = 0;
};

class Messages {
 public:
  explicit Messages(const MessageSource* source = nullptr) : source_(source) {}

  void setSource(const MessageSource* source) { source_ = source; }
  // The text of a number, at most 255 bytes.
  std::string text(int number) const;
  // Text 211 ("error") in upper case: the head of most exception texts.
  std::string errorWord() const;

  // "ERROR (n): text"
  std::string plainForm(int number) const;
  // "ERROR (n):  text  Text: <rule excerpt>..." for defects of table rules.
  std::string fatalRuleForm(int number, std::string_view rulePosition) const;

 private:
  const MessageSource* source_;
};

// Upper case of a Windows-1252 text, letter by letter (a-z and the accented
// letters), as the module names and message heads are written.
std::string upperCase(std::string_view s);
std::string lowerCase(std::string_view s);

}  // namespace compiler
