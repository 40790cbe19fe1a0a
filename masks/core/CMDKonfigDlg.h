#pragma once
// The configurations of a mask family: the list file of the controller
// folder, the remembered configuration in the layout file, the access
// decision with its code, and the current selection of one document. The
// dialog itself is the mask windows' (through MDocUi); this is its state.
// Access codes are a user-interface gate only: they are never shown, logged
// or put into a message.

#include <memory>
#include <string>
#include <vector>

#include "masks/core/MaskenSatz.h"
#include "platform/text/Text.h"

namespace masks {

class CMDDoc;
class MDocUi;

struct KonfigEintrag {
  std::string baseName;
  std::string definitionFile;  // base + ".ini"
  std::string binaryFile;      // base + ".bin"
  std::string pictureFile;     // base + "_bmp.bin"
  std::string countKey;        // "Anz_" + base
  std::string sectionPrefix;   // "F_" + base
  std::string description;     // '_' shown as blanks
  std::string accessCode;      // empty, or exactly 8 characters
  std::string textFile;        // base + "_itx.txm"
};

// What an entry in the access-code dialog amounts to.
enum class CodeCheck { kWrong, kAccepted, kMaster };
CodeCheck CheckAccessCode(const std::string& entry, bool masterChecked, const std::string& accessCode,
                          const std::string& masterCode);

class CMDKonfigDlg {
 public:
  // The current selection's files.
  struct Selection {
    std::string binaryFile, definitionFile, pictureFile, accessCode, countKey, sectionPrefix, textFile;
  };

  void SetDocument(CMDDoc* doc, MDocUi* ui);
  void SetFiles(std::string folder, std::string layoutFile, std::string listFile, std::string standardText,
                std::string languagePrefix);
  // -1 no list file, -2 a message was shown and the list is empty, 0 filled.
  int ReadList();
  int Select(int index, bool offerMaster);
  bool CheckAccess(int index, bool offerMaster);
  void Apply(int index);
  void SetStandard(const MaskenSatz& set);
  bool IsUsable(int index) const;
  std::string GetLastConfiguration() const;
  void StoreLastConfiguration() const;
  int FindByName(const std::string& baseName) const;
  void ClearList();
  // Shows the dialog: the row chosen at OK (-1 without a selection or at
  // Cancel); nothing is shown for an empty list (-1).
  int RunDialog();

  bool IsSelected() const { return selected_; }
  int GetCurrentIndex() const { return current_; }
  std::size_t GetCount() const { return entries_.size(); }
  const KonfigEintrag& GetEntry(std::size_t i) const { return entries_[i]; }
  const Selection& GetSelection() const { return selection_; }

  // The process-wide first-choice flag: set, a configuration other than the
  // current one is checked and asks for its code.
  static bool FirstChoice();
  static void SetFirstChoice(bool on);

 private:
  int ReadEntry(int i, const std::string& section);
  int Fail(int textId, std::vector<platform::text::FormatArg> args = {});
  std::string LayoutPath() const { return folder_ + layoutFile_; }

  CMDDoc* doc_ = nullptr;
  MDocUi* ui_ = nullptr;
  Selection selection_;
  std::string standardText_;
  bool selected_ = false;
  bool master_ = false;
  int current_ = -1;
  int chosen_ = -1;
  std::string folder_, layoutFile_, listFile_, language_;
  std::string firstCode_;
  std::vector<KonfigEintrag> entries_;
};

}  // namespace masks
