#pragma once
// The source text of one module: one buffer holding every line followed by a
// NUL, and a line table of (line number in the file, offset in the buffer).
// Steps that remove lines remove table entries; the others keep the numbers
// they were read with, so messages refer to the file's numbering.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace compiler {

class CErrorList;
class Messages;
struct COptionSet;

class CSourceText {
 public:
  struct Line {
    int number;
    std::size_t offset;
  };

  explicit CSourceText(const Messages& messages) : messages_(messages) {}

  // Reads the module's file in text mode.
  void Read(std::string_view path);
  // Takes file bytes as read (CR LF already made LF).
  void SetText(std::string_view bytes);
  void Clear();

  std::size_t count() const { return lines_.size(); }
  const char* line(std::size_t k) const { return buffer_.data() + lines_[k].offset; }
  char* mutableLine(std::size_t k) { return buffer_.data() + lines_[k].offset; }
  int lineNumber(std::size_t k) const { return lines_[k].number; }
  std::size_t lineOffset(std::size_t k) const { return lines_[k].offset; }
  const std::string& buffer() const { return buffer_; }

  // Preprocessing steps.
  void ncMod();
  void ncUpper();
  void ncComdel(std::string_view lineMarker, std::string_view inlineMarker);
  void ncDellzeile();
  void kvxDelVerein(CErrorList& errors, COptionSet& options);
  void preDef(std::string_view keyword, CErrorList& errors, COptionSet& options);

 private:
  struct Define {
    std::string name;
    std::string value;
  };
  bool checkDefine(std::size_t k, std::string_view keyword, Define& define, CErrorList& errors,
                   COptionSet& options) const;
  void expandDefines(std::size_t k, const std::vector<Define>& defines);
  bool replaceName(std::string& text, const Define& d) const;
  void growFor(std::size_t extra);
  void indexLines();

  const Messages& messages_;
  std::string buffer_;
  std::vector<Line> lines_;
  // The next file's bytes, read beside the text so that a failed read
  // leaves the text as it was; it keeps its memory from read to read.
  std::string incoming_;
};

// The name of the preprocessing step with this index, nullptr outside the
// list; the index of a name, -1 when unknown.
const char* preprocessingStepName(int index);
int preprocessingStepIndex(std::string_view name);

}  // namespace compiler
