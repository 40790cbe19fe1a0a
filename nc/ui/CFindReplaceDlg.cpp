/*
 * Passes the search text, the replacement and two options from its controls to the editor's view.
 * They are read afresh at each press, so the dialog keeps no search state. The view is held by
 * reference and must outlive any use of the dialog.
 */
#include "nc/ui/CFindReplaceDlg.h"

#include <QCheckBox>
#include <QLineEdit>

#include "nc/ui/CNCvw.h"
#include "nc/ui/NcUiConstants.h"

namespace nc::ui {

CFindReplaceDlg::CFindReplaceDlg(CNCvw& view, bool replace, QWidget* parent)
    : ResourceDialog(replace ? NcEditorId::kReplaceDialog : NcEditorId::kFindDialog, parent), x_view(view) {
  setModal(false);
  connect(this, &ResourceDialog::buttonClicked, this, &CFindReplaceDlg::OnButton);
  const QTextCursor c = view.textCursor();
  // QTextCursor marks paragraph breaks with ParagraphSeparator; a selection that spans several
  // paragraphs is not taken as the search text.
  if (c.hasSelection() && !c.selectedText().contains(QChar::ParagraphSeparator))
    SetFindWhat(c.selectedText());
}

void CFindReplaceDlg::SetFindWhat(const QString& text) { setControlText(NcEditorId::kFindWhat, text); }
void CFindReplaceDlg::SetReplaceWith(const QString& text) { setControlText(NcEditorId::kReplaceWith, text); }

QString CFindReplaceDlg::what() const { return controlText(NcEditorId::kFindWhat); }

bool CFindReplaceDlg::matchCase() const {
  auto* box = controlAs<QCheckBox>(NcEditorId::kMatchCase);
  // A dialog without this check box counts as unticked.
  return box && box->isChecked();
}

bool CFindReplaceDlg::wholeWord() const {
  auto* box = controlAs<QCheckBox>(NcEditorId::kWholeWord);
  return box && box->isChecked();
}

void CFindReplaceDlg::accept() { x_view.FindNext(what(), matchCase(), wholeWord()); }

// Any other button id falls through both tests and does nothing.
void CFindReplaceDlg::OnButton(int id) {
  const QString with = controlText(NcEditorId::kReplaceWith);
  if (id == static_cast<int>(NcEditorId::kReplaceOne))
    x_view.ReplaceSelection(what(), with, matchCase(), wholeWord());
  if (id == static_cast<int>(NcEditorId::kReplaceAll))
    x_view.ReplaceAll(what(), with, matchCase(), wholeWord());
}

}  // namespace nc::ui
