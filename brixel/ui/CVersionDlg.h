#pragma once
// The version dialog: the candidate versions, newest first and the first
// selected, the controller's main version, and help on the versions.

#include <string>
#include <vector>

#include "platform/ui/ResourceDialog.h"

namespace brixel::ui {

class CVersionDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CVersionDlg(const std::vector<std::string>& versions, const std::string& mainVersion,
              const std::string& programFolder, const std::string& languagePrefix, QWidget* parent = nullptr);
  // The chosen position; -1 when cancelled.
  int Choose();
  // The help file its help button opens.
  std::string HelpFile() const { return x_helpFile; }

 private:
  std::string x_helpFile;
};

}  // namespace brixel::ui
