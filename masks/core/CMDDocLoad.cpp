// Loading a parameter mask document and choosing its configuration.
#include <array>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MDocUi.h"
#include "platform/fs/Fs.h"
#include "project/paramdef/ParamDefSets.h"

namespace masks {

using project::model::Message;

namespace {

// The definition-set operations' texts and boxes, through the message sink.
class SinkParamDefHost : public ParamDefHost {
 public:
  std::string LoadText(int id) const override { return project::model::textById(id); }
  // The text arrives complete, so it goes in as a literal and not as a text number.
  void ShowMessage(const std::string& message, bool stopIcon) override {
    Message m = Message().literal(message);
    m.icon = stopIcon ? project::model::MessageIcon::Stop : project::model::MessageIcon::None;
    project::model::showMessage(m);
  }
};

}  // namespace

// The window list receives raw pointers to the tables and texts, so both must exist before it is
// created. After that tables_ must not be resized or replaced without giving the list the new
// address, as LoadLimitedTables does.
void CMDDoc::CreateParts() {
  konfig_ = std::make_unique<CMDKonfigDlg>();
  tables_ = std::vector<CParamDefTabelle>(static_cast<std::size_t>(panelCount_));
  texts_ = std::make_unique<CTextTabelle>();
  // The list gets the handlers by position alone, so the order is part of the contract. The
  // lambdas fit methods with different parameters to one signature.
  const std::array<AktionsHandler, CFensterliste::kHandlerCount> handlers = {
      [this](CMDvw* v, ControlEintrag& c, int n, int p, double x) { return RefreshWindow(v, c, n, p, x); },
      [this](CMDvw* v, ControlEintrag& c, int, int, double) { return SpeicherComboWert(v, c); },
      [this](CMDvw* v, ControlEintrag& c, int n, int p, double x) { return SetzeWertMdatum(v, c, n, p, x); },
      [this](CMDvw*, ControlEintrag&, int, int, double) { return LeerFunktion(); },
      [this](CMDvw* v, ControlEintrag&, int n, int, double) { return FensterOeffnen(v, n); },
      [this](CMDvw* v, ControlEintrag& c, int n, int p, double) { return PruefMDatum(v, c, n, p, '>'); },
      [this](CMDvw* v, ControlEintrag& c, int n, int p, double) { return PruefMDatum(v, c, n, p, '<'); },
      [this](CMDvw* v, ControlEintrag& c, int n, int p, double) { return PruefMDatum(v, c, n, p, '!'); },
      [this](CMDvw* v, ControlEintrag& c, int n, int p, double x) {
        return SetzeBitMdatum(v, c, n, p, x, true);
      },
      [this](CMDvw* v, ControlEintrag& c, int n, int p, double x) {
        return SetzeBitMdatum(v, c, n, p, x, false);
      },
      [this](CMDvw* v, ControlEintrag& c, int n, int p, double) { return SendeWertMdatum(v, c, n, p); },
      [this](CMDvw* v, ControlEintrag& c, int n, int p, double) { return HoleWertMdatum(v, c, n, p); }};
  list_ = std::make_unique<CFensterliste>(panelCount_, setup_.controllerFolder, tables_.data(), texts_.get(),
                                          handlers);
}

// Runs the stages in order, each just if the ones before succeeded: configuration, tables, texts,
// windows, limited tables, layout. The tables are loaded twice, because which parameters the masks
// use is known only after the windows are loaded. A bad layout file is reported but does not fail
// the load.
int CMDDoc::Load() {
  CreateParts();
  std::string textFile;
  int listIndex = -1;
  int result = SelectConfiguration(textFile, listIndex);
  if (result == 0) {
    // Panel names come from the project file: plain names inside the controller folder.
    SinkParamDefHost host;
    // All names are checked before the first table is loaded, and each bad one gets its own
    // message.
    for (const std::string& name : set_->panelNames)
      if (!platform::fs::isPlainName(name)) {
        host.ShowMessage(platform::text::fillPlaceholders(
                             host.LoadText(project::paramdef::kMsgDefinitionNotLoaded), {name}),
                         true);
        result = LoadResult::kTables;
      }
    if (result == 0 && LoadParamDefTables(set_->panelNames, setup_.controllerFolder, setup_.languagePrefix,
                                          tables_, {}, host) != 0)
      result = LoadResult::kTables;
  }
  int sub = 0;
  if (result == 0) result = LoadTexts(textFile);
  if (result == 0) {
    const int r = LoadWindows(listIndex);
    // Splits the combined code: 3004 would give result 3 and sub-code 4. Sub-codes must therefore
    // stay below 1000.
    result = r / 1000;
    sub = r % 1000;
  }
  if (result == 0) result = LoadLimitedTables();
  if (result == 0) ReadLayoutFile();
  if (result == LoadResult::kTexts) sub = 1;
  // Table errors have already been shown through the host, and a missing configuration is passed
  // on without a message here.
  if (result == LoadResult::kBinaryFile || result == LoadResult::kCompile || result == LoadResult::kTexts)
    ShowLoadError(result, sub);
  loadResult_ = result;
  return result;
}

// Tries the file with the language prefix first and falls back to the one with "e_". A name that
// is not plain counts as a missing text file.
int CMDDoc::LoadTexts(const std::string& textFile) {
  const std::string& folder = setup_.controllerFolder;
  if (!platform::fs::isPlainName(textFile)) return LoadResult::kTexts;
  if (texts_->Load(folder + setup_.languagePrefix + textFile) == 0) return 0;
  if (texts_->Load(folder + "e_" + textFile) == 0) return 0;
  return LoadResult::kTexts;
}

// One missing file is enough for false; an empty list of names gives true.
bool CMDDoc::BinaryFilesExist() const {
  for (const std::string& name : set_->standardBinaryFiles)
    if (!platform::fs::exists(setup_.controllerFolder + name)) return false;
  return true;
}

// The result as code * 1000 + sub-code.
int CMDDoc::LoadWindows(int listIndex) {
  const std::string& folder = setup_.controllerFolder;
  // A negative index means there is no configuration list: the set's standard binary files are
  // used, and all of them must be present before the first is read.
  if (listIndex < 0) {
    if (!BinaryFilesExist()) return LoadResult::kBinaryFile * 1000 + LoadResult::kBinaryMissing;
    for (const std::string& name : set_->standardBinaryFiles)
      if (const int r = list_->ReadBinaryFiles(folder + name, "", ""); r != 0)
        return LoadResult::kBinaryFile * 1000 + r;
    return 0;
  }
  const CMDKonfigDlg::Selection& c = configuration_;
  // An existing binary file is read as it is; the definition file is compiled only when there is
  // none.
  if (platform::fs::exists(folder + c.binaryFile)) {
    const int r = list_->ReadBinaryFiles(
        folder + c.binaryFile, folder + setup_.languagePrefix + c.pictureFile, folder + "e_" + c.pictureFile);
    return r == 0 ? 0 : LoadResult::kBinaryFile * 1000 + r;
  }
  // Removed before compiling, so ReadLayoutFile finds no layout later in this load and returns
  // quietly.
  platform::fs::removeFile(folder + set_->layoutFile);
  konfig_->StoreLastConfiguration();
  const int r = list_->CompileDefinitions(folder, c.definitionFile);
  // Written even when compiling failed, so it comes before the test of the result.
  list_->WriteCrossReference();
  if (r != 0) return LoadResult::kCompile * 1000 + r;
  // Notes that compiled windows are ready to be written as a binary file. LoadLimitedTables takes
  // this back if its tables fail.
  writeBinary_ = true;
  return 0;
}

// Replaces the full tables with ones filtered to the parameters in the list's value maps. Without
// maps the full tables stay in use.
int CMDDoc::LoadLimitedTables() {
  const ValueMaps* maps = list_->GetValueMaps();
  if (!maps) return 0;
  std::vector<CParamDefTabelle> limited(static_cast<std::size_t>(panelCount_));
  // The old tables move into the local vector and live until the function returns, so the list's
  // old pointer stays valid until the next line replaces it.
  tables_.swap(limited);
  list_->SetParamDefTabellen(tables_.data());
  SinkParamDefHost host;
  const std::vector<ParamNumberSet> filters(maps->begin(), maps->end());
  int result = 0;
  // The parameter lists are checked only after a successful load.
  if (LoadParamDefTables(set_->panelNames, setup_.controllerFolder, setup_.languagePrefix, tables_, filters,
                         host) != 0 ||
      CheckParameterLists(filters, tables_, panelCount_, prefix_, host) != 0)
    result = LoadResult::kTables;
  if (result != 0) writeBinary_ = false;
  return result;
}

// No layout file is a normal case and gives no message.
void CMDDoc::ReadLayoutFile() {
  const std::string path = setup_.controllerFolder + set_->layoutFile;
  if (!platform::fs::exists(path)) return;
  const int r =
      project::model::ReadLayout(layout_, path, configuration_.countKey, configuration_.sectionPrefix);
  if (r != 0)
    Tell(Message()
             .text(MdText::kLayoutBad)
             .literal(platform::text::format(": %d:  %d", LoadResult::kLayout, r)));
}

// Needs the window list, so CreateParts must have run. File and section are added when the list
// has recorded an error file.
void CMDDoc::ShowLoadError(int code, int sub) {
  Message m = Message().text(MdText::kErrorCaption).literal(platform::text::format(": %d:  %d", code, sub));
  if (!list_->GetErrorFile().empty())
    m.literal("\n" + list_->GetErrorFile() + "\n" + list_->GetErrorSection());
  Tell(m);
}

// Leaves the chosen configuration in configuration_, which LoadWindows and ReadLayoutFile read
// later. listIndex goes back to the caller to choose between standard and configured files.
int CMDDoc::SelectConfiguration(std::string& textFile, int& listIndex) {
  konfig_->SetDocument(this, ui_);
  konfig_->SetFiles(setup_.controllerFolder, set_->layoutFile, set_->listFile, set_->standardTextFile,
                    setup_.languagePrefix);
  listIndex = konfig_->ReadList();
  if (listIndex == KonfigResult::kNoList) konfig_->SetStandard(*set_);
  if (listIndex == KonfigResult::kListRead) {
    const std::string last = konfig_->GetLastConfiguration();
    int i = konfig_->FindByName(last);
    // The remembered configuration is no longer in the list, so the user is told and asked, even
    // if just one is left.
    if (i < 0 && !last.empty()) {
      Tell(Message().text(MdText::kConfigVanished, {last}));
      i = konfig_->RunDialog();
    } else if (i < 0) {
      // With nothing remembered, a single configuration is taken without asking.
      i = konfig_->GetCount() == 1 ? 0 : konfig_->RunDialog();
    }
    // The index is still negative if the dialog was cancelled; IsSelected below decides whether
    // there is a configuration.
    konfig_->Select(i, true);
  }
  if (!konfig_->IsSelected()) return LoadResult::kNoConfiguration;
  configuration_ = konfig_->GetSelection();
  textFile = configuration_.textFile;
  return 0;
}

// Cancelling, or choosing the current configuration again, changes nothing. Otherwise the masks of
// this kind are reopened; the loaded tables and windows are not changed in place.
void CMDDoc::OnChangeConfiguration() {
  const int previous = konfig_->GetCurrentIndex();
  const int chosen = konfig_->RunDialog();
  if (chosen < 0) return;
  konfig_->Select(chosen, false);
  if (konfig_->GetCurrentIndex() == previous) return;
  CMDKonfigDlg::SetFirstChoice(false);
  if (ui_) ui_->ReopenKind(set_->kind);
}

// The null test is needed because the configuration part does not exist before Load.
bool CMDDoc::OnUpdateChangeConfiguration() const { return konfig_ && konfig_->GetCount() > 1; }

}  // namespace masks
