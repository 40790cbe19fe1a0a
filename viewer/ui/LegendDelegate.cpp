/*
 * Edits and paints the cells of a LegendModel grid. Text travels from the model's edit role into
 * the editor and back through setData unparsed, so reading numbers and refusing bad input stay in
 * the model. Indexes must belong to model_ itself, since cellOf looks just at their row and
 * column.
 */
#include "viewer/ui/LegendDelegate.h"

#include <QLineEdit>
#include <QPainter>

#include "viewer/core/ViewerConstants.h"
#include "viewer/ui/FactorSpinBox.h"
#include "viewer/ui/LegendModel.h"

namespace viewer::ui {

LegendDelegate::LegendDelegate(LegendModel& model, QObject* parent)
    : QStyledItemDelegate(parent), model_(model) {}

QWidget* LegendDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
  if (model_.cellOf(index).kind != kLegendFaktor)
    return QStyledItemDelegate::createEditor(parent, option, index);
  auto* editor = new FactorSpinBox(parent);
  // An arrow stores at once, as leaving and re-entering the cell would.
  const QPersistentModelIndex cell(index);
  // The persistent index follows the cell while the editor is open and turns invalid when the
  // model resets, so a step after that stores nothing.
  editor->setOnStepped([this, editor, cell] {
    if (cell.isValid()) setModelData(editor, &model_, cell);
  });
  return editor;
}

void LegendDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* factor = dynamic_cast<FactorSpinBox*>(editor)) {
    factor->setText(text);
    return;
  }
  if (auto* line = dynamic_cast<QLineEdit*>(editor)) {
    line->setText(text);
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void LegendDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
  if (auto* factor = dynamic_cast<FactorSpinBox*>(editor)) {
    model->setData(index, factor->text(), Qt::EditRole);
    return;
  }
  if (auto* line = dynamic_cast<QLineEdit*>(editor)) {
    model->setData(index, line->text(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

void LegendDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
  QStyleOptionViewItem plain(option);
  // The model's colours mark the current curve; the view's own selection
  // colours would hide them.
  plain.state &= ~QStyle::State_Selected;
  const QVariant back = index.data(Qt::BackgroundRole);
  // Cells without a curve return no colour and keep the view's own background.
  if (back.isValid()) painter->fillRect(option.rect, back.value<QColor>());
  QStyledItemDelegate::paint(painter, plain, index);
  const LegendCell cell = model_.cellOf(index);
  if (!cell.valid || cell.curve < 0 || cell.kind != kLegendEinheit) return;
  painter->fillRect(QRect(option.rect.right() - kLegendSeparatorPx + 1, option.rect.top(), kLegendSeparatorPx,
                          option.rect.height()),
                    model_.foreground());
}

}  // namespace viewer::ui
