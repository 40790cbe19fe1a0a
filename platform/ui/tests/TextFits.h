#pragma once
// A control whose text does not fit shows it cut off. For tests of every
// program's dialogs, in each language library.

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QWidget>

#include <string>
#include <vector>

namespace platform::ui::test {

namespace detail {
inline std::string describe(const QWidget& control, const QString& text) {
  return (control.objectName() + " \"" + text + "\"").toStdString();
}

// A wrapping label takes as many lines as its width needs; a word wider than
// the label is cut at its edge.
inline bool labelFits(const QLabel& label) {
  const QFontMetrics fm = label.fontMetrics();
  const QString text = label.text();
  if (!label.wordWrap()) return fm.horizontalAdvance(text) <= label.width() && fm.height() <= label.height();
  for (const QString& word : text.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts))
    if (fm.horizontalAdvance(word) > label.contentsRect().width()) return false;
  return label.heightForWidth(label.width()) <= label.height();
}

// A push button's text and the style's margins; check boxes and radio
// buttons with their indicator.
inline bool buttonFits(const QAbstractButton& button) {
  if (qobject_cast<const QPushButton*>(&button)) {
    const QStyle* style = button.style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
                             style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button));
    const QString text = QString(button.text()).remove(QRegularExpression("&(?!&)"));
    return button.fontMetrics().horizontalAdvance(text) + margins <= button.width() &&
           button.fontMetrics().height() <= button.height();
  }
  return button.sizeHint().width() <= button.width() && button.fontMetrics().height() <= button.height();
}
}  // namespace detail

// Each label, button, check box, radio button and group box title of the
// window that shows its text cut, as a line naming the control and the text.
inline std::vector<std::string> cutTexts(const QWidget& window) {
  std::vector<std::string> cut;
  for (const QLabel* label : window.findChildren<QLabel*>()) {
    if (!label->text().isEmpty() && !detail::labelFits(*label))
      cut.push_back(detail::describe(*label, label->text()));
  }
  for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    if (!button->text().isEmpty() && !detail::buttonFits(*button))
      cut.push_back(detail::describe(*button, button->text()));
  }
  for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
    const QString text = QString(box->title()).remove(QRegularExpression("&(?!&)"));
    if (box->fontMetrics().horizontalAdvance(text) > box->width())
      cut.push_back(detail::describe(*box, text));
  }
  return cut;
}

}  // namespace platform::ui::test
