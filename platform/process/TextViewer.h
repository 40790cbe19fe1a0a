#pragma once
// Showing a text file (a conversion report) in the desktop's text viewer.

#include <functional>
#include <string>
#include <vector>

namespace platform::process {

// Starts the desktop's opener (xdg-open, found on PATH) with the path as its
// one argument and does not wait for the viewer. False when it could not be
// started or ended at once with an error (no viewer for the file).
bool showTextFile(const std::string& path);
// The opener's argument vector for path. The path is made absolute, so that a
// name beginning with '-' is never taken for an option (xdg-open refuses
// "--" as it refuses every option it does not know).
std::vector<std::string> textViewerCommand(const std::string& path);

// Tests replace the viewer: the hook gets the path and gives the result.
using TextViewerHook = std::function<bool(const std::string& path)>;
void setTextViewerHook(TextViewerHook hook);  // empty restores xdg-open

}  // namespace platform::process
