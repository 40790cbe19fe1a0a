/*
 * Fills the dialog once, in the constructor, from the configuration's current controller. Nothing
 * is written back, and the axis list and port box are skipped when the dialog lacks them.
 */
#include "brixel/ui/CSteuerungInfoDlg.h"

#include <QComboBox>
#include <QListWidget>

#include "brixel/core/CProjKonfig.h"
#include "brixel/ui/BrixelUiIds.h"
#include "platform/text/Text.h"
#include "platform/ui/UiText.h"

namespace brixel::ui {

using platform::ui::fromCp1252;

CSteuerungInfoDlg::CSteuerungInfoDlg(const CProjKonfig& konfig, QWidget* parent)
    : ResourceDialog(kDlgController, parent) {
  setWindowTitle(windowTitle() + " " + fromCp1252(konfig.GetSteuerungstyp()));
  setControlText(kCtlName, fromCp1252(konfig.GetName()));
  setControlText(kCtlAddress, fromCp1252(konfig.GetAdresse()));
  setControlText(kCtlOrderNumber, fromCp1252(konfig.GetBestellnummer()));
  setControlText(kCtlMainVersion, fromCp1252(konfig.GetHauptversion()));
  if (auto* axes = controlAs<QListWidget>(kCtlAxes)) {
    std::string name;
    // An axis is listed under its own number when GetAchse gives 1; number 0, the common program,
    // comes last.
    for (int i = 1; i <= konfig.GetAchsanzahl(); ++i)
      if (konfig.GetAchse(i, name) == 1)
        axes->addItem(platform::ui::resString(kTextAxis) + QString::number(i));
    if (konfig.GetAchse(0, name) == 1) axes->addItem(platform::ui::resString(kTextCommonProgram));
    axes->setCurrentRow(0);
  }
  if (auto* com = controlAs<QComboBox>(kCtlCom)) {
    for (int port = 1; port <= 4; ++port) com->addItem(QStringLiteral("COM%1").arg(port));
    // Row 0 is COM1, so port 3 selects row 2; a port of 0 gives -1, which selects nothing.
    com->setCurrentIndex(static_cast<int>(platform::text::toLong(konfig.GetComPort())) - 1);
    com->setEnabled(false);
  }
  if (parent) move(parent->mapToGlobal(QPoint(3, 5)));
}

}  // namespace brixel::ui
