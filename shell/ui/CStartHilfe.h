#pragma once
// The introduction help of a window kind, offered when it opens while the
// main INI's [HelpHandling] switch for its key is 1, and on request.

#include <string>

namespace shell::ui {

class CStartHilfe {
 public:
  void Show(const std::string& key, int force);
};

}  // namespace shell::ui
