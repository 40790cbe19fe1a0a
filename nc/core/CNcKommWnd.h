#pragma once
// The NC communication window: one hidden message target per open project
// that holds what the NC windows of the current controller share: the
// program table, the editor settings of "nc.ini", the compiler, the
// R-parameter window generator and the online counter. It is the link's
// listener for the NC side (base 0x65F): on connect it compares every
// program with the controller's, offers to send or fetch when they differ,
// runs the transfers as a series under a progress dialog and answers the
// connect once the series has ended, online only when all went well.
//
// The series runs on completion messages and never waits: the progress
// dialog is shown, its text replaced and closed through the host. A
// disconnect that arrives while a series runs is answered when the series
// has ended; every notification is answered exactly once.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nc/core/NcCompilerClient.h"
#include "nc/core/NcKommHost.h"
#include "nc/core/NcProgramTable.h"
#include "nc/core/NcSettingsFile.h"
#include "platform/msg/Clock.h"
#include "platform/msg/MessageWindow.h"
#include "records/CParamDefTabelle.h"
#include "project/model/ProjectEnvironment.h"

namespace masks {
class CRParamFensterGenerator;
}

namespace nc {

class CNcKommWnd : public project::model::NcCommWindow {
 public:
  using Hwnd = platform::msg::Hwnd;

  // Builds the program table, reads the R-parameter template (6114 when it
  // does not read) and loads the editor settings. The compiler comes with
  // CreateCompiler.
  explicit CNcKommWnd(NcKommHost& host, platform::msg::Clock* clock = nullptr);
  // Closes a progress dialog still shown, releases the compiler and writes
  // the editor settings.
  ~CNcKommWnd() override;
  CNcKommWnd(const CNcKommWnd&) = delete;
  CNcKommWnd& operator=(const CNcKommWnd&) = delete;

  // The message target and its listener registration; Create always gives 0.
  int Create() override;
  void Destroy() override;
  Hwnd GetSafeHwnd() const { return x_window ? x_window->hwnd() : Hwnd::Null; }
  void CreateCompiler(const NcCompilerClient::ShowMessage& show, NcCompilerClient::AskYesNo ask = {});

  bool IsOnline() const override { return x_online > 0; }
  void CountIn() { ++x_online; }
  void CountOut() {
    if (x_online > 0) --x_online;
  }

  int SlotCount() const { return x_table.slotCount(); }
  std::optional<NcProgramEntry> GetProgram(int slot) const { return x_table.program(slot); }
  bool IsSynchronized(int slot) const;
  const NcSettingsPaths& SettingsPaths() const { return x_paths; }
  NcSettingsFile& Settings() { return x_settings; }
  NcCompilerClient& Compiler() { return x_compiler; }
  // The generator with its template read; null when the template did not read.
  masks::CRParamFensterGenerator* Generator() const { return x_generator.get(); }
  // The R-parameter windows of a slot built anew from a definition table in
  // memory and written: 0, or a komm::RebuildResult code.
  int RebuildSlotWindows(int slot, const CParamDefTabelle& table);

  // The link's messages; true when the message was one of them.
  bool OnMessage(std::uint32_t message, platform::msg::WParam wParam, platform::msg::LParam lParam);
  // lParam of the notifications names the link object; the answers go to
  // the link's window.
  void OnLinkConnect(std::uint32_t ackMessage);
  void OnLinkDisconnect(std::uint32_t ackMessage);
  void OnSendDone(std::uint32_t code, std::uint32_t value);
  void OnFetchDone(std::uint32_t code, std::uint32_t value);

  // Answers the connect notification still owed (6104 when it cannot be
  // posted) and counts in when asked to go online; false on that failure.
  bool AcknowledgeConnect(bool online);
  void RequestNcWindowsClose();

  void CompareProgramsAtConnect();
  void ResolveProgramDifferences();
  void SendMarkedPrograms();
  void FetchMarkedPrograms();
  // After a complete fetch series; true when every step succeeded. A failed
  // step shows 6130 and restores the slots' files from their backups.
  bool ProcessFetchedPrograms();
  // The NC properties command.
  void EditProperties();

  // The running series' completion message, 0 between series.
  std::uint32_t RunningSeries() const { return x_series; }
  // The fetched (code size, archive size, definition count) of a slot.
  std::array<std::uint32_t, 3> FetchedCounts(int slot) const;
  std::pair<int, int> ArchiveFlags() const { return {x_archivePresent, x_archiveSource}; }

 private:
  enum class Series { kSend, kFetch };

  int SendNextProgram(int slot);
  int FetchProgramZip(int slot);
  // The archive switches of the properties into the project; changed ones
  // make every program compile again.
  void ApplyArchiveProperties(project::model::CArchivEinstellungen& settings, const NcProperties& before,
                              const NcProperties& p);
  void StartSeries(Series kind);
  void EndSeries(int result, bool complete);
  int NextUnsynchronised(int after) const;
  std::string ProgressText(Series kind, int slot) const;
  // The link's text of a failed transfer of slot's program, naming its file.
  bool ShowLinkError(std::uint32_t code, std::uint32_t value, int slot) const;
  std::string TransferFile(int slot, std::uint32_t code) const;
  void AnswerDisconnect(std::uint32_t ackMessage, Hwnd link);
  Hwnd linkWindow() const;

  // Synchronisation steps (0 or a SyncError code).
  int AskFetch(int& choice);
  int BackupAll();
  int DeleteAll();
  int UnpackArchives();
  void TakeArchiveFlags();
  int WriteSizes();
  int RebuildAllRParamWindows();
  void TakeForeignTexts();
  void FailSynchronisation(int code);
  std::vector<int> UnsynchronisedSlots() const;
  std::string TransferList() const;

  NcKommHost& x_host;
  platform::msg::Clock* x_clock;
  int x_axisCount = 0;
  NcSettingsPaths x_paths;
  NcSettingsFile x_settings;
  NcCompilerClient x_compiler;
  std::unique_ptr<masks::CRParamFensterGenerator> x_generator;
  NcProgramTable x_table;
  int x_created = -1;
  int x_online = 0;
  std::uint32_t x_series = 0;
  // The connect notification owed an answer.
  bool x_ackPending = false;
  std::uint32_t x_ackMessage = 0;
  Hwnd x_linkWindow = Hwnd::Null;
  // A disconnect that came while a series ran.
  bool x_disconnectPending = false;
  std::uint32_t x_disconnectAck = 0;
  Hwnd x_disconnectWindow = Hwnd::Null;
  std::vector<int> x_synchronised;
  int x_archivePresent = -1;
  int x_archiveSource = -1;
  std::array<std::uint32_t, 2> x_fetchResult{};
  std::uint32_t x_fetchDefinitions = 0;
  std::vector<std::array<std::uint32_t, 3>> x_fetched;
  int x_sendSlot = -1;
  int x_fetchSlot = -1;
  bool x_progressShown = false;
  int x_lastResult = 0;
  bool x_seriesComplete = false;
  CParamDefTabelle x_sending;  // the definitions of the program being sent
  std::unique_ptr<platform::msg::MessageWindow> x_window;
};

// Builds the R-parameter windows of one slot from its definition file:
// 0, or a komm::RebuildResult code.
int RebuildRParamWindows(const project::model::CProjKonfig& project, const NcProgramEntry& program);

}  // namespace nc
