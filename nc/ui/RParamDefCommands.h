#pragma once
// The editor's R-parameter definition commands: the definition editor on the
// document's working table (40015) and the list of definitions (40026), and
// what follows an edit: the program's R-parameter windows rebuilt when the
// groups changed, and the document's save flags.

class QWidget;

namespace nc {
class CNcKommWnd;
}

namespace nc::ui {

class CNCDoc;

// The definitions can be edited while the document is offline and holds the
// definitions of its program slot.
bool CanEditRParamDefinitions(const CNCDoc& doc, bool online);
// Runs the definition editor from startNumber (-1: the first definition).
void RunRParamDefinitions(CNCDoc& doc, CNcKommWnd* comm, int startNumber, QWidget* parent);
// Shows the list; with editable, a definition chosen with OK opens in the editor.
void RunRParamList(CNCDoc& doc, CNcKommWnd* comm, bool editable, QWidget* parent);

}  // namespace nc::ui
