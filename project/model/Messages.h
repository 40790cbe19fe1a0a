#pragma once
// Texts and message boxes of the project model, by number. The model names
// the language-library texts it needs and their arguments; the window layer
// resolves the numbers and shows the boxes, tests answer and record them.

#include <string>
#include <vector>

#include "platform/text/Text.h"

namespace project::model {

using TextArg = platform::text::FormatArg;

// One piece of a message: a language-library text by number, formatted with
// its arguments, or (id 0) a literal text taken as it stands.
struct MessagePart {
  int textId = 0;
  std::vector<TextArg> args;
  std::string literal;
};

enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageIcon { None, Information, Warning, Stop, Question };

// Answers as the message box returns them.
enum MessageAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };

struct Message {
  std::vector<MessagePart> parts;
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  // The button that Return presses and that an unattended run takes (a
  // MessageAnswer); 0 for the first button.
  int defaultButton = 0;
  // The box's caption (Windows-1252); empty: the program's.
  std::string caption;

  Message& text(int id, std::vector<TextArg> args = {});
  Message& literal(std::string s);
  // The text ids in order (literal parts left out); what tests assert.
  std::vector<int> ids() const;
};

// Implemented by the window layer (message boxes, language library) and by
// tests.
class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // Shows the message and returns the answer.
  virtual int show(const Message& message) = 0;
  // The language-library text with that number (printf-style placeholders).
  virtual std::string text(int id) = 0;
};

// The answer of a message nobody answers: its default button when it has
// that button, else its first (OK or Yes), never Cancel by itself.
int defaultAnswerOf(const Message& message);

// The process-wide sink; without one, messages are answered with their
// default answer and texts are empty. Returns the previous sink.
MessageSink* setMessageSink(MessageSink* sink);
int showMessage(const Message& message);
// A warning of the text with that number; returns the answer.
int showWarning(int textId, std::vector<TextArg> args = {});
std::string textById(int id);
// That text with its placeholders filled.
std::string filledText(int id, const std::vector<platform::text::FormatArg>& args = {});

// Counts the messages shown while it lives: a caller whose step has already
// told the user why it failed adds no box of its own.
class MessagesShown {
 public:
  MessagesShown();
  int Count() const;

 private:
  long x_start;
};

// A path as a message names it: messages are Windows-1252 text, paths are
// UTF-8 on disk.
std::string pathText(const std::string& path);

// A language text with its arguments filled in (platform::text::fillPlaceholders).
inline std::string formatText(const std::string& fmt, const std::vector<TextArg>& args) {
  return platform::text::fillPlaceholders(fmt, args);
}

// The whole message as text with the sink's texts: what a message box shows.
std::string composeMessage(const Message& message);

}  // namespace project::model
