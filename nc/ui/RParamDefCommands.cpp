/*
 * Runs the two modal dialogs for a document's R-parameter definitions and carries their outcome
 * into the document. The list hands its chosen definition to the editor, which works directly on
 * the document's table. Only a regrouping rebuilds the windows, while the save flags follow from
 * what the dialog reports.
 */
#include "nc/ui/RParamDefCommands.h"

#include "masks/core/CRParamFensterGenerator.h"
#include "nc/core/CNcKommWnd.h"
#include "nc/core/NcConstants.h"
#include "nc/core/RParamDefEditor.h"
#include "nc/ui/CNCDoc.h"
#include "nc/ui/CRParamDefDlg.h"
#include "nc/ui/CRParamListDlg.h"
#include "nc/ui/NcUiConstants.h"
#include "platform/ui/MessageBox.h"
#include "project/model/Messages.h"

namespace nc::ui {

namespace {

// The slot's windows from the working table, through the communication
// window's generator: 0 or a komm::RebuildResult code.
int rebuildWindows(CParamDefTabelle& table, int slot, CNcKommWnd* comm) {
  masks::CRParamFensterGenerator* generator = comm ? comm->Generator() : nullptr;
  if (!generator) return komm::RebuildResult::kNoTemplate;
  // Building comes before writing, and the first failure ends the sequence, so no axis file is
  // written after a failed build.
  if (generator->BuildAxisWindows(slot, table) != 0) return komm::RebuildResult::kBuildFailed;
  if (generator->WriteAxisFile(slot) != 0) return komm::RebuildResult::kWriteFailed;
  return komm::RebuildResult::kOk;
}

}  // namespace

bool CanEditRParamDefinitions(const CNCDoc& doc, bool online) {
  return !online && doc.slot() >= 0 && !doc.parameterPath().empty();
}

void RunRParamDefinitions(CNCDoc& doc, CNcKommWnd* comm, int startNumber, QWidget* parent) {
  CRParamDefDlg dialog(parent);
  dialog.SetUp(startNumber, doc.definitions(), doc.syntax(), doc.templateNames());
  dialog.Run();
  if (dialog.RegroupNeeded()) {
    // The group index is renewed before the generator receives the same table. A failed rebuild
    // only warns: the edit stays and the flags below are still set.
    doc.definitions().BuildGroupIndex();
    if (const int code = rebuildWindows(doc.definitions(), doc.slot(), comm)) {
      project::model::Message m;
      m.text(RParamId::kTextWindowsNotRebuilt, {doc.displayName(), static_cast<long long>(code)});
      m.icon = project::model::MessageIcon::Warning;
      project::model::showMessage(m);
    }
  }
  // The flags are only raised here, so a run without changes keeps those left by an earlier edit.
  if (dialog.ValuesChanged()) doc.definitionsChanged = true;
  if (dialog.AnythingChanged()) doc.definitionsAndText = true;
}

void RunRParamList(CNCDoc& doc, CNcKommWnd* comm, bool editable, QWidget* parent) {
  const RParamDefEditor lines(doc.definitions(), doc.syntax());
  CRParamListDlg list(lines.ListLines(), 0, parent);
  if (platform::ui::execModal(list) != QDialog::Accepted || !editable) return;
  // The row serves as an index into the key list, so ListLines must keep the key order: row 2
  // opens the number in keys[2].
  const int chosen = list.selectedIndex();
  const auto& keys = doc.definitions().GetKeyList();
  if (chosen < 0 || chosen >= static_cast<int>(keys.size())) return;
  RunRParamDefinitions(doc, comm, keys[static_cast<std::size_t>(chosen)], parent);
}

}  // namespace nc::ui
