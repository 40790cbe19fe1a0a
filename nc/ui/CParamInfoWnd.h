#pragma once
// The parameter information: a small light-yellow window without
// activation under the caret, showing what the statement being typed takes.
// The first bold switch of its text starts bold.

#include <QWidget>

#include <string>
#include <vector>

#include "nc/core/NcParamInfo.h"

namespace nc::ui {

class CParamInfoWnd : public QWidget {
 public:
  explicit CParamInfoWnd(QWidget* owner = nullptr);

  void SetEnabledInfo(bool on) { x_enabled = on; }
  bool enabledInfo() const { return x_enabled; }
  // The caret's screen point and the editor's line height.
  void SetPosition(QPoint caret, int lineHeight);
  void SetText(const std::string& entry);
  // Lays the text out and shows it without taking the focus (when enabled).
  void ShowInfo();
  const std::vector<InfoLine>& lines() const { return x_lines; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int measure(std::string_view text, bool bold) const;

  QFont x_normal, x_bold;
  QPoint x_caret;
  int x_lineHeight = 0;
  bool x_enabled = true;
  std::string x_text;
  std::vector<InfoLine> x_lines;
};

}  // namespace nc::ui
