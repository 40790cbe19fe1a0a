#pragma once
// A tree of the file system's folders (and, when asked, files) with the
// desktop's icons. A folder is read only when it is expanded and its items
// are freed when it is collapsed; until then a folder with content carries
// one placeholder child, so that the tree shows its expand mark. Without a
// root the tree's one top item is "/".

#include <QTreeWidget>

#include <string>

class QFileIconProvider;

namespace tarvos32::ui {

class COrdnerBaum : public QTreeWidget {
  Q_OBJECT
 public:
  explicit COrdnerBaum(QWidget* parent = nullptr);
  ~COrdnerBaum() override;

  // Fills the tree from root (empty: the whole file system); 1, or 0 with
  // the error text set.
  int DisplayTree(const std::string& root, int showFiles);
  // Expands the tree along path and selects its last folder; 1, or 0 when
  // the path is not a folder under the tree's top (nothing changes then).
  int SetSelPath(const std::string& path);
  // The item's full path, without a trailing separator (the top "/" stays).
  std::string GetFullPath(const QTreeWidgetItem* item) const;
  // The last failure, for the owner to read; the tree shows nothing itself.
  const std::string& LastError() const { return x_error; }

  static bool IsPlaceholder(const QTreeWidgetItem* item);

 private:
  void OnItemExpanded(QTreeWidgetItem* item);
  void OnItemCollapsed(QTreeWidgetItem* item);
  void FillFolder(QTreeWidgetItem* item, const std::string& path);
  QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const std::string& path, const std::string& text,
                           bool folder);
  bool HasSubItems(const std::string& path) const;
  static void AddPlaceholder(QTreeWidgetItem* item);
  QTreeWidgetItem* FindChild(QTreeWidgetItem* parent, const std::string& name) const;

  std::unique_ptr<QFileIconProvider> x_icons;
  std::string x_root;  // with a trailing '/'; empty: the whole file system
  std::string x_error;
  int x_showFiles = 0;
};

}  // namespace tarvos32::ui
