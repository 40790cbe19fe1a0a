#pragma once
// Shared helpers of the project-model tests: a message sink that records and
// answers, a fixed clock, a temporary folder that clears the profile cache,
// and the file helpers of platform/testing.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/profile/Profile.h"
#include "platform/testing/FileBytes.h"
#include "platform/testing/TempFolder.h"
#include "project/model/Clock.h"
#include "project/model/Messages.h"

namespace project::model::test {

// Texts are "<id>" followed by the format the test registered, if any.
class RecordingSink : public MessageSink {
 public:
  RecordingSink() { previous_ = setMessageSink(this); }
  ~RecordingSink() override { setMessageSink(previous_); }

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
  MessageSink* previous_ = nullptr;
};

class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime t) : time(t) { previous_ = setClock(this); }
  ~FixedClock() override { setClock(previous_); }
  bool now(LocalTime& out) const override {
    out = time;
    return available;
  }
  LocalTime time;
  bool available = true;

 private:
  Clock* previous_ = nullptr;
};

// A temporary folder that also forgets the cached profile files when it
// goes, so the next test reads its own files afresh.
class TempDir : public suite::testing::TempFolder {
 public:
  TempDir() : TempFolder("shellmodel") {}
  ~TempDir() { platform::profile::clearCache(); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
};

using suite::testing::copyTree;
using suite::testing::readBytes;
using suite::testing::writeBytes;
using suite::testing::writeCrLf;

// The source tree's program data folder.
std::string progdataDir();
// Sets a file's modification time from local date and time.
void setModified(const std::string& path, int year, int month, int day, int hour, int minute, int second);

}  // namespace project::model::test
