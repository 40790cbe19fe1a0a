#pragma once
// Parameter mask documents under test: a copy of the sample controller
// "Presse", the real link on a manual clock with the in-process simulator
// seeded from that copy, and headless stand-ins for the windows: scripted
// dialogs, message boxes that record their text ids, progress dialogs that
// pump the event loop and move the clock, and views without widgets.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "link/core/tests/support/LinkFixture.h"
#include "masks/core/CMDDoc.h"
#include "masks/core/MDocUi.h"
#include "masks/core/MaskenSatz.h"
#include "masks/core/ReceiverMaskLink.h"
#include "platform/testing/TempFolder.h"
#include "project/model/Messages.h"

namespace masks::testing {

// Message boxes: ids recorded, answers scripted (then Yes for questions).
class ScriptedSink : public project::model::MessageSink {
 public:
  ScriptedSink();
  ~ScriptedSink() override;
  int show(const project::model::Message& m) override;
  std::string text(int id) override;
  bool saw(int id) const;
  int count(int id) const;

  std::vector<std::vector<int>> shown;  // text ids of each message
  std::vector<std::string> texts;       // each message as composed
  std::deque<int> answers;

 private:
  project::model::MessageSink* previous_ = nullptr;
};

class FakeView : public CMDvw {
 public:
  FakeView(CMDDoc& doc, int number) : doc_(doc), number_(number) {}
  int GetWindowNumber() const override { return number_; }
  void SetFrameCaption(const std::string& caption) override { this->caption = caption; }
  void CloseFrame() override;
  void ActivateFrame() override { ++activations; }
  void RefreshControls() override { ++refreshes; }
  void ListChanged(int selectedRow) override { selected = selectedRow; }
  std::string GetControlText(int id) const override;
  void SetControlText(int id, const std::string& text) override { controls[id].text = text; }
  bool IsControlModified(int id) const override;
  void SetControlModified(int id, bool modified) override { controls[id].modified = modified; }
  void MoveCaretToEnd(int) override {}
  int GetComboSelection(int id) const override;
  void SetComboSelection(int id, int index) override { controls[id].selection = index; }
  platform::msg::Hwnd ControlHandle(int) const override { return platform::msg::Hwnd::Null; }
  // Types text as a user would: the field is modified.
  void Type(int id, const std::string& text);

  struct Control {
    std::string text;
    bool modified = false;
    int selection = -1;
  };
  mutable std::map<int, Control> controls;
  std::string caption;
  int activations = 0;
  int refreshes = 0;
  int selected = -2;
  bool closed = false;

 private:
  CMDDoc& doc_;
  int number_;
};

class FakeUi : public MDocUi {
 public:
  explicit FakeUi(platform::msg::ManualClock& clock) : clock_(clock) {}
  std::unique_ptr<MaskProgress> CreateProgress() override;
  int RunConfigurationDialog(CMDDoc& doc, const std::vector<std::string>& descriptions,
                             int preselected) override;
  bool RunCodeDialog(CMDDoc& doc, const CodeRequest& request, bool& master) override;
  int RunCompareDialog(CMDDoc& doc, const std::string& caption) override;
  void ShowParamInfo(const ParamInfo& info) override { infos.push_back(info); }
  bool CreateFrame(CMDDoc& doc, int number) override;
  void ReopenKind(int kind) override { reopened.push_back(kind); }
  FakeView* View(int number) const;

  // Scripts and records.
  int configAnswer = -2;                                  // the row chosen, -1 none, -2 cancel
  std::vector<std::pair<std::string, bool>> codeEntries;  // entry, master option checked
  int compareAnswer = 3;
  std::vector<int> configShown;  // preselected row of each dialog shown
  int codeDialogs = 0;
  bool masterOffered = false;
  std::vector<std::string> compareCaptions;
  std::vector<ParamInfo> infos;
  std::vector<int> reopened;
  std::vector<std::string> progressTexts;  // the text at Run and every SetText
  std::function<void(const std::string&)> onProgressText;
  // Makes real frames in place of views without widgets when set.
  std::function<bool(CMDDoc&, int)> createFrame;
  std::vector<std::unique_ptr<FakeView>> views;

 private:
  platform::msg::ManualClock& clock_;
};

class DocFixture : public ctrllink::testing::LinkFixture {
 public:
  std::string folder() const { return temp_.path() + "/Demo/Presse/"; }
  std::string file(const std::string& name) const { return folder() + name; }

 protected:
  DocFixture();
  ~DocFixture() override;

  // Opens a machine-data document of "Presse" (2 axes) as the window kind
  // does; null when it refused to open (its load result in lastLoad).
  CMDDoc* open();
  // Opens the full service configuration (windows of both axes) with its code.
  CMDDoc* openService();
  void close();
  // Connects to the simulator, seeded from the copy: the listener reads.
  int connectSeeded();
  // The value text of an M value in the simulator.
  std::string simValue(int set, int number);

  suite::testing::TempFolder temp_{"masks-docs"};
  ScriptedSink sink_;
  FakeUi docUi_{clock_};
  MaskenSatz set_;
  std::unique_ptr<ReceiverMaskLink> maskLink_;
  std::unique_ptr<CMDDoc> doc_;
  int lastLoad = -1;

 public:
  std::string language = "e_";
};

}  // namespace masks::testing
