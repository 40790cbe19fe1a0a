#pragma once
// The curve settings window: a small tool window on top of the main window
// that edits the current curve of the active recording window (offset,
// factor, display format, visibility, formula of a computed curve), picks
// what the x axis shows and sets the y axis by hand or automatically. It
// keeps nothing of its own: Aktualisieren reads every field from the
// recording and its chart, and every edit is written back at once.

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace viewer {
class TKurve;
}

namespace viewer::ui {

class FactorSpinBox;
class TAnzeigeformatForm;
class TKurvanaForm;
class TXYForm;

class TAufzeichnungseinstellungsForm : public QDialog {
  Q_OBJECT
 public:
  explicit TAufzeichnungseinstellungsForm(TKurvanaForm& main);
  ~TAufzeichnungseinstellungsForm() override;

  void Aktualisieren(TXYForm* window);
  TAnzeigeformatForm& FormatDialog() { return *format_; }

  // The handlers of the edits (leaving a field or pressing Enter).
  void OffsetExit();
  void FaktorExit();
  void FormelExit();
  void YMinMaxExit(bool maximum);
  void TickExit();
  void AnzeigeformatButtonClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QWidget* buildKurvePage();
  QWidget* buildXPage();
  QWidget* buildYPage();
  TKurve* current() const;
  void refreshYAxis();
  void error(int text);
  void factorStepped();

  TKurvanaForm& main_;
  QPointer<TXYForm> window_;
  TAnzeigeformatForm* format_ = nullptr;
  QLabel* name_ = nullptr;
  QLabel* number_ = nullptr;
  QLineEdit* offset_ = nullptr;
  FactorSpinBox* faktor_ = nullptr;
  QLineEdit* anzeigeformat_ = nullptr;
  QCheckBox* sichtbar_ = nullptr;
  QLineEdit* formel_ = nullptr;
  QComboBox* xCurve_ = nullptr;
  QButtonGroup* yMode_ = nullptr;
  QGroupBox* manual_ = nullptr;
  QLineEdit* yMax_ = nullptr;
  QLineEdit* yMin_ = nullptr;
  QLineEdit* ticks_ = nullptr;
};

}  // namespace viewer::ui
