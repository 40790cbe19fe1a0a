/*
 * Builds the sheet from the given values, runs it modally and writes the choices back only after
 * OK. The archive page reads and returns its own values, while the help page is a plain resource
 * dialog whose two check boxes are filled and read here by control id. On Cancel the caller's
 * values stay untouched.
 */
#include "nc/ui/CNcEigenschaftDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "nc/ui/CNcEigenschaftArchivDlg.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceDialog.h"

namespace nc::ui {

namespace {

// A page dialog shown inside the sheet.
void asPage(QDialog& page) {
  // A QDialog is a top-level window by default; the plain widget flag lets the tab widget embed
  // it.
  page.setWindowFlags(Qt::Widget);
  // Fixes the current size as the minimum, so the tab layout cannot squeeze the page's controls.
  page.setMinimumSize(page.size());
}

}  // namespace

CNcEigenschaftDlg::CNcEigenschaftDlg(const QString& caption, const NcProperties& values, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(caption);
  x_archive = new CNcEigenschaftArchivDlg(values, this);
  x_help = new platform::ui::ResourceDialog(NcDlg::kHelpPage, this);
  // Only a stored 1 shows as checked; a control absent from the resource is skipped here and in
  // Run.
  if (auto* box = x_help->controlAs<QCheckBox>(NcCtl::kAutoParamInfo))
    box->setChecked(values.autoParamInfo == 1);
  if (auto* box = x_help->controlAs<QCheckBox>(NcCtl::kAutoHighlight))
    box->setChecked(values.autoHighlight == 1);
  asPage(*x_archive);
  asPage(*x_help);
  auto* tabs = new QTabWidget(this);
  tabs->addTab(x_archive, x_archive->windowTitle());
  tabs->addTab(x_help, x_help->windowTitle());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs);
  layout->addWidget(buttons);
}

bool CNcEigenschaftDlg::Run(NcProperties& values) {
  if (platform::ui::execModal(*this) != QDialog::Accepted) return false;
  x_archive->TakeValues(values);
  if (auto* box = x_help->controlAs<QCheckBox>(NcCtl::kAutoParamInfo))
    values.autoParamInfo = box->isChecked();
  if (auto* box = x_help->controlAs<QCheckBox>(NcCtl::kAutoHighlight))
    values.autoHighlight = box->isChecked();
  return true;
}

}  // namespace nc::ui
