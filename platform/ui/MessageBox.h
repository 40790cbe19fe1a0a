#pragma once
// Message boxes and modal dialogs of every window, through one place that
// tests can answer: with a hook installed nothing modal is ever shown, so no
// test waits for a user.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace platform::ui {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Icon { None, Information, Warning, Stop, Question };

// Answers as the message box returns them.
enum Answer : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

struct MessageRequest {
  QString text;
  QString caption;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::None;
  // The button that Return presses and that a box nobody sees takes (an
  // Answer); 0 for the first button.
  int defaultButton = 0;
};

// The answer of a box nobody answers: its default button when it has that
// button, else its first (OK or Yes), never Cancel by itself.
int defaultAnswer(const MessageRequest& request);

using MessageHook = std::function<int(const MessageRequest&)>;
// Replaces every message box by the hook (empty restores real boxes).
void setMessageHook(MessageHook hook);
int messageBox(QWidget* parent, const MessageRequest& request);
// A box whose first button is its default.
int messageBox(QWidget* parent, const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
               const QString& caption = {});

// The caption of message boxes without their own (the program's title).
void setDefaultCaption(const QString& caption);

// Runs a dialog modally and returns its result. With a hook the hook gets the
// dialog (initialised, not shown) and its result is taken instead.
using ModalHook = std::function<int(QDialog&)>;
void setModalHook(ModalHook hook);
int execModal(QDialog& dialog);

// For a program started hidden or unattended: from now on no box or dialog
// is shown. A box's text goes to standard error after the program's name and
// the box takes its default answer; a dialog is ended by its default button
// as it stands (rejected when it has none).
void answerUnattended(const QString& program);
// The result a dialog gives when its default button is pressed unseen.
int pressDefaultButton(QDialog& dialog);

}  // namespace platform::ui
