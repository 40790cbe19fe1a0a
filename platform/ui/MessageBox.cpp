#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

namespace platform::ui {

namespace {

MessageHook& messageHook() {
  static MessageHook hook;
  return hook;
}

ModalHook& modalHook() {
  static ModalHook hook;
  return hook;
}

QString& defaultCaptionText() {
  static QString caption;
  return caption;
}

QMessageBox::StandardButtons standardButtons(Buttons buttons) {
  switch (buttons) {
    case Buttons::OkCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::Ok:
      break;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon boxIcon(Icon icon) {
  switch (icon) {
    case Icon::Information:
      return QMessageBox::Information;
    case Icon::Warning:
      return QMessageBox::Warning;
    case Icon::Stop:
      return QMessageBox::Critical;
    case Icon::Question:
      return QMessageBox::Question;
    case Icon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

int answerOf(int button) {
  switch (button) {
    case QMessageBox::Ok:
      return kIdOk;
    case QMessageBox::Yes:
      return kIdYes;
    case QMessageBox::No:
      return kIdNo;
    default:
      return kIdCancel;
  }
}

}  // namespace

int defaultAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return kIdOk;
    case Buttons::YesNo:
      return kIdNo;
    default:
      return kIdCancel;
  }
}

void setMessageHook(MessageHook hook) { messageHook() = std::move(hook); }

void setDefaultCaption(const QString& caption) { defaultCaptionText() = caption; }

int messageBox(QWidget* parent, const QString& text, Buttons buttons, Icon icon, const QString& caption) {
  MessageRequest request{text, caption.isEmpty() ? defaultCaptionText() : caption, buttons, icon};
  if (messageHook()) return messageHook()(request);
  // A box belongs to a window: the one it was asked for, else the one in use.
  if (!parent) parent = QApplication::activeModalWidget();
  if (!parent) parent = QApplication::activeWindow();
  QMessageBox box(boxIcon(icon), request.caption, text, standardButtons(buttons), parent);
  return answerOf(box.exec());
}

void setModalHook(ModalHook hook) { modalHook() = std::move(hook); }

int execModal(QDialog& dialog) {
  if (modalHook()) return modalHook()(dialog);
  return dialog.exec();
}

}  // namespace platform::ui
