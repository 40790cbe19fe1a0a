/*
 * Passes messages built from numbered texts and literal parts to one program-wide sink and returns
 * the user's answer. Without a sink the message goes to stderr and the default answer is returned.
 * Texts are looked up through the same sink, so it must be set before numbered texts can appear.
 */
#include "project/model/Messages.h"

#include <cstdio>

#include "platform/fs/Fs.h"

namespace project::model {
namespace {

MessageSink* g_sink = nullptr;
// Only grows; MessagesShown takes differences, so several may count at once.
long g_shown = 0;

}  // namespace

// Accepts the default button only if the box has it: YesNo with kAnswerCancel as default gives
// kAnswerYes.
int defaultAnswerOf(const Message& message) {
  const int d = message.defaultButton;
  switch (message.buttons) {
    case MessageButtons::Ok:
      return kAnswerOk;
    case MessageButtons::OkCancel:
      return d == kAnswerCancel ? d : kAnswerOk;
    case MessageButtons::YesNo:
      return d == kAnswerNo ? d : kAnswerYes;
    case MessageButtons::YesNoCancel:
      return d == kAnswerNo || d == kAnswerCancel ? d : kAnswerYes;
  }
  return kAnswerOk;
}

Message& Message::text(int id, std::vector<TextArg> args) {
  parts.push_back(MessagePart{id, std::move(args), {}});
  return *this;
}

Message& Message::literal(std::string s) {
  // Text number 0 marks a literal part; ids and composeMessage rely on it.
  parts.push_back(MessagePart{0, {}, std::move(s)});
  return *this;
}

std::vector<int> Message::ids() const {
  std::vector<int> out;
  for (const auto& p : parts)
    if (p.textId != 0) out.push_back(p.textId);
  return out;
}

// Returns the previous sink so that the caller can put it back.
MessageSink* setMessageSink(MessageSink* sink) {
  MessageSink* old = g_sink;
  g_sink = sink;
  return old;
}

int showMessage(const Message& message) {
  ++g_shown;
  if (g_sink == nullptr) {
    std::fprintf(stderr, "%s\n", composeMessage(message).c_str());
    return defaultAnswerOf(message);
  }
  return g_sink->show(message);
}

MessagesShown::MessagesShown() : x_start(g_shown) {}

int MessagesShown::Count() const { return static_cast<int>(g_shown - x_start); }

std::string pathText(const std::string& path) { return platform::fs::textName(path); }

std::string textById(int id) { return g_sink ? g_sink->text(id) : std::string(); }

std::string composeMessage(const Message& message) {
  std::string out;
  for (const auto& p : message.parts) {
    if (p.textId == 0)
      out += p.literal;
    else
      out += formatText(textById(p.textId), p.args);
  }
  return out;
}

int showWarning(int textId, std::vector<TextArg> args) {
  Message m;
  m.text(textId, std::move(args));
  m.icon = MessageIcon::Warning;
  return showMessage(m);
}

std::string filledText(int id, const std::vector<platform::text::FormatArg>& args) {
  return platform::text::fillPlaceholders(textById(id), args);
}

}  // namespace project::model
