#pragma once
// Helpers of the recording tests: a controller folder with the sample
// diagnosis catalogue, one event log that the message sink, the view and the
// viewer share (so tests see the order of boxes and dialogs), a fake link
// and a list of channels with their user texts in "dg.txt".

#include <functional>
#include <string>
#include <vector>

#include "curves/core/CXYDoc.h"
#include "curves/core/RecordingLink.h"
#include "curves/core/RecordingRun.h"
#include "platform/testing/TempFolder.h"
#include "project/model/Messages.h"

namespace curves::testing {

// The controller folder; its controller has index 200 in the project.
struct XyFolder {
  suite::testing::TempFolder folder{"xy-test"};
  XyFolder();
  masks::diag::DiagContext context() const;
  std::string path(const std::string& name) const { return folder / name; }
};

AufzeichnungsKanalDef XyRef(std::uint32_t identifier, std::uint32_t number, std::int8_t axis = -1);
// Writes list k of "xy.ini" with these references and their catalogue
// texts; the list routine's result (0 when written).
int StoreXyList(const XyFolder& f, int k, const std::vector<AufzeichnungsKanalDef>& refs);

// Messages as "msg <ids>" followed by their literal text; answers OK.
class XyLog : public project::model::MessageSink {
 public:
  XyLog();
  ~XyLog() override;
  int show(const project::model::Message& m) override;
  std::string text(int id) override;
  std::vector<std::string> events;
  std::vector<std::string> messages() const;  // the "msg" events alone

 private:
  project::model::MessageSink* previous_ = nullptr;
};

class XyView : public RecordingRunView {
 public:
  explicit XyView(XyLog& log) : x_log(log) {}
  void RunWaitDialog() override { x_log.events.push_back("wait"); }
  void CloseWaitDialog() override { x_log.events.push_back("close"); }
  void SetRecordingStatus(int status) override {
    this->status = status;
    x_log.events.push_back("status " + std::to_string(status));
  }
  void Repaint() override {}
  int status = -2;

 private:
  XyLog& x_log;
};

class FakeRecordingLink : public RecordingLink {
 public:
  bool IsConnected() const override { return connected; }
  Hwnd LinkWindow() const override { return Hwnd::Null; }
  void RegisterLinkListener(Hwnd, std::uint32_t) override {}
  void UnregisterLinkListener(Hwnd, std::uint32_t) override {}
  int CancelRequest(Hwnd, std::uint32_t) override { return 1; }
  int CancelRequestsOfWindow(Hwnd) override { return 1; }
  int HoleStatusAuf(Hwnd, std::uint32_t m, AufzeichnungsStatus*) override { return take(m); }
  int IniAufzeichnung(Hwnd, std::uint32_t m, const AufzeichnungsVorgabe&) override { return take(m); }
  int HoleEinstellAuf(Hwnd, std::uint32_t m, AufzeichnungsErgebnis*) override { return take(m); }
  int HoleDatenAuf(Hwnd, std::uint32_t m, AufzeichnungsErgebnis*) override { return take(m); }
  int AufzeichEnde(Hwnd, std::uint32_t m) override { return take(m); }
  std::string ErrorText(std::uint32_t code, std::uint32_t value) const override {
    return "link " + std::to_string(code) + " " + std::to_string(value);
  }
  std::string RecordingText(std::int32_t status) const override { return "status " + std::to_string(status); }

  bool connected = true;
  std::vector<std::uint32_t> queued;  // completion messages of the requests taken
  std::function<int(std::uint32_t message)> refuse = [](std::uint32_t) { return 0; };

 private:
  int take(std::uint32_t m) {
    const int rc = refuse(m);
    if (rc == 0) queued.push_back(m);
    return rc;
  }
};

}  // namespace curves::testing
