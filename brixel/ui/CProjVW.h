#pragma once
// The controllers view of brixel: the project tree, the conversion command
// (46001, enabled when the controller's "Firmwaremenu" is above 0) and the
// controller information (46002, or the right button on a controller).

#include <functional>
#include <string>

#include "platform/ui/CommandMap.h"
#include "platform/ui/ProjectTreeView.h"

namespace brixel {
class CProjKonfig;
}

namespace brixel::ui {

class CProjVW : public platform::ui::ProjectTreeView {
  Q_OBJECT
 public:
  // onResult gets the code of every conversion command.
  CProjVW(CProjKonfig& konfig, std::string programFolder, std::string languagePrefix,
          std::function<void(int)> onResult, QWidget* parent = nullptr);

  void OnInitialUpdate();
  // The automatic start: sets nothing else, runs 46001.
  void RunConversion();
  // The program runs hidden: the conversion offers nothing to show.
  void SetUnseen(bool unseen) { x_unseen = unseen; }
  void ShowControllerInfo();
  const platform::ui::CommandMap& commands() const { return x_commands; }
  // "PC" or the folder name, two blanks, the second text of the box.
  QString TitleText() const;

 Q_SIGNALS:
  void titleChanged(const QString& title);

 private:
  void OnSelected(int position);

  CProjKonfig& x_konfig;
  std::string x_programFolder;
  std::string x_languagePrefix;
  std::function<void(int)> x_onResult;
  platform::ui::CommandMap x_commands;
  bool x_unseen = false;
};

}  // namespace brixel::ui
