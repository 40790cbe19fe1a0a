#pragma once
// The curve-table and recording windows as window kinds of tarvos32.

#include "masks/core/CParaListeDlg.h"

namespace shell::model {
class WindowKindRegistry;
class WindowHost;
}  // namespace shell::model

namespace curves::ui {

void registerWindows(shell::model::WindowKindRegistry& kinds, shell::model::WindowHost& host);
// The recording window edits its channel and trigger lists in the parameter
// list dialog, which the program hands in.
void registerRecordingWindow(shell::model::WindowKindRegistry& kinds, shell::model::WindowHost& host,
                             masks::diag::CParaListeDlg::DialogRunner listDialog);

}  // namespace curves::ui
