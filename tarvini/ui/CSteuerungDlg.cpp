/*
 * Shows the current controller's record and keeps the chosen COM port as a number until the caller
 * stores it. The constructor fills the fields once; after that the combo box updates the number on
 * each change, and StoreComPort hands it to the project.
 */
#include "tarvini/ui/CSteuerungDlg.h"

#include <QComboBox>
#include <QListWidget>

#include "platform/text/Text.h"
#include "platform/ui/UiText.h"
#include "tarvini/core/CInitProjekt.h"
#include "tarvini/core/TarviniConstants.h"
#include "tarvini/ui/TarviniUiIds.h"

namespace tarvini::ui {

using platform::ui::fromCp1252;

CSteuerungDlg::CSteuerungDlg(const CInitProjekt& projekt, QWidget* parent)
    : ResourceDialog(kDlgController, parent) {
  const InitSteuerungsDaten* c = projekt.Current();
  // Without a current controller the fields stay unfilled and the port stays 1.
  if (!c) return;
  setWindowTitle(windowTitle() + " " + fromCp1252(c->steuerungstyp));
  setControlText(kCtlFolderName, fromCp1252(c->ordnername));
  setControlText(kCtlAddress, fromCp1252(c->adresse));
  setControlText(kCtlOrderNumber, fromCp1252(c->bestellnummer));
  setControlText(kCtlMainVersion, fromCp1252(c->hauptvers));
  FillAxes(projekt);
  x_comPort = static_cast<int>(platform::text::toLong(c->comPort));
  if (auto* com = controlAs<QComboBox>(kCtlCom)) {
    for (int port = kMinComPort; port <= kMaxComPort; ++port) com->addItem(QStringLiteral("COM%1").arg(port));
    // The index counts from the lowest port: with ports from 1, COM3 is index 2. The signal is
    // connected only afterwards, so this preselection does not write x_comPort.
    com->setCurrentIndex(x_comPort - kMinComPort);
    connect(com, &QComboBox::currentIndexChanged, this, [this](int index) {
      if (index >= 0) x_comPort = index + kMinComPort;
    });
  }
}

// One line per axis whose NC program is sent, the common program last.
void CSteuerungDlg::FillAxes(const CInitProjekt& projekt) {
  auto* axes = controlAs<QListWidget>(kCtlAxes);
  if (!axes) return;
  for (int i = 1; i <= projekt.GetAchsanzahl(); ++i)
    if (projekt.HasNcProgram(i) == AxisResult::kSend)
      axes->addItem(platform::ui::resString(kTextAxis) + QString::number(i));
  // Axis number 0 stands for the common program.
  if (projekt.HasNcProgram(0) == AxisResult::kSend)
    axes->addItem(platform::ui::resString(kTextCommonProgram));
  axes->setCurrentRow(0);
}

void CSteuerungDlg::StoreComPort(CInitProjekt& projekt) const { projekt.SetComPort(x_comPort); }

}  // namespace tarvini::ui
