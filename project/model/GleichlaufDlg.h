#pragma once
// The synchronous-run group of a project: which controllers take part (from
// their firmware's [Gleichlauf] declaration), the master and the mode, the
// check of a stored group and the storing. The dialog's widgets come with
// the project window and drive this object; the answers of its controls
// (mode buttons, master selection) are the setters below.

#include <string>
#include <vector>

#include "project/model/ProjKonfig.h"

namespace project::model {

class CGleichlaufDlg {
 public:
  explicit CGleichlaufDlg(CProjKonfig& konfig);
  virtual ~CGleichlaufDlg() = default;

  // 1 when the dialog is to be shown.
  int Prepare();
  // Dialog opening: the stored block into the work block, mode and master.
  void OnInitDialog();
  // OK: stores the group when it changed; 1 stored, 0 unchanged, -1 the
  // project file could not be written (16072 shown).
  int OnOK();
  int CheckGleichlaufTeilnehmer(int show);
  int CheckParticipantFirmware(const std::string& controllerFolder);
  int BuildGroup();
  int UpdateParticipantIdentifiers();
  int DissolveGroup();

  void SetMode(int mode);
  int GetMode() const { return m_mode; }
  void SetMasterIndex(int index);
  int GetMasterIndex() const { return m_master; }
  std::string GetMasterName() const;
  const std::vector<std::string>& GetParticipants() const { return m_participants; }
  // The participants as control 15143 lists them, each line ended by "\r\n".
  std::string GetParticipantText() const;
  const GleichlaufDaten& GetWorkBlock() const { return m_work; }

 private:
  int findController(const std::string& folderName) const;
  int selectParticipants();
  int renewIdentifier(const std::string& name, std::vector<std::string>& renewed);
  void renewStored(std::vector<std::string>& renewed, int& result);
  void showRenewed(const std::vector<std::string>& renewed) const;
  bool differsFromStored() const;
  void restoreCurrent(int index);

  CProjKonfig& m_konfig;
  GleichlaufDaten m_work;
  int m_smallestMax = -1;
  int m_version = -1;
  std::vector<std::string> m_participants;
  int m_master = 0;
  int m_mode = 1;
};

}  // namespace project::model
