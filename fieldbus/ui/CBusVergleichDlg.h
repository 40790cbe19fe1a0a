#pragma once
// Dialog 19145: the document's and the controller's bus table side by side
// as read-only texts; its button closes it.

#include <string>

#include "platform/ui/ResourceDialog.h"

class QFont;
class QPlainTextEdit;

namespace fieldbus::ui {

class CBusVergleichDlg : public platform::ui::ResourceDialog {
 public:
  // Both texts in the tables' code page.
  CBusVergleichDlg(const std::string& documentText, const std::string& controllerText,
                   QWidget* parent = nullptr);
  QPlainTextEdit* textView(std::uint32_t id) const;
};

// A read-only text in the fixed font with its first tab stop in twips, put
// in place of the dialog's control `id` and named after it.
QPlainTextEdit* ReplaceByTextView(platform::ui::ResourceDialog& dialog, std::uint32_t id, int tabStopTwips);
// The fixed font of the table texts.
QFont TableFont();

}  // namespace fieldbus::ui
