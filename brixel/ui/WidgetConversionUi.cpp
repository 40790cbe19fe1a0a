/*
 * Carries out the conversion's requests for messages, texts, the wait cursor and a version with Qt
 * widgets. Texts stay bytes until show turns the composed message into a QString. The parent is
 * held as a plain pointer and not owned, so it must outlive this object.
 */
#include "brixel/ui/WidgetConversionUi.h"

#include <QApplication>

#include "brixel/ui/CVersionDlg.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"

namespace brixel::ui {
namespace {

// A button set without a case of its own gets a single OK button.
platform::ui::Buttons buttonsOf(project::model::MessageButtons b) {
  switch (b) {
    case project::model::MessageButtons::OkCancel:
      return platform::ui::Buttons::OkCancel;
    case project::model::MessageButtons::YesNo:
      return platform::ui::Buttons::YesNo;
    case project::model::MessageButtons::YesNoCancel:
      return platform::ui::Buttons::YesNoCancel;
    default:
      return platform::ui::Buttons::Ok;
  }
}

// An icon without a case of its own shows none.
platform::ui::Icon iconOf(project::model::MessageIcon i) {
  switch (i) {
    case project::model::MessageIcon::Information:
      return platform::ui::Icon::Information;
    case project::model::MessageIcon::Warning:
      return platform::ui::Icon::Warning;
    case project::model::MessageIcon::Stop:
      return platform::ui::Icon::Stop;
    case project::model::MessageIcon::Question:
      return platform::ui::Icon::Question;
    default:
      return platform::ui::Icon::None;
  }
}

}  // namespace

WidgetConversionUi::WidgetConversionUi(QWidget* parent, std::string programFolder, std::string languagePrefix,
                                       bool unseen)
    : x_parent(parent),
      x_programFolder(std::move(programFolder)),
      x_languagePrefix(std::move(languagePrefix)),
      x_unseen(unseen) {}

// The return value is the message box's answer, passed on unchanged to the conversion.
int WidgetConversionUi::show(const project::model::Message& message) {
  const QString text = platform::ui::fromCp1252(project::model::composeMessage(message));
  return platform::ui::messageBox(
      x_parent, {text, {}, buttonsOf(message.buttons), iconOf(message.icon), message.defaultButton});
}

std::string WidgetConversionUi::text(int id) {
  return platform::ui::resBytes(static_cast<std::uint32_t>(id));
}

// Qt stacks override cursors, so each call with true needs one with false; a missing one leaves
// the wait cursor on for the whole program.
void WidgetConversionUi::SetWaitCursor(bool shown) {
  if (shown)
    QApplication::setOverrideCursor(Qt::WaitCursor);
  else
    QApplication::restoreOverrideCursor();
}

// A new dialog is built for each question, so no earlier selection carries over. A cancelled
// dialog gives -1.
int WidgetConversionUi::ChooseVersion(const std::vector<std::string>& versions,
                                      const std::string& mainVersion) {
  CVersionDlg dialog(versions, mainVersion, x_programFolder, x_languagePrefix, x_parent);
  return dialog.Choose();
}

}  // namespace brixel::ui
