#pragma once
// The display format dialog: one of five choices (signed, unsigned or
// hexadecimal integer, binary, floating point) and the fields of its page.
// The page follows the choice; the user cannot switch pages otherwise.
// FormatSetzen loads it from a curve's code, FormatLesen gives the code back.

#include <QDialog>

#include "viewer/core/FormatCodes.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QStackedWidget;

namespace viewer::ui {

class TBinaryEdit;

class TAnzeigeformatForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAnzeigeformatForm(QWidget* parent = nullptr);

  // A code the dialog cannot read is reported and replaced by "EF10.3".
  void FormatSetzen(const QString& code);
  QString FormatLesen() const;
  TBinaryEdit& BinaryEdit() const { return *binary_; }

 private:
  QWidget* buildBinaerPage();
  QWidget* buildGleitkommaPage();
  QWidget* buildGanzzahlPage();
  void choiceClicked(int choice);

  QButtonGroup* choices_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  TBinaryEdit* binary_ = nullptr;
  QLineEdit* vorkomma_ = nullptr;
  QLineEdit* nachkomma_ = nullptr;
  QComboBox* size_ = nullptr;
  QComboBox* startBit_ = nullptr;
};

}  // namespace viewer::ui
