/*
 * Sends message boxes and modal dialogs through two replaceable hooks and shows real ones only
 * while no hook is set. The hooks and the default caption are shared by the whole process. A
 * request is first completed with a caption, then either given to the hook or translated to Qt
 * buttons and icons, and the pressed button is translated back to an Answer. Unattended running is
 * just a pair of hooks built on defaultAnswer and pressDefaultButton.
 */
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include <cstdio>

namespace platform::ui {

namespace {

// Created on first use, as are the two below, so the order in which files initialise their statics
// does not matter.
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

// Whatever is not OK, Yes or No counts as Cancel.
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

QMessageBox::StandardButton buttonOf(int answer) {
  switch (answer) {
    case kIdOk:
      return QMessageBox::Ok;
    case kIdYes:
      return QMessageBox::Yes;
    case kIdNo:
      return QMessageBox::No;
    default:
      return QMessageBox::Cancel;
  }
}

// Tells whether an answer belongs to the button set; 0, the unset default, belongs to none.
bool hasButton(Buttons buttons, int answer) {
  switch (buttons) {
    case Buttons::Ok:
      return answer == kIdOk;
    case Buttons::OkCancel:
      return answer == kIdOk || answer == kIdCancel;
    case Buttons::YesNo:
      return answer == kIdYes || answer == kIdNo;
    case Buttons::YesNoCancel:
      return answer == kIdYes || answer == kIdNo || answer == kIdCancel;
  }
  return false;
}

}  // namespace

// With YesNoCancel and kIdNo the answer is kIdNo; with YesNo and kIdCancel the box has no such
// button, so it is kIdYes.
int defaultAnswer(const MessageRequest& request) {
  if (hasButton(request.buttons, request.defaultButton)) return request.defaultButton;
  return request.buttons == Buttons::Ok || request.buttons == Buttons::OkCancel ? kIdOk : kIdYes;
}

void setMessageHook(MessageHook hook) { messageHook() = std::move(hook); }

void setDefaultCaption(const QString& caption) { defaultCaptionText() = caption; }

int messageBox(QWidget* parent, const MessageRequest& request) {
  // Worked on as a copy so that the hook, too, sees the caption filled in.
  MessageRequest r = request;
  if (r.caption.isEmpty()) r.caption = defaultCaptionText();
  if (messageHook()) return messageHook()(r);
  // A box belongs to a window: the one it was asked for, else the one in use.
  if (!parent) parent = QApplication::activeModalWidget();
  // Reached with null only when no modal dialog is open: a box raised during a dialog has to stand
  // above that dialog, not just above the window behind it.
  if (!parent) parent = QApplication::activeWindow();
  QMessageBox box(boxIcon(r.icon), r.caption, r.text, standardButtons(r.buttons), parent);
  // defaultAnswer yields only answers the box has a button for, so the default set here exists.
  box.setDefaultButton(buttonOf(defaultAnswer(r)));
  return answerOf(box.exec());
}

int messageBox(QWidget* parent, const QString& text, Buttons buttons, Icon icon, const QString& caption) {
  return messageBox(parent, MessageRequest{text, caption, buttons, icon});
}

void setModalHook(ModalHook hook) { modalHook() = std::move(hook); }

int execModal(QDialog& dialog) {
  if (modalHook()) return modalHook()(dialog);
  return dialog.exec();
}

int pressDefaultButton(QDialog& dialog) {
  // Set beforehand because a click need not end the dialog; if it stays open, the result is
  // Rejected and not an older value.
  dialog.setResult(QDialog::Rejected);
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    if (!button->isDefault() || !button->isEnabled()) continue;
    // click() runs directly connected slots before it returns, so an accept() among them has
    // already set the result read next.
    button->click();
    return dialog.result();
  }
  // A button box makes its first accepting button the default only when shown.
  if (const auto* box = dialog.findChild<QDialogButtonBox*>()) {
    for (QAbstractButton* button : box->buttons()) {
      if (box->buttonRole(button) != QDialogButtonBox::AcceptRole || !button->isEnabled()) continue;
      button->click();
      return dialog.result();
    }
  }
  return QDialog::Rejected;
}

void answerUnattended(const QString& program) {
  // The program name is captured by value, since the hook lives on after this call.
  setMessageHook([program](const MessageRequest& r) {
    std::fprintf(stderr, "%s: %s\n", program.toLocal8Bit().constData(), r.text.toLocal8Bit().constData());
    return defaultAnswer(r);
  });
  setModalHook([](QDialog& dialog) { return pressDefaultButton(dialog); });
}

}  // namespace platform::ui
