/*
 * Lets a run be driven step by step without a controller or a window. FakeLink turns a request
 * into a short text such as "PK@0", logs it, and uses the same text as the key under which a test
 * sets a refusal or a result. The completion goes through FakeHost::Post into a queue, and it
 * reaches the run only when the test takes it out and hands it over. Tests then compare the logged
 * calls and boxes with the expected ones.
 */
#pragma once
// A host and a link for runs in tests: texts are their number in angle
// brackets (formatted ones with placeholders), boxes and questions are
// logged, and every queued request completes by a posted message with the
// result the test set for it (0 when none).

#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tarvini/core/InitRunPorts.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini::testing {

struct Posted {
  int message, code, value;
};

class FakeHost : public InitHost {
 public:
  // Appended piece by piece: "<" + std::to_string(id) draws a false
  // -Wrestrict from GCC 12 at -O3.
  std::string Text(int id) override {
    std::string text(1, '<');
    text += std::to_string(id);
    // These texts get three placeholders whatever the caller fills in. Unused ones become empty
    // but their blanks stay: one value "2" for text 16042 gives "<16042 2  >".
    if (id == txt::kQuestionAddress || id == txt::kQuestionVersion || id == txt::kCodeOutdated ||
        id == txt::kAxesTooFew || id == txt::kDefinitionsUnreadable || id == txt::kBusTableUnreadable ||
        id == txt::kVersionScriptMissing || id == txt::kTerminalNotStarted)
      text += " %s %s %s";
    text += '>';
    return text;
  }
  void SetProgressText(const std::string& text) override { progress.push_back(text); }
  // The leading "?" tells questions from plain boxes in the shared log.
  bool AskYesNoCancel(const std::string& text) override {
    boxes.push_back("?" + text);
    return answerYes;
  }
  bool AskOkCancel(const std::string& text) override {
    boxes.push_back("?" + text);
    return answerOk;
  }
  void Show(const std::string& text) override { boxes.push_back(text); }
  void Post(int message, int code, int value) override {
    // With the hook set, the queue stays empty, so a test uses one way or the other.
    if (post) return post(message, code, value);
    posts.push_back({message, code, value});
  }
  void CloseProgress() override { ++closed; }

  bool answerYes = true, answerOk = true;
  std::vector<std::string> progress, boxes;
  std::deque<Posted> posts;
  std::function<void(int, int, int)> post;  // when set, posts go there instead
  int closed = 0;
};

class FakeLink : public InitLink {
 public:
  // Keeps a reference, so the host has to outlive the link.
  explicit FakeLink(FakeHost& host) : host_(host) {}
  // The comma operator logs first and then returns the code the test set.
  int Connect() override { return log("connect"), connectCode; }
  void Disconnect() override { log("disconnect"); }
  bool HasExport(std::string_view name) const override { return exports.count(std::string(name)) != 0; }
  std::string ErrorText(int code, int value) const override {
    return "E" + std::to_string(code) + "/" + std::to_string(value);
  }
  // The buffer is filled before the completion is posted, so the text is there when the message is
  // handled. It is filled for a refused or failing request too.
  int FetchIdentification(int m, char* buffer, std::size_t size, int station) override {
    std::strncpy(buffer, identification.c_str(), size - 1);
    return queue(m, "PK@" + std::to_string(station));
  }
  // A nonzero mode logs "ia", zero logs "ie": mode 1 with 2 axes gives "ia2".
  int StartEndInit(int m, int mode, int axes) override {
    return queue(m, std::string(mode ? "ia" : "ie") + std::to_string(axes));
  }
  // A null table is logged as "bus-tty", which keeps the two ways of sending apart.
  int SendBusTable(int m, const std::uint8_t* table) override { return queue(m, table ? "bus" : "bus-tty"); }
  int SetBaudRate(int m, const std::string& rate, char mode) override {
    return queue(m, "sb" + rate + " " + mode);
  }
  // Completes at once: it is logged, but no message is posted.
  int SetPortBaudRate(int rate) override { return log("port" + std::to_string(rate)), 0; }
  int MonitorCommand(int m, const std::string& command, char* reply, std::size_t size) override {
    // A command without a reply set by the test yields an empty text, because operator[] adds an
    // empty entry.
    std::strncpy(reply, monitorReplies[command].c_str(), size - 1);
    return queue(m, "MK" + command);
  }
  int LoadDefinitions(const std::string& path) override {
    // Just the file name is logged, as the temporary folder in the path differs from run to run.
    return log("load " + std::filesystem::path(path).filename().string()), definitionsLoad;
  }
  int SendDefinitions(int m, int axis) override { return queue(m, "def" + std::to_string(axis)); }
  // Leaves no trace in the log, so tests cannot see this call.
  int LoadParameterFile(const std::string&) override { return 0; }
  int SendNcProgram(int m, const std::string& code, const std::string& parameters, int axis,
                    const std::string&) override {
    return queue(m, "nc" + std::to_string(axis) + " " + std::filesystem::path(code).filename().string() +
                        " " + parameters);
  }
  int SendFaultDialog(int m, const std::string& path) override {
    return queue(m, "t0 " + std::filesystem::path(path).filename().string());
  }
  int SendProcessMask(int m, const std::string& path) override {
    return queue(m, "mask " + std::filesystem::path(path).filename().string());
  }
  int SendCurves(int m, std::vector<KurvenDaten>& curves) override {
    return queue(m, "curves" + std::to_string(curves.size()));
  }
  int SendSyncRun(int m) override { return queue(m, "sync"); }
  int SendProjectIdentification(int m, const std::string&, const std::string&,
                                const std::string& folder) override {
    return queue(m, "pk " + folder);
  }

  std::map<std::string, int> results;  // request log text -> completion code
  std::map<std::string, int> refused;  // request log text -> queue code
  std::set<std::string> exports = {kBusTableExport, kBaudExport};
  std::string identification = "@tKVX40@a1@i5_22a@A2";
  std::map<std::string, std::string> monitorReplies;
  int connectCode = 0;
  int definitionsLoad = DefinitionsLoad::kOk;
  std::vector<std::string> calls;

 private:
  int log(const std::string& call) {
    calls.push_back(call);
    return 0;
  }
  // A refused request returns its code directly and posts nothing, so no completion follows.
  // Otherwise the return is 0 and the result arrives in the message: results["PK@0"] = 11 is
  // accepted now and fails later with code 11.
  int queue(int message, const std::string& call) {
    log(call);
    if (const auto it = refused.find(call); it != refused.end()) return it->second;
    const auto it = results.find(call);
    host_.Post(message, it != results.end() ? it->second : 0, 0);
    return 0;
  }
  FakeHost& host_;
};

}  // namespace tarvini::testing
