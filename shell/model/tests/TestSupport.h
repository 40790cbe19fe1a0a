#pragma once
// Shared helpers of the project-model tests: a message sink that records and
// answers, a fixed clock, temporary folders and file writers.

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "shell/model/Clock.h"
#include "shell/model/Messages.h"

namespace shell::model::test {

// Texts are "<id>" followed by the format the test registered, if any.
class RecordingSink : public MessageSink {
 public:
  RecordingSink() { m_previous = setMessageSink(this); }
  ~RecordingSink() override { setMessageSink(m_previous); }

  int show(const Message& message) override {
    messages.push_back(message);
    if (answers.empty()) return message.buttons == MessageButtons::YesNo ? kAnswerNo : kAnswerOk;
    const int a = answers.front();
    answers.pop_front();
    return a;
  }
  std::string text(int id) override {
    auto it = texts.find(id);
    return it != texts.end() ? it->second : "<" + std::to_string(id) + ">";
  }
  // The text ids of every message shown, message by message.
  std::vector<std::vector<int>> ids() const {
    std::vector<std::vector<int>> out;
    for (const auto& m : messages) out.push_back(m.ids());
    return out;
  }
  std::string composed(std::size_t i) const { return composeMessage(messages.at(i)); }

  std::vector<Message> messages;
  std::deque<int> answers;
  std::map<int, std::string> texts;

 private:
  MessageSink* m_previous = nullptr;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime t) : time(t) { m_previous = setClock(this); }
  ~FixedClock() override { setClock(m_previous); }
  bool now(LocalTime& out) const override {
    out = time;
    return available;
  }
  LocalTime time;
  bool available = true;

 private:
  Clock* m_previous = nullptr;
};

class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return m_path; }
  // path() + "/" + rel
  std::string operator/(const std::string& rel) const { return m_path + "/" + rel; }

 private:
  std::string m_path;
};

// Writes text with its "\n" turned into CR LF; creates the folders.
void writeCrLf(const std::string& path, const std::string& text);
void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);
void copyTree(const std::string& from, const std::string& to);
// The source tree's program data folder.
std::string progdataDir();
// Sets a file's modification time from local date and time.
void setModified(const std::string& path, int year, int month, int day, int hour, int minute, int second);

}  // namespace shell::model::test
