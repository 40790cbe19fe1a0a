#pragma once
// What the controller settings dialog computes, checks and writes, without
// its widgets: the lists it offers and what they select, the two axis lists
// (inactive and active) with the axes that NCHidden hides, the switch
// settings that follow from bus address and CAN baud rate, the folder-name
// check and the OK step. The dialog fills its controls from this object and
// hands it what the user chose. Messages go through showMessage.

#include <string>
#include <vector>

#include "project/model/ControllerSetup.h"
#include "project/model/ProjectRecords.h"

namespace project::model {

class CProjKonfig;
class CSteuerungsDefinition;

class SteuerungDlgLogic {
 public:
  // A drop-down list: its texts, the selected position (-1 none) and whether
  // the user may change it.
  struct Choice {
    std::vector<std::string> items;
    int selected = -1;
    bool enabled = true;
  };
  // The switch settings of a bus address and CAN baud-rate position.
  struct Switches {
    int s1 = 0;
    int s2 = 0;
    int offset = 0;
  };
  // Axis map values beside a label's own position (inactive).
  static constexpr int kActive = -1;
  static constexpr int kHidden = -2;
  static constexpr int kComPorts = 128;
  static constexpr int kAddresses = 127;
  static constexpr std::size_t kHiddenListChars = 127;

  // record: the caller's (add mode: the new controller's temporary record;
  // otherwise a copy of the current controller's). typeIndex -1 outside add
  // mode; catalogue may be null outside add mode.
  SteuerungDlgLogic(CProjKonfig& konfig, CSteuerungsDefinition* catalogue, int conversionKind,
                    SteuerungDlgMode mode, int typeIndex, SteuerungsDaten& record);

  SteuerungDlgMode Mode() const { return x_mode; }
  // Fills the lists; -1 when the dialog must close with Cancel at once.
  int FillControls();
  const Choice& OrderNumbers() const { return x_orders; }
  const Choice& Firmware() const { return x_firmware; }
  const Choice& ComPorts() const { return x_com; }
  const Choice& Addresses() const { return x_addresses; }
  const Choice& CanRates() const { return x_can; }

  // Axis labels by position; the lists hold positions.
  int LabelCount() const { return static_cast<int>(x_labels.size()); }
  const std::string& Label(int position) const { return x_labels.at(static_cast<std::size_t>(position)); }
  std::vector<int> InactiveAxes() const;
  std::vector<int> ActiveAxes() const;
  void ActivateAxis(int position);
  void DeactivateAxis(int position);
  bool AllHidden() const { return x_allHidden; }

  // A folder name typed; false when refused (the message was shown and the
  // edit is to show FolderName() again).
  bool ChangeName(const std::string& text);
  const std::string& FolderName() const { return x_folderName; }
  // Selections of the address and CAN lists (0 based).
  void SelectAddress(int selection);
  void SelectCanRate(int selection);
  static Switches ComputeSwitches(int address, int canPosition);
  // "S1: 4", "S2: 5", "MD Offset: 95".
  std::string S1Text() const;
  std::string S2Text() const;
  std::string OffsetText() const;

  // OK with the selections of the COM, order-number, firmware and CAN lists;
  // true when the dialog closes with OK, false when it stays open.
  bool OnOK(int comSelection, int orderSelection, int firmwareSelection, int canSelection);
  SteuerungDlgResult Result() const;
  bool AxesChanged() const { return x_axesChanged; }

 private:
  void buildLabels();
  void ApplyNCHidden();
  void ApplyNCHiddenAktiv();
  void writeActiveFlags();
  bool fillOrderNumbers();
  int fillFirmware(bool& queryFailed);
  void fillCanRates();
  bool checkAddFolder();
  void renewIdentifier();
  void takeSelection(int selection, int& value, int offset);
  int xLabel() const { return x_hasX ? x_axisCount : -1; }

  CProjKonfig& x_konfig;
  CSteuerungsDefinition* x_catalogue;
  int x_conversionKind;
  SteuerungDlgMode x_mode;
  int x_typeIndex;
  SteuerungsDaten& x_record;
  int x_axisCount = 0;
  bool x_hasX = false;
  std::vector<std::string> x_labels;
  std::vector<int> x_map;
  bool x_allHidden = false;
  bool x_changed = false;
  bool x_axesChanged = false;
  int x_orderPosition = 0;
  int x_firmwarePosition = 0;
  int x_comPort = 1;
  int x_address = 1;
  int x_canPosition = 0;
  std::string x_folderName;
  Switches x_switches;
  Choice x_orders, x_firmware, x_com, x_addresses, x_can;
};

}  // namespace project::model
