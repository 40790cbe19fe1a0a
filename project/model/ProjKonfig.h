#pragma once
// The open project's configuration: project texts, the ordered controller
// records, the current controller, the synchronous-run block, the mask-set
// references and the NC communication window. Reads and writes the project
// file ("._pr"). One per open project, in tarvos32, tarvini and brixel.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "project/model/ControllerSetup.h"
#include "project/model/ProjectEnvironment.h"
#include "project/model/ProjectRecords.h"

namespace platform::profile {
class ProfileDocument;
}

namespace project::model {

struct MaskenSatz;  // held, never created or freed here
class CSteuerungsDefinition;

// The ten connection results of GetVerbindung.
struct VerbindungsAuskunft {
  int kind = 0;
  std::string libraryFile;  // stem + ".dll"
  std::string baud;
  std::string parity;
  std::string dataBits;
  std::string stopBits;
  std::string controllerFolder;  // project folder + folder name + '/'
  std::string flow;
  std::string transferBaud;
  std::string busSetting;
};

// Beyond this the axis count of a project file is refused
// (ProjKonfigResult::kAxisCountTooLarge): the table is built from it before
// any key is read.
inline constexpr int kMaxAxisCount = 255;

// Results of the project-file functions of CProjKonfig; 0 is success. A
// number means what the function named beside it says.
namespace ProjKonfigResult {
inline constexpr int kOk = 0;
// ReadProjectFile.
inline constexpr int kNoProjectName = -2;       // "Projektname" missing; nothing else is read
inline constexpr int kBadControllerCount = -4;  // "Steuerungsanzahl" outside 1 to 128; nothing else read
inline constexpr int kBadConnectionLine = -5;   // a connection line cannot be parsed
inline constexpr int kCanBaudrateMissing = -6;  // a numbered "CANBaudrate" key is missing
inline constexpr int kGroupTooLarge = -8;       // AnzahlTeilnehmer or AnzahlAdresse above MaxAnzahlAchsen
inline constexpr int kParticipantMissing = -9;  // a numbered "Teilnehmer" key is missing
inline constexpr int kAddressListShort = -10;   // fewer addresses than AnzahlAdresse
// Our own: an axis count above kMaxAxisCount.
inline constexpr int kAxisCountTooLarge = -12;
// Our own: a controller's folder name ("Name Inhaltsverzeichnis") is not a
// single plain name (empty, ".", "..", a separator, ...).
inline constexpr int kBadFolderName = -13;
// Our own, WriteProjectFile: another program added, removed or renamed a
// controller since this configuration read the file; nothing was written
// and the message naming the change was shown.
inline constexpr int kControllersChanged = -14;
// ReadVersionNumber.
inline constexpr int kNoVersionNumber = -11;  // "VersionsNr.COM-SW PC" missing
// ReReadVersions and UpdateDatumskennung.
inline constexpr int kFileHasNoProjectName = -1;  // the file's "Projektname" is missing
inline constexpr int kNoSuchController = -2;      // no controller n (or no current one)
// UpdateDatumskennung.
inline constexpr int kIdNotWritten = -4;    // writing "Datumskennung" failed
inline constexpr int kNoDateTime = -5;      // date and time unavailable (the message was shown)
inline constexpr int kNoControllerId = -6;  // "Steuerungskennung" of "version.txt" missing
inline constexpr int kNoVersionFile = -7;   // "version.txt" not found
// WriteProjectFile and WriteControllerSection.
inline constexpr int kWriteFailed = -1;
}  // namespace ProjKonfigResult

class CProjKonfig {
 public:
  explicit CProjKonfig(ProjectEnvironment& env);
  virtual ~CProjKonfig();
  CProjKonfig(const CProjKonfig&) = delete;
  CProjKonfig& operator=(const CProjKonfig&) = delete;

  // Project file.
  int ReadProjectFile();
  int ReadVersionNumber();
  int ReReadVersions(int n);
  int UpdateDatumskennung(int n, const std::string& path, int afterConversion);
  // Under the file's lock, re-reads the file and changes there only what this
  // configuration changed since it last read or wrote it: what another
  // program wrote meanwhile stays, each controller's changes going to the
  // controller of that folder name. A file it was not read from is written
  // whole. A file whose controllers another program changed is not written
  // (kControllersChanged, after a message naming the change).
  int WriteProjectFile();
  int WriteControllerSection(int n, const SteuerungsDaten& record, const std::string& path);
  // Removes controller n from the list, clears the synchronous-run group and
  // then rewrites the project file; -2 for a bad n (nothing changes), else
  // the write's result.
  int RemoveControllerRecord(int n);

  // Adding, changing and removing controllers (ProjKonfigController.cpp).
  // The catalogue, the dialogs and the R-parameter window builder that they
  // use; the owner sets them before the first use (null: not available).
  void SetControllerServices(CSteuerungsDefinition* catalogue, ControllerDialogs* dialogs,
                             RParamWindowBuilder* rparam);
  // n: -2 the first controller of a new project, -1 before the first, else
  // after controller n. Results in ControllerResult.
  int SetupController(int n, const NeuProjektVorgabe& presets);
  int AskControllerSettings(SteuerungsDaten& record, int typeIndex, const NeuProjektVorgabe& presets);
  // 1 when text holds anything but decimal digits and blanks, else 0.
  static int CheckNumberList(const std::string& text);
  int EditController();
  int RemoveController(int n);
  // A controller removal cut short after the project file was written (the
  // program was killed): its folder, which no controller names any more, is
  // removed; one that cannot be is named in a message. Called when the
  // project is opened.
  void FinishInterruptedRemovals();
  int ReadVersionTxt(const std::string& path, std::string& version, std::string& mainVersion) const;
  // Converts the data of an old firmware in the current controller's folder.
  int ConvertOldFirmware();

  // Selection.
  int GetCurrentIndex() const { return m_index; }
  int SelectController(int n);
  int GetControllerCount() const { return static_cast<int>(m_list.size()); }
  const SteuerungsDaten* GetController(int n) const;
  SteuerungsDaten* GetCurrentRecord() { return m_current; }
  bool HasCurrentController() const { return m_current != nullptr; }
  // Appends a record and keeps the count text in step (setting up controllers).
  SteuerungsDaten& AppendController(const SteuerungsDaten& record);

  // Project.
  std::string GetProjectFilePath() const { return m_projectFile; }
  std::string GetProjectName() const { return m_projectName; }
  void SetProjectName(const std::string& name) { m_projectName = name; }
  std::string GetVersionNumber() const { return m_versionNumber; }
  void SetVersionNumber(const std::string& v) { m_versionNumber = v; }
  std::string GetControllerCountText() const { return m_countText; }
  GleichlaufDaten& GetGleichlauf() { return *m_gleichlauf; }
  const GleichlaufDaten& GetGleichlauf() const { return *m_gleichlauf; }
  int GetAnzahlTeilnehmer() const { return m_gleichlauf->anzahlTeilnehmer; }
  void SetAnzahlTeilnehmer(int n) { m_gleichlauf->anzahlTeilnehmer = n; }
  int GetTeilnehmer(int i, std::string& name) const;
  MaskenSatz* GetMdMaskenSatz() const { return m_mdMasken; }
  void SetMdMaskenSatz(MaskenSatz* m) { m_mdMasken = m; }
  MaskenSatz* GetRpMaskenSatz() const { return m_rpMasken; }
  void SetRpMaskenSatz(MaskenSatz* m) { m_rpMasken = m; }
  NcCommWindow* GetNcCommWindow() const { return m_ncWindow.get(); }
  bool IsNcOnline() const { return m_ncWindow && m_ncWindow->IsOnline(); }
  NcCommWindow* CreateNcCommWindow();
  void DestroyNcCommWindow();
  int IsDocumentOpen(int kind) const;
  ProjectEnvironment& Environment() const { return m_env; }

  // Current controller.
  std::string GetSteuerungstyp() const { return m_current->steuerungstyp; }
  std::string GetBestellnummer() const { return m_current->bestellnummer; }
  std::string GetSWVersion() const { return m_current->swVersion; }
  void SetSWVersion(const std::string& v);
  std::string GetHauptversion() const { return m_current->hauptvers; }
  void SetHauptversion(const std::string& v);
  std::string GetDatumskennung() const { return m_current->datumskennung; }
  void SetDatumskennung(const std::string& v);
  std::string GetAdresse() const { return m_current->adresse; }
  void SetAdresse(int address);
  std::string GetName() const { return m_current->name; }
  // The folder's name on disk: the record keeps the project file's text
  // (Windows-1252), the disk holds its UTF-8 form (or, until the project is
  // next written, the bytes an earlier build used).
  std::string GetOrdnername() const;
  std::string GetComPort() const { return m_current->comPort; }
  void SetComPort(int port);
  int GetAchsanzahl() const;
  int GetAchse(int i, std::string& name) const;
  int SetAchseAktiv(int i, int on);
  int GetAchsText(int i, std::string& text) const;
  int GetCANBaudrateAnzahl() const { return static_cast<int>(m_current->canBaudraten.size()); }
  int GetCANBaudrate(int i, std::string& text) const;
  int SetCANBaudraten(const std::vector<std::string>& list, int current);
  int GetAktuelleCANBaudrate() const { return m_current->aktuelleCanBaudrate; }
  std::string GetNCHidden() const { return m_current->ncHidden; }
  void SetNCHidden(const std::string& v);
  std::string GetNCHiddenAktiv() const { return m_current->ncHiddenAktiv; }
  void SetNCHiddenAktiv(const std::string& v);
  int GetSteuerungskennungstyp() const { return m_current->steuerungskennungstyp; }
  void SetSteuerungskennungstyp(int v) { m_current->steuerungskennungstyp = v; }
  int GetFirmwaremenu() const { return m_current->firmwaremenu; }
  void SetFirmwaremenu(int v) { m_current->firmwaremenu = v; }
  VerbindungsAuskunft GetVerbindung() const;
  void SetVerbindung(int kind, const std::string& libraryFile, const std::string& baud,
                     const std::string& parity, const std::string& dataBits, const std::string& stopBits,
                     const std::string& flow, const std::string& transferBaud, const std::string& busSetting);
  std::string GetSchnittstellenTextPfad() const;
  std::string GetDiagnosePfad() const;

 private:
  ProjectEnvironment& m_env;
  int m_index = 0;
  SteuerungsDaten* m_current = nullptr;
  std::vector<std::unique_ptr<SteuerungsDaten>> m_list;
  std::string m_projectFile;
  std::string m_projectName;
  std::string m_versionNumber;
  std::string m_countText;
  MaskenSatz* m_mdMasken = nullptr;
  MaskenSatz* m_rpMasken = nullptr;
  std::unique_ptr<NcCommWindow> m_ncWindow;
  std::unique_ptr<GleichlaufDaten> m_gleichlauf;

  // Set-up helpers (ProjKonfigController.cpp).
  int chooseType(const NeuProjektVorgabe& presets, int& typeIndex, std::string& typeName);
  void fillFromCatalogue(int typeIndex, const std::string& typeName, SteuerungsDaten& record);
  int makeDateIdentifier(const NeuProjektVorgabe& presets, SteuerungsDaten& record);
  int fillControllerFolder(int position, int count);
  void undoSetup(int position, int count, const std::string& target);
  int renameControllerFolder(const std::string& from, const std::string& to);
  // Removes a controller folder (a link as a link); a ControllerResult.
  int removeControllerFolder(const std::string& folder) const;
  // The next write finds the controller renamed from "from" under "to".
  void noteRename(const std::string& from, const std::string& to);
  void insertRecord(int position, std::unique_ptr<SteuerungsDaten> record);
  // Controller folders that an earlier build named with the project file's
  // Windows-1252 bytes take their UTF-8 names.
  void renameLegacyFolders() const;
  // The whole project file as this configuration writes it.
  platform::profile::ProfileDocument fileDocument() const;

  // The file as this configuration last read or wrote it, and where: what
  // the next write compares with to find what this program changed.
  std::unique_ptr<platform::profile::ProfileDocument> x_written;
  std::string x_writtenPath;
  // Folder names (in lower case) that this program gave controllers since
  // then, each with the name the file still has.
  std::map<std::string, std::string> x_renamedFrom;

  CSteuerungsDefinition* x_catalogue = nullptr;
  ControllerDialogs* x_dialogs = nullptr;
  RParamWindowBuilder* x_rparam = nullptr;
};

}  // namespace project::model
