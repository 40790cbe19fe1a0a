#pragma once
// The introduction help of a window kind, offered when it opens while the
// main INI's [HelpHandling] switch for its key is 1, and on request. An
// offer made while a dialog runs waits until that dialog has closed.

#include <string>

namespace tarvos32::ui {

class CStartHilfe {
 public:
  void Show(const std::string& key, int force);
  // Offers still waiting for a dialog are dropped (their project closed).
  static void DropWaiting();
};

}  // namespace tarvos32::ui
