#include "platform/ui/KeyLocks.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>
// The keyboard extension's C header names a member "explicit".
#define explicit explicit_member
#include <xcb/xkb.h>
#undef explicit

#include <cstdlib>
#include <cstring>

namespace platform::ui {

namespace {

// A keyboard indicator by its name; a name the server does not know is off.
bool indicatorOn(xcb_connection_t* connection, const char* name) {
  const auto atomCookie = xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name);
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(connection, atomCookie, nullptr);
  if (atom == nullptr) return false;
  const xcb_atom_t id = atom->atom;
  std::free(atom);
  if (id == XCB_ATOM_NONE) return false;
  const auto cookie = xcb_xkb_get_named_indicator(connection, XCB_XKB_ID_USE_CORE_KBD,
                                                  XCB_XKB_LED_CLASS_DFLT_XI_CLASS, XCB_XKB_ID_DFLT_XI_ID, id);
  xcb_xkb_get_named_indicator_reply_t* reply = xcb_xkb_get_named_indicator_reply(connection, cookie, nullptr);
  if (reply == nullptr) return false;
  const bool on = reply->found != 0 && reply->on != 0;
  std::free(reply);
  return on;
}

// The keyboard extension must be announced on a connection before its
// requests; Qt does so on its own, this is for a connection it did not.
bool keyboardExtension(xcb_connection_t* connection) {
  const auto cookie = xcb_xkb_use_extension(connection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION);
  xcb_xkb_use_extension_reply_t* reply = xcb_xkb_use_extension_reply(connection, cookie, nullptr);
  if (reply == nullptr) return false;
  const bool supported = reply->supported != 0;
  std::free(reply);
  return supported;
}

}  // namespace

std::optional<KeyLocks> readKeyLocks() {
  auto* app = qGuiApp;
  auto* x11 = app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
  if (connection == nullptr || !keyboardExtension(connection)) return std::nullopt;
  return KeyLocks{indicatorOn(connection, "Caps Lock"), indicatorOn(connection, "Num Lock"),
                  indicatorOn(connection, "Scroll Lock")};
}

}  // namespace platform::ui
