#pragma once
// What the link shows in tarvini: texts of the language library, message
// boxes and the warning question over the main frame. tarvini registers no
// listeners, so the link's progress wait never shows a window.

#include <QEventLoop>

#include "link/core/LinkUi.h"

class QWidget;

namespace tarvini::ui {

class InitLinkUi : public ctrllink::LinkUi {
 public:
  explicit InitLinkUi(QWidget* parent = nullptr) : x_parent(parent) {}
  void SetParent(QWidget* parent) { x_parent = parent; }

  std::string Text(int id) override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool RunProgress(int textId, bool cancellable) override;
  void EndProgress() override;

 private:
  QWidget* x_parent;
  QEventLoop x_loop;
  bool x_ended = false;
};

}  // namespace tarvini::ui
