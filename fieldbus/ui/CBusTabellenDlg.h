#pragma once
// Dialog 19005: the overview of the working bus table. Opening it gives the
// table the bus name of its bus at once (kept also after Cancel); OK writes
// the bus name and the five further texts. The object lists of the receive
// and transmit blocks are shown, one object an item.

#include "platform/ui/ResourceDialog.h"
#include "records/BusTabelle.h"

namespace fieldbus::ui {

class CBusTabellenDlg : public platform::ui::ResourceDialog {
 public:
  CBusTabellenDlg(BusTabelle& table, QWidget* parent = nullptr);

  void accept() override;

 private:
  void fillList(std::uint32_t id, const char (*lists)[kBusListChars]);

  BusTabelle& x_table;
};

}  // namespace fieldbus::ui
