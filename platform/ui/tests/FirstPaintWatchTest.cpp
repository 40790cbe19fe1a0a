/*
 * Checks that the watch calls back once, for a main window's first paint, and that no watch is
 * created while its environment variable is unset.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMainWindow>

#include "platform/ui/FirstPaintWatch.h"
#include "platform/ui/tests/UiTestSupport.h"

namespace platform::ui {
namespace {

// Delivers what is due: the expose, the paints and the timers of zero.
void settle() {
  // One round can post events or start timers that a later round delivers, hence several.
  for (int i = 0; i < 5; ++i) {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents();
  }
}

TEST(FirstPaintWatch, FiresOnceAfterTheMainWindowPaintedAndNotForADialog) {
  test::app();
  int calls = 0;
  FirstPaintWatch watch([&] { ++calls; });

  QDialog box;
  box.resize(200, 100);
  box.show();
  settle();
  EXPECT_EQ(calls, 0) << "a box before the main window is not its first window";

  QMainWindow frame;
  frame.setCentralWidget(new QLabel(QStringLiteral("text"), &frame));
  frame.resize(300, 200);
  frame.show();
  settle();
  EXPECT_EQ(calls, 1);

  // A forced repaint and a hide and show ask for further paints, which must leave calls at 1.
  frame.centralWidget()->repaint();
  frame.hide();
  frame.show();
  settle();
  EXPECT_EQ(calls, 1) << "only the first paint counts";
}

TEST(FirstPaintWatch, NothingIsWatchedWithoutTheVariable) {
  test::app();
  qunsetenv(kExitAfterFirstPaintVariable);
  QObject owner;
  exitAfterFirstPaintWhenAsked(&owner);
  EXPECT_TRUE(owner.findChildren<FirstPaintWatch*>().isEmpty());
}

}  // namespace
}  // namespace platform::ui
