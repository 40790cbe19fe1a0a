#pragma once
// The settings dialog: the general options, the curve colours for screen
// and paper, the language of the texts and the links of ".GRF" and ".GRA"
// with the viewer. It loads once when the program starts and stores every
// change at once (there is nothing to confirm); a changed display option is
// applied to every open recording window. Its check boxes are the program's
// live copy of the options: automation switches them here, so the same
// handlers run.

#include <QDialog>

#include <cstdint>

#include "viewer/ui/ViewerSettings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace viewer::ui {

class TKurvanaForm;

class TEinstellungForm : public QDialog {
  Q_OBJECT
 public:
  explicit TEinstellungForm(TKurvanaForm& main);

  // Sets the option's check box; its handler stores and applies the option.
  void SetOption(const OptionDef& option, bool on);
  QCheckBox* Box(const OptionDef& option) const;
  // Stores "EXE" or "ENU" for the next start (any other code does nothing),
  // selects it in the list and, with announce, says a restart is needed.
  void SpracheEinstellen(const QString& code, bool announce);
  // The colour of curve number n for screen or paper: stored, and given to
  // the curve at that index of every open window that has one.
  void ChangeCurveColour(int n, std::uint32_t colour, bool paper);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QWidget* buildAllgemein();
  QWidget* buildFarben();
  QWidget* buildSprache();
  QWidget* buildVerknuepfungen();
  QCheckBox* addOption(QWidget* page, const char* objectName, int text, const OptionDef& option);
  void colourRow(QWidget* page, bool paper);
  void load();
  void loadLinks();
  void optionChanged(const OptionDef& option, bool on);
  void applyToCharts(const OptionDef& option, bool on);
  void showColour(bool paper);
  void pickColour(bool paper);
  void associationClicked(QListWidgetItem* item);

  TKurvanaForm& main_;
  QSpinBox* maxCount_ = nullptr;
  QSpinBox* colourNumber_[2] = {nullptr, nullptr};
  QFrame* colourShape_[2] = {nullptr, nullptr};
  QPushButton* colourButton_[2] = {nullptr, nullptr};
  QComboBox* sprache_ = nullptr;
  QListWidget* links_ = nullptr;
  bool loading_ = false;
};

}  // namespace viewer::ui
