#pragma once
// Dialog 17024: a controller's identification in readable form, one line per
// item with its label from the interface library's text file, in the
// read-only field 17112 with one tab stop at 3000 twips.

#include "platform/ui/ResourceDialog.h"

#include <string>

namespace ctrllink::ui {

inline constexpr std::uint32_t kInformationDialogId = 17024;
inline constexpr std::uint32_t kInformationFieldId = 17112;
inline constexpr int kInformationTabTwips = 3000;

class CInformationDlg : public platform::ui::ResourceDialog {
 public:
  explicit CInformationDlg(QWidget* parent = nullptr);

  // Builds the text from the identification and the text file and shows
  // the dialog modally.
  void ShowIdentification(const std::string& identification, const std::string& textFile);
  const std::string& DisplayText() const { return text_; }

 private:
  std::string text_;
};

}  // namespace ctrllink::ui
