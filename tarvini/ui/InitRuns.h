#pragma once
// The two runs of the project view for the current controller: the
// initialisation and the firmware check. Each run lives until its end
// message; while one runs, the modal progress dialog is up and the view
// hands the run's messages here. A run started from the command line closes
// the program when it is over.

#include <functional>
#include <memory>
#include <string>

#include "link/core/CReceiverProtoWnd.h"
#include "tarvini/core/CFirmwareCheck.h"
#include "tarvini/core/CInitSequence.h"
#include "tarvini/core/ReceiverInitLink.h"
#include "tarvini/core/TerminalProgram.h"
#include "tarvini/ui/InitRunHost.h"

namespace tarvini {
class CInitProjekt;
}

namespace tarvini::ui {

class CProjDoc;
class CProjVW;

class InitRuns {
 public:
  // closeMainWindow ends the program after a run from the command line.
  InitRuns(CProjVW& view, CProjDoc& document, ctrllink::CReceiverProtoWnd& link, std::string programFolder,
           std::string languagePrefix, std::function<void()> closeMainWindow);
  ~InitRuns();

  void Initialise();
  void FirmwareCheck();
  // A message of the running run (completion, step or end).
  void OnMessage(int message, int code, int value);
  bool Running() const;

 private:
  bool PrepareRun();
  void WaitForEnd();
  void Finish();

  CProjVW& x_view;
  CProjDoc& x_document;
  ctrllink::CReceiverProtoWnd& x_link;
  std::string x_programFolder;
  std::string x_languagePrefix;
  std::function<void()> x_closeMainWindow;
  InitRunHost x_host;
  std::unique_ptr<ReceiverInitLink> x_runLink;
  std::unique_ptr<CInitSequence> x_sequence;
  std::unique_ptr<TerminalProgram> x_terminal;
  std::unique_ptr<CFirmwareCheck> x_check;
  std::string x_answer;  // the terminal program's last answer
  std::function<void()> x_onEnd;
};

}  // namespace tarvini::ui
