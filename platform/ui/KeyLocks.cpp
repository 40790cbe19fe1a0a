#include "platform/ui/KeyLocks.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <X11/XKBlib.h>

namespace platform::ui {

namespace {

// A keyboard indicator by its name; a name the server does not know is off.
bool indicatorOn(Display* display, const char* name) {
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None) return false;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on == True;
}

}  // namespace

std::optional<KeyLocks> readKeyLocks() {
  auto* app = qGuiApp;
  auto* x11 = app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 != nullptr ? x11->display() : nullptr;
  if (display == nullptr) return std::nullopt;
  return KeyLocks{indicatorOn(display, "Caps Lock"), indicatorOn(display, "Num Lock"),
                  indicatorOn(display, "Scroll Lock")};
}

}  // namespace platform::ui
