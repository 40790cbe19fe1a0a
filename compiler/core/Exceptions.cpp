#include "compiler/core/Exceptions.h"

#include "compiler/core/CCompileEngine.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"

namespace compiler {

CAtlFileException::CAtlFileException(int cause, int osError, std::string fileName)
    : CAtlException("file error " + std::to_string(cause) + " (SysErr " + std::to_string(osError) +
                    "): " + fileName),
      cause_(cause),
      osError_(osError),
      fileName_(std::move(fileName)) {}

std::string CAtlFileException::causeText(const Messages& messages) const {
  return messages.text(msg::kFileCauseBase + cause_);
}

std::string CAtlFileException::nameText(const Messages& messages) const {
  return fileName_.empty() ? messages.text(msg::kNoFileName) : fileName_;
}

CAtlNotSupportedException::CAtlNotSupportedException(const Messages& messages)
    : CAtlException(messages.text(msg::kNotSupported)) {}

void throwPlain(const Messages& messages, int number) {
  throw CCompilerException(messages.plainForm(number));
}

void throwFatalRule(const Messages& messages, int number, std::string_view rulePosition) {
  CCompilerException e(messages.fatalRuleForm(number, rulePosition), true);
  // The client sees the defect after two empty lines, before the result.
  if (CCompileEngine* engine = CCompileEngine::current()) {
    engine->insertText("\r\n");
    engine->insertText("\r\n");
    engine->insertText(e.description());
  }
  throw e;
}

}  // namespace compiler
