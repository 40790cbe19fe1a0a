/*
 * Backs the NC program management window: prepares its window file, loads it with texts and
 * layout, runs control actions and answers the controller link. PrepareManagementWindow comes
 * first, since the constructor reads the summary file it builds. Missing axis texts or a bad
 * window file set the error state, which then keeps the layout from being loaded or saved.
 * RunEvents calls handlers from a table whose one working entry leads back to OpenWindow and on to
 * the host. The registration and online flags make sure that only what was done is undone.
 */
#include "nc/core/NcVerwModel.h"

#include <array>

#include "masks/core/CRParamFensterGenerator.h"
#include "masks/core/RParamProjectInput.h"
#include "nc/core/NcConstants.h"
#include "nc/core/NcLink.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"
#include "project/model/ProjKonfig.h"

namespace nc {

namespace {

void warnWithDetail(int textId, const std::string& detail = {}) {
  project::model::Message m;
  m.text(textId);
  if (!detail.empty()) m.literal(detail);
  m.icon = project::model::MessageIcon::Warning;
  project::model::showMessage(m);
}

// Only "FensterOeffnen" does something here; every other action does nothing.
std::array<masks::AktionsHandler, masks::CFensterliste::kHandlerCount> handlersFor(NcVerwModel& model) {
  std::array<masks::AktionsHandler, masks::CFensterliste::kHandlerCount> handlers;
  // Filling the whole table first gives each action number a callable handler. The one set
  // afterwards refers to this very model, so it must not be called once the model is gone.
  handlers.fill([](::CMDvw*, masks::ControlEintrag&, int, int, double) { return 0; });
  handlers[verw::kOpenWindowAction] = [&model](::CMDvw*, masks::ControlEintrag&, int number, int, double) {
    return model.OpenWindow(number);
  };
  return handlers;
}

std::string controllerFolder(const project::model::CProjKonfig& project) {
  if (!project.HasCurrentController()) return {};
  return project.Environment().GetProjectDir() + project.GetOrdnername() + "/";
}

}  // namespace

int ActiveProgramCount(const project::model::CProjKonfig& project) {
  if (!project.HasCurrentController()) return 0;
  int count = 0;
  // GetAchsanzahl() is the highest slot number, not the number of slots: 3 means slots 0 to 3, in
  // step with x_slotCount.
  for (int i = 0; i <= project.GetAchsanzahl(); ++i) {
    std::string name;
    if (project.GetAchse(i, name) > 0) ++count;
  }
  return count;
}

int PrepareManagementWindow(const project::model::CProjKonfig& project, int clientWidth, int clientHeight) {
  if (ActiveProgramCount(project) == 0) return verw::Prepare::kNoProgram;
  masks::CRParamFensterGenerator generator(masks::RParamInputFromProject(project, clientWidth, clientHeight));
  // The fallback section is read only when the main one fails, and the warning comes only when
  // both do.
  if (generator.ReadTemplate(masks::kRParamTemplateFile, verw::kMainSection) != 0 &&
      generator.ReadTemplate(masks::kRParamTemplateFile, verw::kFallbackSection) != 0) {
    warnWithDetail(verw::kTextNoSection);
    return verw::Prepare::kNoTemplate;
  }
  if (generator.BuildSummaryWindow(verw::kSummaryFile, verw::kSummaryMode) != 0) {
    warnWithDetail(verw::kTextSummaryFailed);
    return verw::Prepare::kBuildFailed;
  }
  return verw::Prepare::kReady;
}

// Members are initialised in the order of their declaration, not of this list. x_list is declared
// last because it needs x_slotCount, x_folder and x_texts; moving it up would hand it unset
// values. Without a controller the axis count is -1, which gives 0 slots.
NcVerwModel::NcVerwModel(const project::model::CProjKonfig& project, NcVerwHost& host)
    : x_project(project),
      x_host(host),
      x_axisCount(project.HasCurrentController() ? project.GetAchsanzahl() : -1),
      x_slotCount(x_axisCount + 1),
      x_folder(controllerFolder(project)),
      x_list(x_slotCount, x_folder, nullptr, &x_texts, handlersFor(*this)) {
  x_generator = std::make_unique<masks::CRParamFensterGenerator>(masks::RParamInputFromProject(project));
  // A failed template only warns; whether loading goes on depends on FillAxisTexts.
  if (x_generator->ReadFullTemplate(masks::kRParamTemplateFile, komm::kRParamTemplateOverview,
                                    komm::kRParamTemplateGroup) != 0)
    warnWithDetail(verw::kTextNoTemplate);
  std::vector<std::string> texts;
  if (x_generator->FillAxisTexts(texts)) {
    // Text 1 names the window: the NC programs here, not the R-parameters.
    if (!texts.empty()) texts[0] = project::model::textById(verw::kTextTitle);
    x_texts.SetTexts(texts);
    LoadWindowFile();
  } else {
    x_errorState = verw::LoadError::kNoAxisTexts;
  }
  // This also catches an error state that LoadWindowFile has just set.
  if (x_errorState != verw::LoadError::kOk)
    ShowLoadError(verw::kTextLoadFailed, x_errorState, x_errorCode);
  else
    LoadLayout();
}

// Defined here because the unique_ptr needs the complete generator type, which the header only
// declares.
NcVerwModel::~NcVerwModel() = default;

void NcVerwModel::LoadWindowFile() {
  const std::string path = x_folder + verw::kSummaryFile;
  if (!platform::fs::exists(path)) {
    x_errorState = verw::LoadError::kNoSummaryFile;
    x_errorCode = verw::LoadError::kMissingFileCode;
    return;
  }
  const int result = x_list.ReadBinaryFiles(path, "", "");
  if (result == 0) return;
  // A damaged file leaves an empty window, never half a list.
  x_list.RemoveAll();
  x_errorState = verw::LoadError::kUnreadable;
  x_errorCode = result;
}

void NcVerwModel::LoadLayout() {
  // The path is set before the check, so that SaveLayout can write even if no file existed at
  // loading.
  x_settingsPath = x_folder + kSettingsFileName;
  if (!platform::fs::exists(x_settingsPath)) return;
  const int result =
      project::model::ReadLayout(x_layout, x_settingsPath, verw::kLayoutCountKey, verw::kLayoutWindowKey);
  if (result == 0) return;
  x_layout = project::model::CFensterLayout();  // the windows open at their defaults
  // x_errorState stays untouched, so the window remains usable and its layout is still saved at
  // the end.
  ShowLoadError(verw::kTextLayoutFailed, verw::LoadError::kLayout, result);
}

void NcVerwModel::ShowLoadError(int text, int state, int code) const {
  warnWithDetail(text, platform::text::format(verw::kErrorDetail, state, code));
}

int NcVerwModel::TakeNextWindow() {
  const int n = x_nextWindow;
  x_nextWindow = verw::kFirstWindow;
  return n;
}

std::vector<int> NcVerwModel::WindowsToReopen() const {
  std::vector<int> numbers;
  if (x_errorState != verw::LoadError::kOk) return numbers;
  for (const auto& w : x_list.windows())
    if (w->number > verw::kFirstWindow && !w->controls.empty() && x_layout.GetAktiv(w->number) == 1)
      numbers.push_back(w->number);
  return numbers;
}

void NcVerwModel::MarkOpenWindows(const std::vector<int>& numbers) {
  // Clearing first drops the marks of windows closed since loading. Numbers from kFirstListWindow
  // on are not recorded.
  x_layout.ClearAktiv();
  for (int n : numbers)
    if (n < verw::kFirstListWindow) x_layout.SetAktiv(n);
}

int NcVerwModel::SaveLayout() const {
  // 0 also means that nothing was written: a document that failed to load must not replace the
  // stored layout.
  if (x_errorState != verw::LoadError::kOk || x_settingsPath.empty()) return 0;
  return project::model::WriteLayout(x_layout, x_settingsPath, verw::kLayoutCountKey, verw::kLayoutWindowKey);
}

int NcVerwModel::SlotOfWindow(int number) const {
  // Only multiples of kWindowsPerSlot stand for slots, counted from 1: with 4 slots, the first
  // multiple gives slot 0, the fourth slot 3 and the fifth -1.
  if (number <= 0 || number % verw::kWindowsPerSlot != 0) return -1;
  const int slot = number / verw::kWindowsPerSlot - 1;
  return slot < x_slotCount ? slot : -1;
}

int NcVerwModel::OpenWindow(int number) {
  const int slot = SlotOfWindow(number);
  const auto program = slot >= 0 ? x_host.Program(slot) : std::nullopt;
  if (!program) return 0;
  const std::string path = program->folder + program->source;
  // If no existing file is found, the composed path is passed on unchanged, so the host decides
  // what happens then.
  x_host.OpenProgram(platform::fs::findExisting(path).value_or(path), *program);
  return 0;
}

std::vector<MissingProgram> NcVerwModel::MissingPrograms() const {
  std::vector<MissingProgram> missing;
  for (int slot = 0; slot < x_slotCount; ++slot) {
    std::string name;
    if (x_project.GetAchse(slot, name) != 1 || platform::fs::exists(x_folder + name)) continue;
    const auto program = x_host.Program(slot);
    // A slot without an entry in the host's table is listed under its file name.
    missing.push_back({slot, program ? program->title : name});
  }
  return missing;
}

bool NcVerwModel::RunEvents(masks::ControlEintrag& control, std::uint32_t code) {
  bool handled = false;
  for (masks::EreignisEintrag& event : control.events) {
    if (event.code != code) continue;
    // A matching code counts as handled even if the event has no actions.
    handled = true;
    const int steps = static_cast<int>(event.actions.size());
    // A list that jumps back on itself ends after as many steps as the mask engine allows.
    for (int i = 0, done = 0; i >= 0 && i < steps && done < masks::kMaxStepsPerEvent; ++done) {
      const masks::AktionsTeil& part = event.actions[static_cast<std::size_t>(i)].then;
      if (part.handler) part.handler(nullptr, control, part.param, part.panel, part.value);
      // next is a step number counted from 1: 3 continues at index 2, -1 ends the list, and 0 goes
      // on to the following step.
      i = part.next == -1 ? -1 : part.next > 0 ? part.next - 1 : i + 1;
    }
  }
  return handled;
}

// ---- the link ---------------------------------------------------------------

void NcVerwModel::Register() {
  NcLink* link = x_host.Link();
  // Without a link x_registration stays at -1, and OnConnect will refuse with a warning.
  if (!link) return;
  link->RegisterLinkListener(x_host.ViewWindow(), komm::kListenerBase);
  x_registration = 1;
}

void NcVerwModel::ReleaseLink() {
  if (x_online) {
    // The flag drops before the host is called, so a nested or repeated call cannot count out
    // twice.
    x_online = false;
    x_host.CountOut();
  }
  if (x_registration > 0) {
    if (NcLink* link = x_host.Link()) link->UnregisterLinkListener(x_host.ViewWindow(), komm::kListenerBase);
    // Reset even when the link is already gone, which makes a second release do nothing.
    x_registration = 0;
  }
}

void NcVerwModel::GoOnline() {
  // A repeated connect must not raise the host's counter again, since only one CountOut follows.
  if (x_online) return;
  x_host.CountIn();
  x_online = true;
}

void NcVerwModel::GoOffline() {
  // Only what this window counted in is counted out.
  if (x_online) {
    x_online = false;
    x_host.CountOut();
  }
  // Checked even if this window was not online.
  if (x_host.RParamWindowsOpen()) x_host.CloseManagementWindows();
}

bool NcVerwModel::PostAck(std::uint32_t message) const {
  NcLink* link = x_host.Link();
  return link && x_host.PostAck(link->LinkWindow(), message);
}

void NcVerwModel::OnConnect(std::uint32_t ackMessage) {
  if (x_registration < 1) {
    warnWithDetail(komm::kTextNotCreated);
    return;
  }
  // Read before the acknowledgement is posted, so the decision rests on the state at the time of
  // the request. If posting fails, nothing has been counted in.
  const bool goOnline = x_host.CommOnline();
  if (!PostAck(ackMessage)) {
    warnWithDetail(komm::kTextAckFailed);
    return;
  }
  if (goOnline) GoOnline();
}

void NcVerwModel::OnDisconnect(std::uint32_t ackMessage) {
  // Unlike connecting, this comes before the acknowledgement: the window is offline even if
  // posting fails.
  GoOffline();
  if (!PostAck(ackMessage)) warnWithDetail(komm::kTextDisconnectAckFailed);
}

bool NcVerwModel::OnLinkMessage(std::uint32_t message, platform::msg::WParam wParam) {
  if (message == verw::kLinkConnect) {
    // wParam carries the number of the message to be posted back as the acknowledgement.
    OnConnect(static_cast<std::uint32_t>(wParam));
    return true;
  }
  if (message == verw::kLinkDisconnect) {
    OnDisconnect(static_cast<std::uint32_t>(wParam));
    return true;
  }
  return false;
}

}  // namespace nc
