/*
 * Shows a folder tree and mirrors its selection in a text field, which the user can also edit. A
 * selection updates x_chosen and the field, and accept() reads the field once more before closing.
 */
#include "tarvos32/ui/CFolderSelectDlg.h"

#include <QApplication>

#include "platform/ui/UiText.h"
#include "tarvos32/ui/COrdnerBaum.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

CFolderSelectDlg::CFolderSelectDlg(QWidget* parent, const std::string& initialFolder, int showFiles,
                                   const QString& caption)
    : ResourceDialog(ids::kFolderSelectDialog, parent) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setWindowTitle(caption);
  // The tree takes the place the dialog table gives it.
  x_tree = new COrdnerBaum(this);
  if (QWidget* place = control(ids::kFolderTree)) {
    x_tree->setGeometry(place->geometry());
    place->hide();
    // Frees the name for the tree, which takes it over below.
    place->setObjectName(QString());
  }
  x_tree->setObjectName(platform::ui::controlName(ids::kFolderTree));
  // Connected before SetSelPath(), so that selecting the initial folder also fills the text field.
  connect(x_tree, &QTreeWidget::currentItemChanged, this, &CFolderSelectDlg::OnSelectionChanged);
  x_tree->DisplayTree(std::string(), showFiles);
  x_tree->SetSelPath(initialFolder);
  x_tree->setFocus();
  centreOnScreen();
  // Override cursors are stacked, so this must match the call at the start.
  QApplication::restoreOverrideCursor();
}

void CFolderSelectDlg::accept() {
  x_chosen = controlText(ids::kChosenFolder).toStdString();
  ResourceDialog::accept();
}

void CFolderSelectDlg::OnSelectionChanged() {
  QTreeWidgetItem* item = x_tree->currentItem();
  // A placeholder item stands for no folder, so the last choice is kept.
  if (!item || COrdnerBaum::IsPlaceholder(item)) return;
  x_chosen = x_tree->GetFullPath(item);
  setControlText(ids::kChosenFolder, QString::fromStdString(x_chosen));
}

}  // namespace tarvos32::ui
