#pragma once
// Editors of the legend cells (the factor with 1-2-5 arrows, plain text for
// the rest) and the line that separates curve groups.

#include <QStyledItemDelegate>

namespace viewer::ui {

class LegendModel;

class LegendDelegate : public QStyledItemDelegate {
 public:
  explicit LegendDelegate(LegendModel& model, QObject* parent = nullptr);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  LegendModel& model_;
};

}  // namespace viewer::ui
