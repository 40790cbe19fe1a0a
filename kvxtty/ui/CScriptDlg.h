#pragma once
// The script editor: a script typed or loaded into the edit runs in the
// terminal window; the program stays open when it ends.

#include <memory>
#include <string>

#include "platform/msg/MessageWindow.h"
#include "platform/ui/ResourceDialog.h"

class QPlainTextEdit;
class QPushButton;

namespace kvxtty::ui {

class CKvxttyView;

class CScriptDlg : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CScriptDlg(CKvxttyView& view, QWidget* parent = nullptr);
  ~CScriptDlg() override;

  void Load(const QString& path);
  void Save(const QString& path);
  void StartScript();
  QPlainTextEdit* Edit() const { return edit_; }
  QPushButton* StartButton() const { return start_; }

 private:
  void chooseFont();

  CKvxttyView& view_;
  QPlainTextEdit* edit_;
  QPushButton* start_;
  std::string folder_;
  QString file_;
  std::unique_ptr<platform::msg::MessageWindow> window_;
};

}  // namespace kvxtty::ui
