/*
 * Builds a Qt dialog that opens or saves a single file and turns a "|"-separated filter text into
 * Qt name filters. The constructor passes FilterList the caller's filter or, if that is empty, the
 * language library's text; GetPathName then gives the choice as UTF-8, or an empty string when
 * nothing is selected.
 */
#include "tarvos32/ui/CProjectFileDlg.h"

#include "platform/ui/UiText.h"
#include "tarvos32/ui/ShellIds.h"

namespace tarvos32::ui {

CProjectFileDlg::CProjectFileDlg(bool open, const QString& defaultExtension, const QString& fileName,
                                 const QString& filter, QWidget* parent)
    : QFileDialog(parent) {
  setObjectName("projectFileDialog");
  setOption(QFileDialog::DontUseNativeDialog);
  setWindowTitle(platform::ui::resString(ids::kProjectFileTitle));
  setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  if (!defaultExtension.isEmpty()) setDefaultSuffix(defaultExtension);
  if (!fileName.isEmpty()) selectFile(fileName);
  setNameFilters(FilterList(filter.isEmpty() ? platform::ui::resString(ids::kProjectFileFilter) : filter));
}

std::string CProjectFileDlg::GetPathName() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? std::string() : files.front().toStdString();
}

QStringList CProjectFileDlg::FilterList(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList list;
  // A last description without its patterns is dropped: "A|*.a|B" gives one filter.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].isEmpty()) break;  // "||" ends the list
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      const QString pattern = p.trimmed();
      patterns << pattern;
      // "*.prj" becomes "*.prj *.PRJ" for file systems that tell letter case apart.
      if (pattern.toUpper() != pattern) patterns << pattern.toUpper();
    }
    // Text from the bracket on is cut, so "Project (*._pr)" becomes "Project (*._pr *._PR)" and
    // not a double bracket.
    QString description = parts[i];
    // The description may name the patterns itself, as "(*._pr)".
    if (const int open = description.indexOf('('); open > 0) description = description.left(open).trimmed();
    list << description + " (" + patterns.join(' ') + ")";
  }
  if (list.isEmpty()) list << "*";
  return list;
}

}  // namespace tarvos32::ui
