#pragma once
// The window kinds of the controller level (machine data, NC programs,
// R-parameters, process diagnostics, recordings, curve tables, fieldbus
// mapping). The application owns one registry; each area's ui part adds its
// kinds through its registerWindows() before the application starts (see
// tarvos32/app/AreaWindows.cpp). A kind that is absent has its commands disabled.

#include <functional>
#include <map>

namespace project::model {

enum WindowKindId : int {
  kKindMachineData = 0,
  kKindNc = 1,
  kKindRParam = 2,
  kKindDiagnostics = 3,
  kKindRecording = 4,
  kKindCurves = 5,
  kKindFieldbus = 6,
  kKindCount = 7,
};

struct WindowKind {
  std::function<int()> registerTemplate;  // 0 when registered; once per opened project
  std::function<void()> open;
  std::function<void()> close;
  std::function<bool()> isOpen;    // a document of the kind is open
  std::function<bool()> isActive;  // the active window belongs to the kind
};

class WindowKindRegistry {
 public:
  void add(int kind, WindowKind entry) { x_kinds[kind] = std::move(entry); }
  void remove(int kind) { x_kinds.erase(kind); }
  const WindowKind* find(int kind) const;

  // Registers every kind present; the code of the last failure, 0 when none.
  int registerAll() const;
  bool isOpen(int kind) const;
  void close(int kind) const;

 private:
  std::map<int, WindowKind> x_kinds;
};

}  // namespace project::model
