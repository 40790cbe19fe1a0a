#pragma once
// The legend's factor editor: a number whose arrows step through the 1-2-5
// sequence. Each step is stored at once through the stepped callback.

#include <QAbstractSpinBox>

#include <functional>

namespace viewer::ui {

class FactorSpinBox : public QAbstractSpinBox {
 public:
  explicit FactorSpinBox(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  void setOnStepped(std::function<void()> handler) { onStepped_ = std::move(handler); }
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }

 private:
  std::function<void()> onStepped_;
};

}  // namespace viewer::ui
