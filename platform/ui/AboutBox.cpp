/*
 * Fills the text controls of a resource dialog from the caller's AboutTexts and runs it modally.
 * The date is not passed in but read from the program file each time the box is shown.
 */
#include "platform/ui/AboutBox.h"

#include <QDateTime>

#include "platform/fs/Fs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ResourceDialog.h"

namespace platform::ui {

namespace {
constexpr std::uint32_t kAboutDialogId = 17002;
constexpr std::uint32_t kDateId = 17004;
constexpr std::uint32_t kRightsId = 17006;
constexpr std::uint32_t kVersionId = 17007;
constexpr std::uint32_t kProductId = 17008;
}  // namespace

QString ModificationDateText(const std::string& path) {
  const auto seconds = platform::fs::modificationTime(path);
  // Without a time the control gets an empty text; the box still opens.
  if (!seconds) return {};
  // Capital MM is the month in Qt's format, as mm would be minutes. The date is in local time.
  return QDateTime::fromSecsSinceEpoch(*seconds).toString(QStringLiteral("dd-MM-yyyy"));
}

void ShowAboutBox(const AboutTexts& texts, QWidget* parent) {
  ResourceDialog dialog(kAboutDialogId, parent);
  dialog.setControlText(kDateId, ModificationDateText(texts.programFile));
  dialog.setControlText(kRightsId, texts.rights);
  dialog.setControlText(kVersionId, texts.version);
  dialog.setControlText(kProductId, texts.product);
  dialog.centreOnScreen();
  execModal(dialog);
}

}  // namespace platform::ui
