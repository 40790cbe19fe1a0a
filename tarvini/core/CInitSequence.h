#pragma once
// The initialisation of one controller from its project, as a step machine
// without widgets: every step queues one request on the link (or posts one
// message to itself) and the completion message, handed to OnMessage, checks
// the result and goes on. Order: identification, check script, start of the
// initialisation mode, bus table (with an optional baud switch), machine-data
// definitions, NC programs, fault dialog and its texts, process mask, curves,
// synchronous run, project identification, baud back, end of the mode.
// Every path ends with the end message, which closes the progress dialog,
// restores the controller's address and closes the link; the project file
// is never written.

#include <array>
#include <string>
#include <vector>

#include "platform/text/Text.h"
#include "records/GleichlaufDaten.h"
#include "tarvini/core/CheckScript.h"
#include "tarvini/core/InitRunPorts.h"
#include "tarvini/core/InitSteuerungsDaten.h"

namespace tarvini {

class CInitSequence {
 public:
  // folder: the controller folder with its trailing separator; language:
  // the prefix of the language files ("d_").
  CInitSequence(InitHost& host, InitLink& link, InitSteuerungsDaten& controller, std::string folder,
                std::string language, const GleichlaufDaten& group);

  // Connects, asks and queues the identification. True when the run goes on
  // (the host then shows its progress dialog until CloseProgress); false
  // when it did not, in which case the end message may still be posted and
  // must reach OnMessage.
  bool Start(bool noQuestions);
  void OnMessage(int message, int code, int value);
  bool Running() const { return x_running; }

 private:
  std::string T(int id) { return x_host.Text(id); }
  std::string WithError(int textId, int code, int value);
  std::string Formatted(int textId, const std::vector<platform::text::FormatArg>& args);
  void Fail(int textId, int code, int value, int abortText);
  void Abort(int textId);
  int AxisCount() const;
  int Station() const;
  bool HasBusTableExport() const;
  std::string FolderFile(const std::string& name) const { return x_folder + name; }
  // A file of the controller folder as it is spelt there, whatever the
  // letter case its name is asked in.
  std::string ProgramFile(const std::string& name) const;
  // A message about one file ends with the file's path on a line of its own.
  void ShowAbout(const std::string& text, const std::string& path);
  void FailNcProgram(int code, int value);

  bool ConfirmRun();
  void OnIdentified(int code, int value);
  void NextCheckCommand();
  void OnCheckCommandDone(int code, int value);
  void StartInitMode(int completion, int abortText);
  void OnInitStarted(int code, int value);
  void SwitchToTransferBaud();
  void OnStation0Identified(int code, int value);
  void OnSwitchedToTransferBaud(int code, int value);
  void OnSendBusTable(int code, int value);
  void OnBusTableSent(int code, int value);
  void OnBusTableThroughTerminal(int code, int value);
  void OnDefinitionsStart(int code, int value);
  void SendDefinitions(int axis, int completion);
  void OnAxisDefinitionsSent(int code, int value);
  void OnAxis0DefinitionsSent(int code, int value);
  bool HasNcProgram(int axis) const;
  void SendNcProgram(int axis);
  void OnNcProgramSent(int code, int value);
  void SendFile(const char* name, int progressText, int completion, int failureText, bool mask);
  void OnFaultDialogSent(int code, int value);
  void OnFaultTextsSent(int code, int value);
  void OnProcessMaskSent(int code, int value);
  void OnCurvesSent(int code, int value);
  void OnSyncRunSent(int code, int value);
  void OnProjectIdSent(int code, int value);
  void OnSwitchedBackBaud(int code, int value);
  void EndInitMode();
  void OnInitEnded(int code, int value);
  void OnRunEnd(int code, int value);

  InitHost& x_host;
  InitLink& x_link;
  InitSteuerungsDaten& x_controller;
  std::string x_folder;
  std::string x_language;
  const GleichlaufDaten& x_group;

  bool x_running = false;
  int x_savedAddress = 0;
  std::array<char, 2048> x_identification{};
  bool x_baudSwitched = false;
  std::string x_workingBaud;
  std::string x_transferBaud;
  int x_axis = 0;
  std::string x_stepName;
  std::string x_codePath, x_archivePath;  // of the NC program being sent
  CheckScript x_check;
  CheckGroup x_group3;
  std::array<char, 20> x_reply{};
};

}  // namespace tarvini
