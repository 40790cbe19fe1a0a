// The default button of a message box: Return takes it on screen, and a
// program started unattended takes it without showing anything.

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/ui/MessageBox.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace platform::ui {
namespace {

// One box with the answer expected of its default button; a defaultButton of 0 names none, which
// leaves the choice to the box's first button.
struct BoxCase {
  const char* name;
  Buttons buttons;
  int defaultButton;
  int answer;
};

const BoxCase kCases[] = {
    {"OK/Cancel", Buttons::OkCancel, 0, kIdOk},
    {"OK/Cancel, Cancel named", Buttons::OkCancel, kIdCancel, kIdCancel},
    {"Yes/No", Buttons::YesNo, 0, kIdYes},
    {"Yes/No, No named", Buttons::YesNo, kIdNo, kIdNo},
    {"Yes/No/Cancel", Buttons::YesNoCancel, 0, kIdYes},
    {"Yes/No/Cancel, Cancel named", Buttons::YesNoCancel, kIdCancel, kIdCancel},
    {"OK, a button it has not named", Buttons::Ok, kIdNo, kIdOk},
};

// Presses Return on the next box that comes up; counts the boxes seen.
class ReturnPresser {
 public:
  explicit ReturnPresser(int& seen) : seen_(seen) {
    // messageBox blocks in the box's own event loop, and that loop is what delivers this timer, so
    // Return can be pressed while the test waits for the answer.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      // A tick may come before the box is up; it does nothing, and the next one tries again 5 ms
      // later.
      if (!box || !box->isVisible()) return;
      ++seen_;
      QTest::keyClick(box, Qt::Key_Return);
    });
    timer_.start(5);
  }

 private:
  // The test's own counter, which must outlive the presser.
  int& seen_;
  QTimer timer_;
};

TEST(MessageBoxTest, ReturnTakesTheDefaultButtonOfTheRealBox) {
  test::app();
  int seen = 0;
  const ReturnPresser presser(seen);
  for (const BoxCase& c : kCases) {
    EXPECT_EQ(messageBox(nullptr, {c.name, {}, c.buttons, Icon::Question, c.defaultButton}), c.answer)
        << c.name;
    // The same request goes to defaultAnswer, which holds the real box and the computed default to
    // one table.
    EXPECT_EQ(defaultAnswer({c.name, {}, c.buttons, Icon::Question, c.defaultButton}), c.answer) << c.name;
  }
  // One box for each row: seven in all, so defaultAnswer has shown none.
  EXPECT_EQ(seen, static_cast<int>(std::size(kCases)));
}

TEST(MessageBoxTest, AnUnattendedProgramShowsNothingAndTakesEachDefault) {
  test::app();
  int seen = 0;
  const ReturnPresser presser(seen);  // would count any box that came up
  answerUnattended("ui_tests");
  for (const BoxCase& c : kCases)
    EXPECT_EQ(messageBox(nullptr, {c.name, {}, c.buttons, Icon::Question, c.defaultButton}), c.answer)
        << c.name;

  // Dialogs end by their default button, as they stand.
  QDialog withDefault;
  auto* ok = new QPushButton("OK", &withDefault);
  auto* cancel = new QPushButton("Cancel", &withDefault);
  QObject::connect(ok, &QPushButton::clicked, &withDefault, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, &withDefault, &QDialog::reject);
  ok->setDefault(true);
  EXPECT_EQ(execModal(withDefault), QDialog::Accepted);
  // The same dialog runs again with the default moved from OK to Cancel, which turns the result
  // from Accepted to Rejected.
  ok->setDefault(false);
  cancel->setDefault(true);
  EXPECT_EQ(execModal(withDefault), QDialog::Rejected);
  QDialog withBox;
  // Here no button is made the default by hand, and only accepted is connected.
  auto* box = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Ok, &withBox);
  QObject::connect(box, &QDialogButtonBox::accepted, &withBox, &QDialog::accept);
  EXPECT_EQ(execModal(withBox), QDialog::Accepted);
  // With no button to take, the dialog counts as rejected.
  QDialog withoutButtons;
  EXPECT_EQ(execModal(withoutButtons), QDialog::Rejected);
  // Four periods of the 5 ms timer, time enough to count a box that came up late.
  QTest::qWait(20);
  EXPECT_EQ(seen, 0);
  // The hooks hold for the whole process, so they are emptied before other tests run.
  setMessageHook({});
  setModalHook({});
}

}  // namespace
}  // namespace platform::ui
