/*
 * Carries out the steps of a data fetch on the application's open project, with no project state
 * of its own: the configuration, catalogue and folder are looked up through the application at
 * each call. NewProject or AddController has to succeed first, because the methods for the record,
 * axes and files use the current controller's configuration without testing for null.
 * FinishProject then writes the project file, while RemoveNewProject and RemoveAddedController
 * undo the respective start.
 */
#include "tarvos32/ui/DataFetchProject.h"

#include <algorithm>

#include "curves/core/CKUDoc.h"
#include "link/core/ConnectionList.h"
#include "nc/core/CZipArchiv.h"
#include "platform/fs/Fs.h"
#include "tarvos32/convert/CProjektKonverter.h"
#include "project/model/ArchivEinstellungen.h"
#include "project/model/DateiHilfe.h"
#include "project/model/GleichlaufDlg.h"
#include "project/model/ProjKonfig.h"
#include "project/model/SteuerungsDefinition.h"
#include "tarvos32/ui/CMainApp.h"
#include "tarvos32/ui/CProjDoc.h"
#include "tarvos32/ui/CProjVW.h"

namespace tarvos32::ui {

namespace {

// Flag 1 marks the presets as filled; the INI disk conversion sets the same flag to 0 for a
// project without them.
project::model::NeuProjektVorgabe toPresets(const ctrllink::FetchPresets& p) {
  project::model::NeuProjektVorgabe presets;
  presets.flag = 1;
  presets.typName = p.typeName;
  presets.hauptvers = p.mainVersion;
  presets.ordnername = p.folderName;
  presets.datumskennung = p.dateIdentifier;
  return presets;
}

// The curve-table document over the controller folder's curve definition.
class FetchCurveDocument : public ctrllink::DataFetchCurves {
 public:
  explicit FetchCurveDocument(const std::string& folder) : x_doc(folder) {}
  KurvenDaten* Curves() override { return x_doc.GetControllerCurves().data(); }
  std::uint32_t Count() const override {
    return static_cast<std::uint32_t>(x_doc.GetControllerCurves().size());
  }
  void PreparePointLists() override { x_doc.PrepareControllerPoints(); }
  // The edited controller curves go into the document before it is written, otherwise the file
  // would lack them. Without a default path nothing is written and the result is -1.
  int WriteCurveFile() override {
    x_doc.TakeOverControllerCurves();
    const std::string path = x_doc.DefaultCurveFilePath();
    return path.empty() ? -1 : x_doc.WriteCurveFile(path);
  }

 private:
  curves::CKUDoc x_doc;
};

}  // namespace

ctrllink::ConnectionList* DataFetchProject::Connections() { return x_app.GetConnectionList(); }

std::string DataFetchProject::LanguagePrefix() const { return x_app.GetSprache(); }

// The name has to match exactly, including case. A missing catalogue gives the same -1 as an
// unknown type, so callers need only one test.
int DataFetchProject::TypeIndex(const std::string& typeName) const {
  auto* catalogue = x_app.GetCatalogue();
  if (!catalogue) return -1;
  for (int t = 0; t < catalogue->GetTypAnzahl(); ++t) {
    std::string name;
    if (catalogue->GetTypName(t, name) == 0 && name == typeName) return t;
  }
  return -1;
}

bool DataFetchProject::IsKnownType(const std::string& typeName) { return TypeIndex(typeName) >= 0; }

bool DataFetchProject::IsInstalledVersion(const std::string& typeName, const std::string& version) {
  const int type = TypeIndex(typeName);
  int count = 0;
  // The order of the two tests matters: a type of 0 or more proves that the catalogue exists, so
  // it is dereferenced only after that.
  if (type < 0 || x_app.GetCatalogue()->GetFirmwareAnzahl(type, count) != 0) return false;
  for (int i = 0; i < count; ++i) {
    std::string installed;
    if (x_app.GetCatalogue()->GetFirmwareVersion(type, i, installed) == 0 && installed == version)
      return true;
  }
  return false;
}

// As a new controller's record takes it from the catalogue.
int DataFetchProject::TypeAxisCount(const std::string& typeName) {
  const int type = TypeIndex(typeName);
  int count = 0;
  std::string stem, xStem;
  if (type < 0 || x_app.GetCatalogue()->GetNcProgramme(type, count, stem, xStem) != 0) return 0;
  // Keeps the count within what a project record can hold; an unknown type or a failed catalogue
  // lookup has already given 0.
  return std::clamp(count, 0, project::model::kMaxAxisCount);
}

bool DataFetchProject::IsProjectOpen() const { return x_app.IsProjectOpen() != 0; }

int DataFetchProject::CreateControllerFolder(const std::string& folderName) {
  // The name is the controller's text; the folder takes its name on disk.
  return project::model::CDateiHilfe().CreateFolderEx(
      x_app.GetProjectDir() + platform::fs::diskName(folderName) + "/", 0);
}

// The presets are stored in the application's shared object and passed on from there. Result 1 is
// handed through unchanged, 0 means that a project with a current controller is open, and
// everything else becomes -1.
int DataFetchProject::NewProject(const ctrllink::FetchPresets& p) {
  x_app.GetNeuProjektVorgabe() = toPresets(p);
  const int result = x_app.NewProject(x_app.GetNeuProjektVorgabe());
  if (result == 1) return 1;
  // A 0 that opened no project (nothing was started) is no project to fill.
  auto* konfig = x_app.GetProjKonfig();
  return result == 0 && IsProjectOpen() && konfig && konfig->HasCurrentController() ? 0 : -1;
}

int DataFetchProject::AddController(const ctrllink::FetchPresets& p) {
  CProjDoc* doc = x_app.GetProjectDoc();
  if (!doc || !doc->view()) return -2;
  x_app.GetNeuProjektVorgabe() = toPresets(p);
  // The count is taken before the call so that success can be proved: with 3 controllers before,
  // only 4 afterwards gives 0.
  const int before = x_app.GetProjKonfig()->GetControllerCount();
  const int result = doc->view()->AddController(x_app.GetNeuProjektVorgabe());
  if (result == 1) return 1;
  // A 0 that added nothing (the project is full) must not let the fetch
  // write over the selected controller.
  return result == 0 && x_app.GetProjKonfig()->GetControllerCount() == before + 1 ? 0 : -2;
}

// The project folder goes only when it is no root, home or program folder.
void DataFetchProject::RemoveNewProject() {
  // The folder is read while the project is still open, since it is needed after the close.
  const std::string folder = x_app.GetProjectDir();
  // Closed without asking; a project that stays open keeps its folder.
  if (x_app.CloseProject(-1) != 1) return;
  if (!folder.empty() && platform::fs::isDirectory(folder)) project::model::DeleteProjectFolder(folder);
}

void DataFetchProject::RemoveAddedController() {
  CProjDoc* doc = x_app.GetProjectDoc();
  if (doc && doc->view()) doc->view()->OnRemoveController(0);
}

void DataFetchProject::SetAddressAndPort(int address, int comPort) {
  auto* konfig = x_app.GetProjKonfig();
  konfig->SetAdresse(address);
  konfig->SetComPort(comPort);
}

// Builds the link parameters from the current controller's record. The port comes from the record
// too, so SetAddressAndPort has to run before this for a new port to take effect. The library path
// is the controller folder and file name joined as they are, with no separator added.
ctrllink::LinkConnection DataFetchProject::ControllerConnection() {
  const auto* konfig = x_app.GetProjKonfig();
  const project::model::VerbindungsAuskunft v = konfig->GetVerbindung();
  ctrllink::LinkConnection connection;
  connection.Set(static_cast<std::uint32_t>(v.kind), v.controllerFolder + v.libraryFile,
                 platform::msg::Hwnd::Null, 0, konfig->GetComPort(), v.baud, v.dataBits, v.parity, v.stopBits,
                 v.flow, v.busSetting);
  return connection;
}

std::string DataFetchProject::ControllerFolder() const {
  return x_app.GetProjectDir() + x_app.GetProjKonfig()->GetOrdnername() + "/";
}

int DataFetchProject::AxisCount() const { return x_app.GetProjKonfig()->GetAchsanzahl(); }

// The axis text of the record doubles as the file name, converted to its name on disk; no folder
// is put in front.
std::string DataFetchProject::AxisDefinitionFile(int i) const {
  std::string text;
  x_app.GetProjKonfig()->GetAchsText(i, text);
  return platform::fs::diskName(text);
}

std::string DataFetchProject::AxisName(int i) const {
  std::string name;
  x_app.GetProjKonfig()->GetAchse(i, name);
  return name;
}

void DataFetchProject::SetAxisActive(int i, bool active) {
  x_app.GetProjKonfig()->SetAchseAktiv(i, active ? 1 : 0);
}

// Null tells the fetch that the controller folder has no curve definition, so there are no curves
// to fill. Otherwise the caller owns the document.
std::unique_ptr<ctrllink::DataFetchCurves> DataFetchProject::CreateCurveDocument() {
  const std::string folder = ControllerFolder();
  if (!platform::fs::findExisting(folder + "ku.def")) return nullptr;
  return std::make_unique<FetchCurveDocument>(folder);
}

// The archive has to lie below the controller folder, because its path is made relative by cutting
// off the folder's length: with "/p/C1/" (6 characters), "/p/C1/a.zip" becomes "a.zip". A path
// shorter than the folder would make substr throw.
int DataFetchProject::UnpackArchive(const std::string& archivePath) {
  const std::string folder = ControllerFolder();
  return nc::CZipArchiv().UnpackArchive(archivePath.substr(folder.size()), folder, folder);
}

void DataFetchProject::StoreArchiveArea(const ctrllink::ArchiveArea& area) {
  project::model::CArchivEinstellungen settings;
  std::string folder = ControllerFolder();
  // ControllerFolder ends in a slash, which is dropped for the settings.
  folder.pop_back();
  // Loading comes before the setters, so that the fetched values are laid over the loaded settings
  // and not the other way round. In SetGroesse the second argument picks the value of the slot: 0
  // code length, 1 archive size, 2 definition count.
  settings.Load(*x_app.GetProjKonfig(), folder, area.areas);
  settings.SetAktiv(area.archiving);
  settings.SetGroesse(area.slot, 0, area.codeLength);
  settings.SetGroesse(area.slot, 1, area.archiveSize);
  settings.SetGroesse(area.slot, 2, area.definitionCount);
  settings.SetNcQuelle(area.sourceKept);
}

void DataFetchProject::DeleteFiles(const std::string& pattern) {
  project::model::CDateiHilfe().DeleteFiles(pattern);
}

int DataFetchProject::UpdateRParamWindows() {
  return ::CProjektKonverter::UpdateRParamWindows(*x_app.GetProjKonfig(), x_app.RParamGenerators());
}

GleichlaufDaten& DataFetchProject::SyncRunGroup() { return x_app.GetProjKonfig()->GetGleichlauf(); }

// The result is that of writing the project file alone; the check of the synchronous-run
// participants follows even when writing failed, and its outcome is not reported.
int DataFetchProject::FinishProject() {
  auto* konfig = x_app.GetProjKonfig();
  const int written = konfig->WriteProjectFile();
  project::model::CGleichlaufDlg(*konfig).CheckGleichlaufTeilnehmer(1);
  return written;
}

}  // namespace tarvos32::ui
