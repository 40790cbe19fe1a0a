#pragma once
// The progress window of a transfer: the engine begins, steps, names and
// ends it; it shows while a transfer runs and hides when it ends.

#include "kvxtty/core/TransferProgress.h"
#include "platform/ui/ResourceDialog.h"

class QLabel;
class QProgressBar;

namespace kvxtty::ui {

class CSendeBinaereDaten : public platform::ui::ResourceDialog, public TransferProgress {
  Q_OBJECT
 public:
  CSendeBinaereDaten(int languageOffset, QWidget* parent = nullptr);
  void SetLanguageOffset(int offset) { languageOffset_ = offset; }
  // Whether a hidden run keeps it hidden.
  void SetHidden(bool hidden) { hidden_ = hidden; }

  void Begin(std::size_t lowest, std::size_t highest, std::size_t step) override;
  void SetText(const std::string& text) override;
  void SetTextId(int id) override;
  void StepIt() override;
  void End() override;

  int Value() const;
  int Maximum() const;
  QString Label() const;

 private:
  QProgressBar* bar_;
  QLabel* text_;
  int languageOffset_;
  int step_ = 1;
  bool hidden_ = false;
};

}  // namespace kvxtty::ui
