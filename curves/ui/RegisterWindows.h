#pragma once
// The curve-table and recording windows as window kinds of tarvos32.

#include "masks/core/CParaListeDlg.h"

namespace project::model {
class WindowKindRegistry;
class WindowHost;
}  // namespace project::model

namespace curves::ui {

void registerWindows(project::model::WindowKindRegistry& kinds, project::model::WindowHost& host);
// The recording window edits its channel and trigger lists in the parameter
// list dialog, which the program hands in.
void registerRecordingWindow(project::model::WindowKindRegistry& kinds, project::model::WindowHost& host,
                             masks::diag::CParaListeDlg::DialogRunner listDialog);

}  // namespace curves::ui
