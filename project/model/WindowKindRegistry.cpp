/*
 * Looks up a kind's callbacks in the map and runs them. An absent kind or an empty callback counts
 * as not open, and as nothing to do when registering or closing.
 */
#include "project/model/WindowKindRegistry.h"

namespace project::model {

const WindowKind* WindowKindRegistry::find(int kind) const {
  auto it = x_kinds.find(kind);
  return it == x_kinds.end() ? nullptr : &it->second;
}

int WindowKindRegistry::registerAll() const {
  // Failure codes by kind, in the order the kinds are registered.
  static const struct {
    int kind;
    int code;
  } order[] = {{kKindDiagnostics, -1}, {kKindRecording, -2}, {kKindNc, -3},      {kKindMachineData, -4},
               {kKindCurves, -5},      {kKindRParam, -6},    {kKindFieldbus, -7}};
  int code = 0;
  for (const auto& step : order) {
    // A failure does not stop the loop, so a later one overwrites the code: with diagnostics and
    // curves both failing the result is -5.
    const WindowKind* kind = find(step.kind);
    if (kind && kind->registerTemplate && kind->registerTemplate() != 0) code = step.code;
  }
  return code;
}

bool WindowKindRegistry::isOpen(int kind) const {
  const WindowKind* entry = find(kind);
  return entry && entry->isOpen && entry->isOpen();
}

void WindowKindRegistry::close(int kind) const {
  const WindowKind* entry = find(kind);
  if (entry && entry->close) entry->close();
}

}  // namespace project::model
