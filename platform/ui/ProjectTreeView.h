#pragma once
// The project as a small tree: a box for the PC and one box per controller
// on a trunk line, one box selected. The companion programs show it as
// their project window; selection moves with a click, Tab and the Up/Down
// keys (wrapping at both ends), Page Up/Down, Home, End, Left and Right
// scroll.

#include <QAbstractScrollArea>
#include <QRect>
#include <QString>
#include <vector>

namespace platform::ui {

class ProjectTreeView : public QAbstractScrollArea {
  Q_OBJECT
 public:
  struct Box {
    QString first;   // drawn inside the box
    QString second;  // drawn to the right of the box
    QRect rect;
  };

  explicit ProjectTreeView(QWidget* parent = nullptr);

  // Position 0 is the PC box, 1 to n the controllers; selected as given.
  void setBoxes(const QString& pcFirst, const QString& pcSecond, const std::vector<Box>& controllers,
                int selected);
  int selected() const { return x_selected; }
  int boxCount() const { return static_cast<int>(x_boxes.size()); }
  const Box& box(int position) const { return x_boxes.at(static_cast<std::size_t>(position)); }
  // Selects a position and tells selectionChanged; out of range does nothing.
  void select(int position);

 Q_SIGNALS:
  void selectionChanged(int position);
  // The right button went down on the view.
  void contextRequested(int selected);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void layOut();
  void updateScrollRange();
  void ensureSelectedVisible();

  std::vector<Box> x_boxes;
  int x_selected = 0;
  int x_textHeight = 0;
  int x_trunkBottom = 0;
};

}  // namespace platform::ui
