#pragma once
// Helpers of the fieldbus tests: a message sink that records and answers,
// a controller folder with the shipped German definition file, tables
// built in memory, and a link whose requests each test completes itself.

#include <string>
#include <vector>

#include "fieldbus/core/BusLink.h"
#include "fieldbus/core/CBMDoc.h"
#include "platform/testing/TempFolder.h"
#include "project/model/Messages.h"

namespace fieldbus::testing {

// Texts come back as "<id>"; messages are recorded by their ids.
class RecordingSink : public project::model::MessageSink {
 public:
  RecordingSink();
  ~RecordingSink() override;
  int show(const project::model::Message& m) override;
  std::string text(int id) override;

  std::vector<std::string> shown;
  std::vector<std::vector<int>> ids;
  // Answers in turn; OK when none is left.
  std::vector<int> answers;

 private:
  project::model::MessageSink* previous_ = nullptr;
};

// The shipped definition file of the sample controller.
std::string ShippedDefinition(const std::string& prefix = "d_");
// A fixture of tests/data by name.
std::string Fixture(const std::string& name);

// A controller folder with the German definition file and, unless empty,
// the given table file.
struct ControllerFolder {
  suite::testing::TempFolder folder{"fieldbus-test"};
  explicit ControllerFolder(const std::string& tableBytes = {});
  std::string path(const std::string& name) const { return folder / name; }
  void putTable(const BusTabelle& table) const;
};

// Entry k of a block: object number, value, option, length, axis.
struct EntryFields {
  std::uint16_t number;
  std::uint32_t value;
  std::int8_t option;
  std::uint8_t length;
  std::int8_t axis;
};
// A table of that bus type whose first receive and transmit blocks hold
// the given entries (a block is in use when it has entries).
BusTabelle MakeTable(std::uint8_t busType, const std::vector<std::vector<EntryFields>>& rx,
                     const std::vector<std::vector<EntryFields>>& tx, const std::string& busName = "Netz");

// A link that records requests and answers with the next queue code;
// completions are posted by the test.
class FakeBusLink : public BusLink {
 public:
  bool IsConnected() const override { return connected; }
  Hwnd LinkWindow() const override { return window; }
  void RegisterLinkListener(Hwnd, std::uint32_t base) override { registered = base; }
  void UnregisterLinkListener(Hwnd, std::uint32_t) override { registered = 0; }
  int BustabelleHolen(Hwnd, std::uint32_t message, std::uint8_t* buffer, std::uint32_t size) override;
  int BustabelleSenden(Hwnd, std::uint32_t message, const std::uint8_t* table, int size, int option) override;
  std::string ErrorText(std::uint32_t code, std::uint32_t value) const override {
    return "link " + std::to_string(code) + "/" + std::to_string(value);
  }

  bool connected = false;
  Hwnd window = Hwnd::Null;
  std::uint32_t registered = 0;
  std::vector<std::string> calls;  // "fetch" or "send"
  std::vector<int> queueCodes;     // in turn; 0 when none is left
  std::uint8_t* fetchBuffer = nullptr;
  BusImage sent{};
  int sendOption = -1;

 private:
  int next();
};

}  // namespace fieldbus::testing
