#pragma once
// The CANopen mapping dialogs: transmit PDOs (19004) and receive PDOs
// (19003). Per PDO a picker with its list box and a transmission type (and,
// for transmit, a SYNC count); the PDO count decides which PDOs are in use.
// The table's blocks of the direction are written on an OK that passed all
// checks; Cancel leaves every byte.

#include <array>
#include <string>
#include <vector>

#include "fieldbus/core/CanPdoMapping.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "platform/ui/ResourceDialog.h"

class QComboBox;

namespace fieldbus {
struct BlockLists;
}

namespace fieldbus::ui {

struct CanDialogIds {
  std::uint32_t dialog;
  std::uint32_t count;
  std::uint32_t pickers[kPdoCount];
  std::uint32_t lists[kPdoCount];
  std::uint32_t types[kPdoCount];
  std::uint32_t syncs[kPdoCount];       // 0: none (receive)
  std::uint32_t syncLabels[kPdoCount];  // 0: none
  std::uint32_t captions[kPdoCount][2];
  const char* countSection;
  const char* typeSection;
  const char* section;
  Direction direction;
};

class CBusCanDlg : public platform::ui::ResourceDialog {
 public:
  CBusCanDlg(Direction direction, std::vector<BlockLists>& lists, BusTabelle& table,
             std::string definitionPath, QWidget* parent = nullptr);

  // Runs the dialog; Rejected at once (after 20014) when the definition
  // file has no PDO count list.
  int Run();
  void OnPick(int pdo);
  void OnTypeChanged(int pdo);
  void OnCountChanged();
  void accept() override;

 private:
  bool FillCombo(QComboBox* combo, const char* section, int value, bool byValue);
  void ApplyCount(int count, bool clearBeyond);
  void EnablePdo(int pdo, bool on);
  void ShowSync(int pdo, const QString& typeText, bool resetCount);
  PdoChoice ChoiceOf(int pdo) const;

  const CanDialogIds& x_ids;
  std::vector<BlockLists>& x_lists;
  BusTabelle& x_table;
  std::string x_definitionPath;
  bool x_hasCountList = false;
};

}  // namespace fieldbus::ui
