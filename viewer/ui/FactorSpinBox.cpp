/*
 * Reads the number in the editor, moves it along the axis steps and writes it back before telling
 * the owner.
 */
#include "viewer/ui/FactorSpinBox.h"

#include <QLineEdit>
#include <QLocale>

#include "viewer/core/AxisSteps.h"

namespace viewer::ui {

FactorSpinBox::FactorSpinBox(QWidget* parent) : QAbstractSpinBox(parent) {
  setButtonSymbols(QAbstractSpinBox::UpDownArrows);
  setFrame(false);
}

QString FactorSpinBox::text() const { return lineEdit()->text(); }
void FactorSpinBox::setText(const QString& text) { lineEdit()->setText(text); }

void FactorSpinBox::stepBy(int steps) {
  bool ok = false;
  double x = QLocale().toDouble(text().trimmed(), &ok);
  if (!ok) x = QLocale::c().toDouble(text().trimmed(), &ok);
  // Text that is no number in either notation stays as typed, and the callback is not run.
  if (!ok) return;
  for (; steps > 0; --steps) StepUp(x);
  for (; steps < 0; ++steps) StepDown(x);
  setText(QString::number(x, 'g', 15));
  if (onStepped_) onStepped_();
}

}  // namespace viewer::ui
