/*
 * Connects the controls to x_rules, which decides whether an entry is accepted and holds the
 * current values. An edit is checked when it loses the focus, and a refused entry is overwritten
 * with the value the rules still hold. A new axis type goes to the rules first; then setUpXType or
 * setUpYType shows or hides the controls that depend on it and refreshes the fields. The caller
 * reads the result through values() after the dialog has been accepted.
 */
#include "curves/ui/CKurvenParameterDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "curves/core/CurveComparison.h"
#include "curves/core/CurveConstants.h"
#include "curves/ui/CurveUiConstants.h"
#include "curves/ui/FocusOut.h"
#include "platform/text/Text.h"
#include "platform/ui/UiText.h"

namespace curves::ui {

namespace {
// The limit of 100 is applied before fromCp1252, so it counts in the 8-bit text with the curve
// number already filled in.
QString caption(int id, int curveNumber) {
  return platform::ui::fromCp1252(platform::text::cut(
      platform::text::fillPlaceholders(platform::ui::resBytes(static_cast<std::uint32_t>(id)),
                                       {static_cast<long long>(curveNumber)}),
      100));
}
}  // namespace

CKurvenParameterDlg::CKurvenParameterDlg(const KuDefinition& def, int mode, int curveNumber,
                                         const CurveParameters& initial, int minPoints, int maxPoints,
                                         QWidget* parent)
    : ResourceDialog(13004, parent), x_rules(def, initial, minPoints, maxPoints), x_mode(mode) {
  setWindowTitle(caption(mode == 0 ? KuText::kDefineCaption : KuText::kParamCaption, curveNumber));
  if (auto* count = controlAs<QLineEdit>(KuCtl::kPointCount)) {
    count->setVisible(mode == 0);
    new FocusOut(count, [this] { checkPointCount(); });
  }
  setControlText(KuCtl::kPointRange, mode == 0 ? platform::ui::resString(KuText::kPointRange) : QString());
  setControlText(KuCtl::kYScaleLabel, platform::ui::resString(KuText::kYScaleLabel));
  if (auto* eeprom = controlAs<QCheckBox>(KuCtl::kEeprom)) eeprom->setVisible(x_rules.EepromShown());
  watch(KuCtl::kYMin, &CurveParameterRules::SetYMin, &CurveParameters::yMin);
  watch(KuCtl::kYMax, &CurveParameterRules::SetYMax, &CurveParameters::yMax);
  watch(KuCtl::kXMin, &CurveParameterRules::SetXMin, &CurveParameters::xMin);
  watch(KuCtl::kXMax, &CurveParameterRules::SetXMax, &CurveParameters::xMax);
  watch(KuCtl::kYScale, &CurveParameterRules::SetYScale, &CurveParameters::yUmrech);
  auto* xType = controlAs<QComboBox>(KuCtl::kXType);
  auto* yType = controlAs<QComboBox>(KuCtl::kYType);
  // The list position serves as the type number, so the entries must be added in the order 0 to 3
  // for x and 0 to 2 for y. The handlers below pass the position straight to the rules.
  for (int t = 0; xType && t <= 3; ++t) xType->addItem(platform::ui::fromCp1252(XTypeText(t)));
  for (int t = 0; yType && t <= 2; ++t) yType->addItem(platform::ui::fromCp1252(YTypeText(t)));
  setUpXType();
  setUpYType();
  // activated fires only on a choice by the user. The setCurrentIndex call in setUpXType therefore
  // does not lead back into this handler.
  if (xType)
    connect(xType, &QComboBox::activated, this, [this](int pos) {
      x_rules.SetXType(pos);
      setUpXType();
    });
  if (yType)
    connect(yType, &QComboBox::activated, this, [this](int pos) {
      x_rules.SetYType(pos);
      setUpYType();
    });
  // An encoder is passed by its number, read from the entry's text, not by its position: in a list
  // of 1, 3 and 4 the second entry hands over 3.
  if (auto* enc = controlAs<QComboBox>(KuCtl::kXEncoder))
    connect(enc, &QComboBox::activated, this,
            [this, enc] { x_rules.SetXEncoder(enc->currentText().toInt()); });
  if (auto* enc = controlAs<QComboBox>(KuCtl::kYEncoder))
    connect(enc, &QComboBox::activated, this,
            [this, enc] { x_rules.SetYEncoder(enc->currentText().toInt()); });
  centreOnScreen();
}

// Ties one edit to its setter and to the field that holds its value, so five edits share the same
// check. The setter runs only when the text is readable. If either step fails, the edit gets the
// last accepted value; the y scale is read through ShownYScale(), the same source showValues uses,
// instead of from the field.
void CKurvenParameterDlg::watch(std::uint32_t id, bool (CurveParameterRules::*set)(double),
                                double CurveParameters::*field) {
  auto* edit = controlAs<QLineEdit>(id);
  if (!edit) return;
  new FocusOut(edit, [this, edit, set, field, id] {
    double v = 0;
    if (!readNumber(edit->text(), v) || !(x_rules.*set)(v)) {
      const double last = id == KuCtl::kYScale ? x_rules.ShownYScale() : x_rules.Values().*field;
      setNumber(id, last, "%10.2lf");
    }
  });
}

void CKurvenParameterDlg::checkPointCount() {
  auto* edit = controlAs<QLineEdit>(KuCtl::kPointCount);
  // The count can be entered only in mode 0; in mode 1 its edit is hidden and must not change the
  // rules.
  if (!edit || x_mode != 0) return;
  bool ok = false;
  const long v = edit->text().trimmed().toLong(&ok);
  if (!ok || !x_rules.SetPointCount(v)) edit->setText(QString::number(x_rules.Values().pointCount));
}

// Runs once from the constructor and again after each choice of an x type. The encoder list is
// filled only while it is shown, with xUmrech as the number to select.
void CKurvenParameterDlg::setUpXType() {
  const CurveParameters& p = x_rules.Values();
  if (auto* combo = controlAs<QComboBox>(KuCtl::kXType)) combo->setCurrentIndex(p.xTyp);
  const bool encoder = x_rules.XEncoderShown();
  if (auto* enc = controlAs<QComboBox>(KuCtl::kXEncoder)) enc->setVisible(encoder);
  setControlText(KuCtl::kXEncoderLabel, encoder ? platform::ui::resString(KuText::kGeberNr) : QString());
  if (encoder) fillEncoders(KuCtl::kXEncoder, p.xUmrech);
  showValues();
}

void CKurvenParameterDlg::setUpYType() {
  const bool encoder = x_rules.YEncoderShown();
  if (auto* combo = controlAs<QComboBox>(KuCtl::kYType)) combo->setCurrentIndex(x_rules.Values().yTyp);
  // One label serves both the scale edit and the encoder list, which take turns being visible, so
  // its text changes with them.
  setControlText(KuCtl::kYScaleLabel,
                 platform::ui::resString(encoder ? KuText::kGeberNr : KuText::kYScaleLabel));
  if (auto* edit = controlAs<QLineEdit>(KuCtl::kYScale)) edit->setVisible(!encoder);
  if (auto* enc = controlAs<QComboBox>(KuCtl::kYEncoder)) enc->setVisible(encoder);
  if (encoder) fillEncoders(KuCtl::kYEncoder, x_rules.ShownYScale());
  showValues();
}

void CKurvenParameterDlg::fillEncoders(std::uint32_t id, double selected) {
  auto* combo = controlAs<QComboBox>(id);
  if (!combo) return;
  combo->clear();
  int at = 0;
  for (int n : x_rules.EncoderNumbers()) {
    // count() is read before the entry is added, so it equals the position the entry is about to
    // get: for 1, 3 and 4 with 3 selected, at becomes 1. A number that is not an encoder selects
    // the first entry.
    if (n == selected) at = combo->count();
    combo->addItem(QString::number(n));
  }
  combo->setCurrentIndex(x_rules.IsEncoderNumber(selected) ? at : 0);
}

void CKurvenParameterDlg::setNumber(std::uint32_t id, double value, const char* format) {
  if (auto* edit = controlAs<QLineEdit>(id))
    edit->setText(QString::fromStdString(platform::text::format(format, value)).trimmed());
}

void CKurvenParameterDlg::showValues() {
  const CurveParameters& p = x_rules.Values();
  if (auto* count = controlAs<QLineEdit>(KuCtl::kPointCount)) count->setText(QString::number(p.pointCount));
  setNumber(KuCtl::kYMin, p.yMin, "%10.2lf");
  setNumber(KuCtl::kYMax, p.yMax, "%10.2lf");
  setNumber(KuCtl::kXMin, p.xMin, "%10.2lf");
  setNumber(KuCtl::kXMax, p.xMax, "%10.2lf");
  setNumber(KuCtl::kYScale, x_rules.ShownYScale(), "%10.2lf");
  if (auto* eeprom = controlAs<QCheckBox>(KuCtl::kEeprom)) eeprom->setChecked(p.eeprom != 0);
}

void CKurvenParameterDlg::accept() {
  // The field being left is checked before the values are taken.
  if (QWidget* ok = control(KuCtl::kOk)) ok->setFocus();
  auto* eeprom = controlAs<QCheckBox>(KuCtl::kEeprom);
  // isHidden() is true only for a box that was hidden explicitly, whereas isVisible() would also
  // depend on the dialog being on screen. With the box hidden, the value in the rules stays as it
  // was.
  if (eeprom && !eeprom->isHidden()) x_rules.SetEeprom(eeprom->isChecked() ? 1 : 0);
  ResourceDialog::accept();
}

}  // namespace curves::ui
