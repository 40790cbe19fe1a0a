/*
 * Turns a window's placement into one line of eleven numbers and back, and keeps that line in an
 * INI file. Reading and writing build the key and resolve the path the same way, so a value is
 * found again under the same number and name.
 */
#include "project/model/WindowPlacement.h"

#include <cstdio>

#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"

namespace project::model {

std::string PlacementKey(int window, const std::string& name) {
  // Window 3 with the name "a/Demo" gives "Win3NDemo", so files of one name in different folders
  // share a key.
  return "Win" + std::to_string(window) + "N" + lastComponent(name);
}

bool ParsePlacement(const std::string& text, WindowPlacement& placement, int& value) {
  WindowPlacement p;
  unsigned flags = 0, show = 0;
  int v = 0;
  const int n = std::sscanf(text.c_str(), "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d", &flags, &show, &p.minX, &p.minY,
                            &p.maxX, &p.maxY, &p.left, &p.top, &p.right, &p.bottom, &v);
  // sscanf counts the numbers read before the first mismatch: "0,1,-1" gives 3 and is refused
  // before the caller's outputs are assigned.
  if (n != 11) return false;
  p.flags = flags;
  p.showCmd = show;
  p.length = 44;
  placement = p;
  value = v;
  return true;
}

std::string FormatPlacement(const WindowPlacement& p, int value) {
  return platform::text::format("%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d", p.flags, p.showCmd, p.minX, p.minY,
                                p.maxX, p.maxY, p.left, p.top, p.right, p.bottom, value);
}

int ReadWindowPlacement(int window, const std::string& name, WindowPlacement& placement, int& value,
                        const std::string& iniPath, const std::string& section) {
  const std::string text = platform::profile::getString(
      resolvedPath(iniPath), section, PlacementKey(window, name), kDefaultPlacement, kPlacementBufferBytes);
  return ParsePlacement(text, placement, value) ? 1 : 0;
}

int WriteWindowPlacement(int window, const std::string& name, const WindowPlacement& placement, int value,
                         const std::string& iniPath, const std::string& section) {
  return platform::profile::writeString(resolvedPath(iniPath), section, PlacementKey(window, name),
                                        FormatPlacement(placement, value));
}

}  // namespace project::model
