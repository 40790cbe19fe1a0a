/*
 * Asks for a file path with the Qt open or save dialog, after converting the filter text into Qt's
 * form. A hook, when set, answers instead and no dialog appears.
 */
#include "curves/ui/CKurvenDateiDlg.h"

#include <QFileDialog>
#include <QStringList>

#include "curves/core/CurveConstants.h"
#include "platform/ui/UiText.h"

namespace curves::ui {

namespace {
CurveFileHook& hook() {
  static CurveFileHook h;
  return h;
}
}  // namespace

void setCurveFileHook(CurveFileHook h) { hook() = std::move(h); }

QString convertFilter(const QString& filter) {
  const QStringList parts = filter.split('|');
  QStringList out;
  // Parts come in pairs of text and pattern, and an empty text ends the list. For "Curves
  // (*.kuv)|*.kuv||" the first pair gives "Curves (*.kuv)" and the second stops the loop. The
  // pattern already in the text is cut off so that it does not appear twice.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString text = parts[i].trimmed();
    if (text.isEmpty()) break;
    const int paren = text.indexOf('(');
    if (paren > 0) text = text.left(paren).trimmed();
    QString patterns = parts[i + 1];
    patterns.replace(';', ' ');
    // "*.*" stands for every file there.
    patterns.replace("*.*", "*");
    out << text + " (" + patterns.trimmed() + ")";
  }
  return out.join(";;");
}

QString askCurveFile(bool open, const QString& folder, QWidget* parent) {
  if (hook()) return hook()(open, folder);
  const QString title = platform::ui::resString(open ? KuText::kOpenTitle : KuText::kSaveTitle);
  const QString filter = convertFilter(platform::ui::resString(KuText::kFileFilter));
  return open ? QFileDialog::getOpenFileName(parent, title, folder, filter)
              : QFileDialog::getSaveFileName(parent, title, folder, filter);
}

}  // namespace curves::ui
