/*
 * Runs mask documents without windows, on a copied sample folder and a simulated controller. The
 * constructor copies the folder, seeds the simulator from it and wraps the link; open() then
 * builds a document, gives it the main view and loads it, and close() takes it down again. Dialogs
 * and message boxes answer from scripts and record what they were asked, while progress dialogs
 * drive the event loop and the manual clock until the work ends.
 */
#include "masks/core/tests/docs/DocFixture.h"

#include <algorithm>

#include "masks/core/CMDatenDoc.h"
#include "masks/core/CMDatenKommWnd.h"
#include "masks/core/MDocConstants.h"
#include "platform/testing/FileBytes.h"
#include "tools/kvxsim/SimSeed.h"

namespace masks::testing {

namespace {

// Bounds Run to 5000 rounds of 100 ms, 500 s on the manual clock, so work that does not end fails
// the test instead of hanging it.
constexpr int kMaxPumpRounds = 5000;
constexpr std::uint32_t kStepMs = 100;

class FakeProgress : public MaskProgress {
 public:
  FakeProgress(FakeUi& ui, platform::msg::ManualClock& clock) : ui_(ui), clock_(clock) {}
  void Run(const std::string& text, const std::string&) override {
    SetText(text);
    for (int i = 0; i < kMaxPumpRounds && !ended_; ++i) {
      ctrllink::testing::pump(5);
      // The pump may have led to End; time then stays where it is.
      if (!ended_) clock_.advance(kStepMs);
    }
    EXPECT_TRUE(ended_) << "a progress dialog never ended";
  }
  void SetText(const std::string& text) override {
    ui_.progressTexts.push_back(text);
    if (ui_.onProgressText) ui_.onProgressText(text);
  }
  void End() override { ended_ = true; }

 private:
  FakeUi& ui_;
  platform::msg::ManualClock& clock_;
  bool ended_ = false;
};

}  // namespace

ScriptedSink::ScriptedSink() { previous_ = project::model::setMessageSink(this); }
ScriptedSink::~ScriptedSink() { project::model::setMessageSink(previous_); }

int ScriptedSink::show(const project::model::Message& m) {
  shown.push_back(m.ids());
  texts.push_back(project::model::composeMessage(m));
  // A box with just an OK button takes no scripted answer, so answers holds replies to questions
  // alone.
  if (m.buttons == project::model::MessageButtons::Ok) return project::model::kAnswerOk;
  if (answers.empty()) return project::model::kAnswerYes;
  const int a = answers.front();
  answers.pop_front();
  return a;
}

std::string ScriptedSink::text(int id) {
  // Texts that take arguments show them.
  for (const auto& use : MdText::kUsed)
    if (use.id == id && use.kinds[0] != '\0')
      return "<" + std::to_string(id) + (use.kinds[0] == 'd' ? " %d>" : " %s>");
  return "<" + std::to_string(id) + ">";
}

bool ScriptedSink::saw(int id) const { return count(id) > 0; }

int ScriptedSink::count(int id) const {
  int n = 0;
  // An id given twice in one message counts twice.
  for (const auto& ids : shown) n += static_cast<int>(std::count(ids.begin(), ids.end(), id));
  return n;
}

void FakeView::CloseFrame() {
  if (closed || !doc_.CanCloseFrame(*this)) return;
  // Set before RemoveView, so a nested call returns at once. The object itself stays in
  // FakeUi::views.
  closed = true;
  doc_.RemoveView(this);
}

// An id not used before gets a default control here: no text, unmodified, selection -1. That
// insertion is why controls is mutable.
std::string FakeView::GetControlText(int id) const { return controls[id].text; }
bool FakeView::IsControlModified(int id) const { return controls[id].modified; }
int FakeView::GetComboSelection(int id) const { return controls[id].selection; }

void FakeView::Type(int id, const std::string& text) {
  controls[id].text = text;
  controls[id].modified = true;
}

std::unique_ptr<MaskProgress> FakeUi::CreateProgress() {
  return std::make_unique<FakeProgress>(*this, clock_);
}

int FakeUi::RunConfigurationDialog(CMDDoc&, const std::vector<std::string>&, int preselected) {
  configShown.push_back(preselected);
  return configAnswer;
}

bool FakeUi::RunCodeDialog(CMDDoc&, const CodeRequest& request, bool& master) {
  ++codeDialogs;
  masterOffered = request.offerMaster;
  // Entries are not used up: a second dialog starts at the first again. Running out counts as
  // cancel and leaves master untouched.
  for (const auto& [entry, masterChecked] : codeEntries) {
    const CodeCheck c =
        CheckAccessCode(entry, masterChecked && request.offerMaster, request.accessCode, request.masterCode);
    if (c == CodeCheck::kWrong) {
      project::model::showMessage(project::model::Message().text(MdText::kWrongCode));
      continue;
    }
    master = c == CodeCheck::kMaster;
    return true;
  }
  return false;
}

int FakeUi::RunCompareDialog(CMDDoc&, const std::string& caption) {
  compareCaptions.push_back(caption);
  return compareAnswer;
}

bool FakeUi::CreateFrame(CMDDoc& doc, int number) {
  if (createFrame) return createFrame(doc, number);
  views.push_back(std::make_unique<FakeView>(doc, number));
  // The document gets a plain pointer; views keeps the ownership.
  doc.AddView(views.back().get());
  return true;
}

FakeView* FakeUi::View(int number) const {
  for (const auto& v : views)
    if (!v->closed && v->GetWindowNumber() == number) return v.get();
  return nullptr;
}

DocFixture::DocFixture() {
  suite::testing::copyTree(MASKS_SAMPLE_DIR, temp_.path() + "/Demo");
  std::string error;
  EXPECT_EQ(tools::kvxsim::seedFromController(sim_.state(), folder(), error), 0) << error;
  maskLink_ = std::make_unique<ReceiverMaskLink>(*link_);
  FillMachineDataSet(set_, {"xk4.md", "1k4.md", "2k4.md"});
  // A static setting would carry over from the test before, so it is reset here.
  CMDKonfigDlg::SetFirstChoice(true);
}

DocFixture::~DocFixture() {
  close();
  if (link_->IsConnected()) link_->Disconnect();
  ctrllink::testing::pump();
}

CMDDoc* DocFixture::open() {
  DocSetup setup;
  setup.maskSet = &set_;
  setup.controllerFolder = folder();
  setup.languagePrefix = language;
  setup.axisCount = 2;
  setup.controllerType = "KVX40";
  setup.ui = &docUi_;
  setup.link = maskLink_.get();
  setup.clock = &clock_;
  auto doc = std::make_unique<CMDatenDoc>(setup);
  lastLoad = doc->GetLoadResult();
  doc->SetTitle("Machine data");
  docUi_.CreateFrame(*doc, kMainWindow);
  if (!doc->OnNewDocument()) {
    // The views refer to the document, so they go before it is destroyed on return.
    docUi_.views.clear();
    return nullptr;
  }
  doc_ = std::move(doc);
  return doc_.get();
}

CMDDoc* DocFixture::openService() {
  docUi_.configAnswer = 1;
  docUi_.codeEntries = {{"K7Q2M4PX", false}};
  return open();
}

void DocFixture::close() {
  if (!doc_) return;
  doc_->OnCloseDocument();
  // The document was given pointers to the views, so they outlive it.
  doc_.reset();
  docUi_.views.clear();
  ctrllink::testing::pump();
}

int DocFixture::connectSeeded() { return connect(1, "selvar.dll"); }

std::string DocFixture::simValue(int set, int number) { return sim_.state().values['M'][set][number].text; }

}  // namespace masks::testing
