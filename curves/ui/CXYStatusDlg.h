#pragma once
// Dialog 11005: the recording status in words (the long text of the link's
// status text, behind its first '|').

#include <string>

#include "platform/ui/ResourceDialog.h"

namespace curves::ui {

class CXYStatusDlg : public platform::ui::ResourceDialog {
 public:
  CXYStatusDlg(const std::string& statusText, QWidget* parent = nullptr);
};

}  // namespace curves::ui
