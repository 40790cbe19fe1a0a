#pragma once
// What the window kinds of the mask families do with the frames of their
// open document: tell whether one is active, activate them all with the
// top window last, and take them down when the document could not open.

class QMdiArea;

namespace masks {
class CMDDoc;
}

namespace masks::ui {

bool IsDocumentActive(QMdiArea* area, const CMDDoc* doc);
// Activates every window of the document, the top window last; opens the
// top window when none shows it.
void ActivateDocumentWindows(CMDDoc& doc);
// Deletes the frames of a document that did not open.
void DeleteFrames(CMDDoc& doc);

}  // namespace masks::ui
