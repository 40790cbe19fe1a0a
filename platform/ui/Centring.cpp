/*
 * Moves a window's centre onto the centre of the screen area left free by panels; without any
 * screen the window stays where it is.
 */
#include "platform/ui/Centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::ui {

void centreOnScreen(QWidget& window) {
  const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  window.move(screen->availableGeometry().center() - window.rect().center());
}

}  // namespace platform::ui
