/*
 * Builds messages from numbered texts and literals, and passes them to one process-wide sink that
 * shows them and supplies the texts. A Message collects parts in call order; composeMessage looks
 * up each text part through textById, fills it with formatText and joins the results. Without a
 * sink, showMessage writes to stderr and returns a default answer, so callers still get a
 * decision.
 */
#include "shell/model/Messages.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/text/Text.h"

namespace shell::model {
namespace {

// Not owned: whoever registers a sink must keep it alive until another pointer, or null, replaces
// it.
MessageSink* g_sink = nullptr;

// Picks the declining answer wherever there is a choice, so a question nobody saw is not taken as
// agreed.
int defaultAnswer(MessageButtons buttons) {
  switch (buttons) {
    case MessageButtons::Ok: return kAnswerOk;
    case MessageButtons::OkCancel: return kAnswerCancel;
    case MessageButtons::YesNo: return kAnswerNo;
  }
  return kAnswerOk;
}

long long asNumber(const TextArg& arg) {
  if (const auto* n = std::get_if<long long>(&arg)) return *n;
  return platform::text::toLong(std::get<std::string>(arg));
}

std::string asText(const TextArg& arg) {
  if (const auto* s = std::get_if<std::string>(&arg)) return *s;
  return std::to_string(std::get<long long>(arg));
}

// One conversion: flags, width and precision kept, length replaced by "ll".
std::string formatOne(const std::string& flagsWidth, char conv, const TextArg& arg) {
  // Both conversions print the argument as text, so a number given to %s appears in decimal
  // digits.
  if (conv == 's' || conv == 'c') {
    const std::string spec = "%" + flagsWidth + "s";
    return platform::text::format(spec.c_str(), asText(arg).c_str());
  }
  // Arguments are held as long long, so the length must be "ll" whatever the format said: "%03ld"
  // arrives as flags "03" and becomes "%03lld", printing 5 as "005".
  std::string spec = "%" + flagsWidth + "ll" + conv;
  const long long n = asNumber(arg);
  if (conv == 'd' || conv == 'i')
    return platform::text::format(spec.c_str(), n);
  // Unsigned conversions of a 32-bit value, as the 32-bit program printed them.
  const auto u = static_cast<unsigned long long>(static_cast<unsigned int>(n));
  return platform::text::format(spec.c_str(), u);
}

}  // namespace

Message& Message::text(int id, std::vector<TextArg> args) {
  parts.push_back(MessagePart{id, std::move(args), {}});
  return *this;
}

Message& Message::literal(std::string s) {
  // Id 0 marks a literal part; ids() and composeMessage both rely on it.
  parts.push_back(MessagePart{0, {}, std::move(s)});
  return *this;
}

std::vector<int> Message::ids() const {
  std::vector<int> out;
  for (const auto& p : parts)
    if (p.textId != 0) out.push_back(p.textId);
  return out;
}

// Returns the previous sink so that a temporary one can put it back when it ends.
MessageSink* setMessageSink(MessageSink* sink) {
  MessageSink* old = g_sink;
  g_sink = sink;
  return old;
}

int showMessage(const Message& message) {
  if (g_sink == nullptr) {
    std::fprintf(stderr, "%s\n", composeMessage(message).c_str());
    return defaultAnswer(message.buttons);
  }
  return g_sink->show(message);
}

std::string textById(int id) { return g_sink ? g_sink->text(id) : std::string(); }

// Walks the format once, taking the next argument for each supported conversion. A conversion with
// no argument left prints nothing, surplus arguments are ignored, and a format ending inside a
// conversion loses that unfinished tail.
std::string formatText(const std::string& fmt, const std::vector<TextArg>& args) {
  std::string out;
  std::size_t next = 0;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] != '%') { out += fmt[i]; continue; }
    if (i + 1 < fmt.size() && fmt[i + 1] == '%') { out += '%'; ++i; continue; }
    std::size_t j = i + 1;
    std::string flagsWidth;
    while (j < fmt.size() && std::strchr("-+ #0123456789.", fmt[j]) != nullptr) flagsWidth += fmt[j++];
    while (j < fmt.size() && std::strchr("hlLqjzt", fmt[j]) != nullptr) ++j;
    if (j >= fmt.size()) break;
    const char conv = fmt[j];
    // An unsupported conversion such as "%f" is copied as written and uses up no argument, so
    // later ones keep their order.
    if (std::strchr("diuxXosc", conv) == nullptr) { out.append(fmt, i, j - i + 1); i = j; continue; }
    if (next < args.size()) out += formatOne(flagsWidth, conv, args[next++]);
    i = j;
  }
  return out;
}

std::string composeMessage(const Message& message) {
  std::string out;
  for (const auto& p : message.parts) {
    if (p.textId == 0) out += p.literal;
    else out += formatText(textById(p.textId), p.args);
  }
  return out;
}

}  // namespace shell::model
