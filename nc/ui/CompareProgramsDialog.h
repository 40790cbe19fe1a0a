#pragma once
// Dialog 5516: the NC programs of the PC and of the controller differ. Fetch
// (40057) and Send (40058) end it with their choice; every other way out
// (Cancel, Escape, the close box) leaves the choice at cancel. Without the
// fetch the fetch button is hidden and the others close up.

#include <string>

#include "platform/ui/ResourceDialog.h"

namespace nc::ui {

class CompareProgramsDialog : public platform::ui::ResourceDialog {
 public:
  CompareProgramsDialog(const std::string& list, bool fetchPossible, QWidget* parent = nullptr);
  // Runs the dialog; komm::Choice.
  int choose();
  int choice() const { return x_choice; }

 private:
  int x_choice = 0;
};

}  // namespace nc::ui
