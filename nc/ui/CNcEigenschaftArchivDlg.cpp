/*
 * Edits the archive settings of NcProperties on one page: the constructor fills two check boxes
 * and a report text, and TakeValues writes the boxes back. The source box depends on the active
 * box and can be used only while that one is on.
 */
#include "nc/ui/CNcEigenschaftArchivDlg.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextOption>

#include "nc/ui/NcUiConstants.h"
#include "platform/ui/UiText.h"

namespace nc::ui {

namespace {

// The report control is a multi-line text in the place the page gives it.
QPlainTextEdit* makeReport(platform::ui::ResourceDialog& page) {
  QWidget* place = page.control(NcCtl::kMemoryReport);
  auto* report = new QPlainTextEdit(&page);
  if (place) {
    // The new widget takes over both place and object name of the placeholder, whose own name is
    // cleared so that the name stays unique on the page.
    report->setGeometry(place->geometry());
    report->setObjectName(place->objectName());
    place->setObjectName(QString());
    place->hide();
  }
  report->setReadOnly(true);
  report->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The report's columns: its texts separate label, number and unit by tabs.
  QTextOption option = report->document()->defaultTextOption();
  QList<QTextOption::Tab> tabs;
  for (const int stop : kReportTabStopsDu)
    tabs.append(QTextOption::Tab(page.unitsAcross(stop), QTextOption::LeftTab));
  option.setTabs(tabs);
  report->document()->setDefaultTextOption(option);
  return report;
}

}  // namespace

CNcEigenschaftArchivDlg::CNcEigenschaftArchivDlg(const NcProperties& values, QWidget* parent)
    : ResourceDialog(NcDlg::kArchivePage, parent) {
  x_active = controlAs<QCheckBox>(NcCtl::kArchiveActive);
  x_source = controlAs<QCheckBox>(NcCtl::kArchiveSource);
  x_report = makeReport(*this);
  if (!x_active || !x_source) return;
  // Exactly 1 means on; any other value shows as off.
  x_active->setChecked(values.archiveActive == 1);
  x_source->setChecked(values.archiveSource == 1);
  x_source->setEnabled(values.archiveActive == 1);
  if (!values.archiveAvailable) {
    x_active->setEnabled(false);
    x_source->setEnabled(false);
    x_report->setEnabled(false);
  } else {
    x_report->setPlainText(platform::ui::fromCp1252(values.memoryReport));
  }
  // clicked is sent for user actions and not for setChecked, so filling the page above does not
  // mark it as modified.
  connect(x_active, &QCheckBox::clicked, this, [this] { OnArchiveActive(); });
  connect(x_source, &QCheckBox::clicked, this, [this] { x_modified = true; });
}

void CNcEigenschaftArchivDlg::OnArchiveActive() {
  x_modified = true;
  const bool on = x_active->isChecked();
  // Switching archiving off greys the source box but keeps its tick.
  x_source->setEnabled(on);
  // Archiving switched on takes the sources along.
  if (on) x_source->setChecked(true);
}

// A missing box leaves values untouched. A greyed source box is still read, so archiving off with
// the tick kept gives archiveActive 0 and archiveSource 1.
void CNcEigenschaftArchivDlg::TakeValues(NcProperties& values) const {
  if (!x_active || !x_source) return;
  values.archiveActive = x_active->isChecked() ? 1 : 0;
  values.archiveSource = x_source->isChecked() ? 1 : 0;
}

}  // namespace nc::ui
