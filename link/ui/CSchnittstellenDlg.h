#pragma once
// Dialog 17023: the interface a controller outside a project is reached
// through (list 17107), its port number (17111 the port kind, 17110 the
// numbers; hidden for the CAN adapters) and the address range of a search
// (17108, 17109). OK stores the choice in the main INI; Cancel reads the
// list again, which drops a changed interface.

#include "link/core/ConnectionList.h"
#include "platform/ui/ResourceDialog.h"

namespace ctrllink::ui {

inline constexpr std::uint32_t kConnectionDialogId = 17023;
inline constexpr std::uint32_t kInterfaceListId = 17107;
inline constexpr std::uint32_t kFirstAddressId = 17108;
inline constexpr std::uint32_t kLastAddressId = 17109;
inline constexpr std::uint32_t kPortListId = 17110;
inline constexpr std::uint32_t kPortKindId = 17111;
inline constexpr int kListInvalidText = 18030;
inline constexpr int kAddressRangeText = 18031;  // takes the lowest and highest address
inline constexpr int kNotWrittenText = 18032;

class CSchnittstellenDlg : public platform::ui::ResourceDialog {
 public:
  explicit CSchnittstellenDlg(ConnectionList& list, QWidget* parent = nullptr);

  // Reads the list anew; an invalid one is said with message 18030.
  static bool ReadConnectionList(ConnectionList& list, QWidget* parent = nullptr);

  void accept() override;
  void reject() override;

 private:
  void UpdateControls();
  void FillPortList();

  ConnectionList& list_;
};

}  // namespace ctrllink::ui
