#include "compiler/core/Exceptions.h"

#include "compiler/core/CCompileEngine.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"

namespace compiler {

namespace {

// The cause's language text (230 + cause) from the messages of the compile
// or table build running on this thread; "$<n>" outside one.
std::string causeTextOfThread(int cause) {
  const CCompileEngine* engine = CCompileEngine::current();
  return engine ? engine->messages().text(msg::kFileCauseBase + cause)
                : Messages().text(msg::kFileCauseBase + cause);
}

}  // namespace

CAtlFileException::CAtlFileException(int cause, int osError, std::string fileName)
    : CAtlException(causeTextOfThread(cause)),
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
