#pragma once
// Where an MDI child frame stood, as one INI value per window:
// "%u,%u,%d,%d,%d,%d,%d,%d,%d,%d,%d" (placement flags, show command, minimised
// x/y, maximised x/y, normal rectangle, the caller's value) under the key
// "Win" + number + "N" + name.

#include <cstdint>
#include <string>

namespace project::model {

struct WindowPlacement {
  std::uint32_t length = 44;
  std::uint32_t flags = 0;
  std::uint32_t showCmd = 0;
  int minX = 0, minY = 0;
  int maxX = 0, maxY = 0;
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The name the curve, recording and NC windows know the record by.
using Fensterplatzierung = WindowPlacement;

inline constexpr const char* kPosWindows = "PosWindows";
inline constexpr const char* kNcPosWindows = "NcPosWindows";
inline constexpr const char* kDefaultPlacement = "0,1,-1,-1,-1,-1,0,0,621,327,1";

// "Win" + number + "N" + the name's last path component.
std::string PlacementKey(int window, const std::string& name);

// 1 when all eleven numbers were read (a missing key reads the default);
// 0 otherwise, outputs untouched.
int ReadWindowPlacement(int window, const std::string& name, WindowPlacement& placement, int& value,
                        const std::string& iniPath, const std::string& section = kPosWindows);
// 0 or the write's error code.
int WriteWindowPlacement(int window, const std::string& name, const WindowPlacement& placement, int value,
                         const std::string& iniPath, const std::string& section = kPosWindows);

// The value text alone, for callers that keep it elsewhere.
bool ParsePlacement(const std::string& text, WindowPlacement& placement, int& value);
std::string FormatPlacement(const WindowPlacement& placement, int value);

}  // namespace project::model
