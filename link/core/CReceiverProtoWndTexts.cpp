// Texts for result codes, warnings, status bits and recording states from
// the interface library's text file, with the language library's fallbacks.

#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LibraryTextFile.h"
#include "link/core/LinkConstants.h"
#include "platform/text/Text.h"

namespace ctrllink {

using platform::text::format;

// A path from the textFile_ callback takes precedence. If no callback is set or it returns an
// empty string, the path is derived from the language prefix and the library path. It is worked
// out on every call, so a change of library takes effect at once.
std::string CReceiverProtoWnd::TextFilePath() const {
  if (std::string located = textFile_ ? textFile_() : std::string(); !located.empty()) return located;
  return LibraryTextFile::PathFor(languagePrefix_, libraryPath_);
}

// Returns 1 for an error text, 2 for a warning text and 0 for the fallback. Errors are looked up
// first, so a code listed as both counts as an error.
int CReceiverProtoWnd::FormatError(std::uint32_t code, std::uint32_t value, std::string& text) const {
  const LibraryTextFile file(TextFilePath());
  if (auto error = file.ErrorText(code, value)) {
    text = *error;
    return 1;
  }
  if (auto warning = file.WarningText(code)) {
    text = *warning;
    return 2;
  }
  // Both numbers appear in hexadecimal: code 32769 with value 31 gives "8001 1F".
  text = ui_->Text(LinkText::kUnknownCode) + format("%X %X", code, value);
  return 0;
}

// Searches the given file instead of the current library's, and for error texts only, so it never
// returns 2.
int CReceiverProtoWnd::FormatErrorFromFile(std::uint32_t code, std::uint32_t value, const std::string& path,
                                           std::string& text) const {
  if (auto error = LibraryTextFile(path).ErrorText(code, value)) {
    text = *error;
    return 1;
  }
  text = ui_->Text(LinkText::kUnknownCode) + format("%X %X", code, value);
  return 0;
}

int CReceiverProtoWnd::FormatWarning(std::uint32_t code, std::string& text) const {
  if (auto warning = LibraryTextFile(TextFilePath()).WarningText(code)) {
    text = *warning;
    return 1;
  }
  text = ui_->Text(LinkText::kUnknownWarning) + format("%X", code);
  return 0;
}

int CReceiverProtoWnd::FormatStatusText(int byteIndex, int bitMask, std::string& text) const {
  if (auto status = LibraryTextFile(TextFilePath()).StatusText(byteIndex, bitMask)) {
    text = *status;
    return 1;
  }
  text = ui_->Text(LinkText::kUnknownCode) + format("%X %X", byteIndex, bitMask);
  return 0;
}

int CReceiverProtoWnd::FormatRecordingText(std::uint32_t code, std::string& text) const {
  if (auto recording = LibraryTextFile(TextFilePath()).RecordingText(code)) {
    text = *recording;
    return 1;
  }
  text = ui_->Text(LinkText::kUnknownRecording) + format("%X", code);
  return 0;
}

// Only the library's warning codes may be accepted: any other code means the
// build failed and the request is not usable, whatever the text file lists.
int CReceiverProtoWnd::AskWarning(int code) {
  // Both ends are included: 0x8002 can be accepted, while 0x8003 is returned unchanged and Build
  // discards the request.
  if (code < 0x8000 || code > 0x8002) return code;
  const auto warning = LibraryTextFile(TextFilePath()).WarningText(static_cast<std::uint32_t>(code));
  // Without a text there is nothing to show the user, so the warning counts as a refusal. This
  // comes before the askBeforeWarnings_ test, so switching the questions off does not let an
  // unlisted warning through.
  if (!warning) return code;
  if (!askBeforeWarnings_) return 0;
  const std::string question = ui_->Text(LinkText::kWarningQuestionHead) + "\n\n" + *warning + "\n\n" +
                               ui_->Text(LinkText::kWarningQuestionTail);
  return ui_->AskYesNo(question) ? 0 : LinkResult::kWarningDeclined;
}

}  // namespace ctrllink
