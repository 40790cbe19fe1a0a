#pragma once
// The controller dialog: folder name, address, order number, main version,
// the axes whose NC programs are sent, and the COM port, which OK changes
// in memory only (the project file keeps its value).

#include "platform/ui/ResourceDialog.h"

namespace tarvini {
class CInitProjekt;
}

namespace tarvini::ui {

class CSteuerungDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  explicit CSteuerungDlg(const CInitProjekt& projekt, QWidget* parent = nullptr);
  // The chosen port (1 to 128).
  int ComPort() const { return x_comPort; }
  // Writes the chosen port into the current controller's record.
  void StoreComPort(CInitProjekt& projekt) const;

 private:
  void FillAxes(const CInitProjekt& projekt);
  int x_comPort = 1;
};

}  // namespace tarvini::ui
