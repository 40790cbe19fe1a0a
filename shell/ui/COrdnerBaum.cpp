/*
 * Shows a directory tree that is read from disk one level at a time. A folder with something to
 * show gets an empty placeholder child so that it can be expanded; expanding replaces the children
 * with the real entries, and collapsing drops them and puts the placeholder back, so each
 * expansion reads the disk afresh. Items do not store their path: it is rebuilt from the item
 * texts up to the top, so these texts must stay the real names. Selecting a path relies on the
 * expansion signal to load each level on the way down.
 */
#include "shell/ui/COrdnerBaum.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/text/Text.h"
#include "shell/model/DateiHilfe.h"

namespace shell::ui {

namespace {

namespace stdfs = std::filesystem;

constexpr int kPlaceholderRole = Qt::UserRole + 1;
constexpr const char* kNoFileInfo = "Error Gettting SystemFileInfo!";
constexpr const char* kTopFolder = "/";

bool IsHidden(const std::string& name) { return !name.empty() && name.front() == '.'; }

std::string Utf8(const stdfs::path& p) { return p.filename().string(); }

// Avoids a double slash below the root: "/" and "usr" give "/usr", "/home" and "a" give "/home/a".
std::string ChildPath(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Redrawing off and the wait cursor while a folder is read.
class BusyTree {
 public:
  explicit BusyTree(QWidget& w) : x_widget(w) {
    x_widget.setUpdatesEnabled(false);
    // Qt keeps override cursors on a stack, so each one set here needs exactly one restore, also
    // when a folder is expanded while SetSelPath holds its own BusyTree.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~BusyTree() {
    QApplication::restoreOverrideCursor();
    x_widget.setUpdatesEnabled(true);
  }
  BusyTree(const BusyTree&) = delete;
  BusyTree& operator=(const BusyTree&) = delete;

 private:
  QWidget& x_widget;
};

// Empty parts are dropped, so "/a//b/" gives "a" and "b".
std::vector<std::string> SplitComponents(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c != '/') {
      part += c;
      continue;
    }
    if (!part.empty()) parts.push_back(part);
    part.clear();
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

}  // namespace

COrdnerBaum::COrdnerBaum(QWidget* parent)
    : QTreeWidget(parent), x_icons(std::make_unique<QFileIconProvider>()) {
  setHeaderHidden(true);
  setColumnCount(1);
  // An edited text would change the path that GetFullPath builds from it.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTreeWidget::itemExpanded, this, &COrdnerBaum::OnItemExpanded);
  connect(this, &QTreeWidget::itemCollapsed, this, &COrdnerBaum::OnItemCollapsed);
}

COrdnerBaum::~COrdnerBaum() = default;

bool COrdnerBaum::IsPlaceholder(const QTreeWidgetItem* item) {
  return item && item->data(0, kPlaceholderRole).toBool();
}

void COrdnerBaum::AddPlaceholder(QTreeWidgetItem* item) {
  auto* placeholder = new QTreeWidgetItem(item);
  placeholder->setData(0, kPlaceholderRole, true);
}

// Returns 1, or 0 when the top item could not be made. An empty root shows "/" with only a
// placeholder, read on expansion; a given root has its first level read at once.
int COrdnerBaum::DisplayTree(const std::string& root, int showFiles) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  clear();
  x_error.clear();
  x_showFiles = showFiles;
  if (root.empty()) {
    x_root.clear();
    QTreeWidgetItem* top = AddItem(nullptr, kTopFolder, kTopFolder, true);
    if (!top) return 0;
    if (HasSubItems(kTopFolder)) AddPlaceholder(top);
    return 1;
  }
  x_root = root.back() == '/' ? root : root + "/";
  // The top text carries the whole root path without its closing slash: "/data/" shows as "/data",
  // while "/" keeps its only character.
  std::string text = x_root.size() > 1 ? x_root.substr(0, x_root.size() - 1) : x_root;
  QTreeWidgetItem* top = AddItem(nullptr, x_root, text, true);
  if (!top) return 0;
  FillFolder(top, x_root);
  return 1;
}

// Returns null only for a file that does not exist, a dangling link included, and leaves the
// reason in x_error. Folders are not checked. The new item belongs to its parent, or to the tree
// when parent is null.
QTreeWidgetItem* COrdnerBaum::AddItem(QTreeWidgetItem* parent, const std::string& path,
                                      const std::string& text, bool folder) {
  QIcon icon;
  if (folder) {
    icon = x_icons->icon(QAbstractFileIconProvider::Folder);
  } else {
    const QFileInfo info(QString::fromStdString(path));
    if (!info.exists()) {
      x_error = kNoFileInfo;
      return nullptr;
    }
    icon = x_icons->icon(info);
  }
  auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(this);
  item->setText(0, QString::fromStdString(text));
  item->setIcon(0, icon);
  return item;
}

// Stops at the first entry that counts, so a large folder is not read to its end. A folder that
// cannot be read has no sub-items and gets no placeholder.
bool COrdnerBaum::HasSubItems(const std::string& path) const {
  std::error_code ec;
  for (stdfs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    if (it->is_directory(typeError)) return true;
    if (x_showFiles && !IsHidden(Utf8(it->path()))) return true;
  }
  return false;
}

// Collects the names before making items, so that folders and files are sorted separately and
// folders come first. A read error ends the listing without a message; the names read so far are
// still shown.
void COrdnerBaum::FillFolder(QTreeWidgetItem* item, const std::string& path) {
  std::vector<std::string> folders;
  std::vector<std::string> files;
  std::error_code ec;
  for (stdfs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code typeError;
    // Links are followed, so a link to a folder is listed as a folder. An entry whose type cannot
    // be read counts as a file.
    if (it->is_directory(typeError))
      folders.push_back(Utf8(it->path()));
    else if (x_showFiles)
      files.push_back(Utf8(it->path()));
  }
  const BusyTree busy(*this);
  shell::model::SortStringArray(folders);
  for (const std::string& name : folders) {
    const std::string full = ChildPath(path, name);
    if (QTreeWidgetItem* child = AddItem(item, full, name, true); child && HasSubItems(full))
      AddPlaceholder(child);
  }
  if (!x_showFiles) return;
  shell::model::SortStringArray(files);
  for (const std::string& name : files) AddItem(item, ChildPath(path, name), name, false);
}

void COrdnerBaum::OnItemExpanded(QTreeWidgetItem* item) {
  const BusyTree busy(*this);
  // Removes the placeholder, or the children DisplayTree filled in beforehand, which would
  // otherwise appear twice.
  qDeleteAll(item->takeChildren());
  FillFolder(item, GetFullPath(item));
}

// Deletes the whole subtree, so pointers to items below this one are invalid afterwards. The
// placeholder keeps the folder expandable.
void COrdnerBaum::OnItemCollapsed(QTreeWidgetItem* item) {
  qDeleteAll(item->takeChildren());
  AddPlaceholder(item);
}

std::string COrdnerBaum::GetFullPath(const QTreeWidgetItem* item) const {
  std::vector<std::string> texts;
  for (const QTreeWidgetItem* i = item; i; i = i->parent()) texts.push_back(i->text(0).toStdString());
  std::string path;
  // The texts were gathered from the item upwards, hence the reverse walk: top "/data" with "a"
  // and "b" below it gives "/data/a/b".
  for (auto it = texts.rbegin(); it != texts.rend(); ++it) path = path.empty() ? *it : ChildPath(path, *it);
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

QTreeWidgetItem* COrdnerBaum::FindChild(QTreeWidgetItem* parent, const std::string& name) const {
  // The exact name first; then, as the file system might allow, without regard to case.
  for (int i = 0; i < parent->childCount(); ++i)
    if (parent->child(i)->text(0).toStdString() == name) return parent->child(i);
  for (int i = 0; i < parent->childCount(); ++i)
    if (platform::text::equalsNoCase(parent->child(i)->text(0).toStdString(), name)) return parent->child(i);
  return nullptr;
}

// Returns 1 when the folder is selected, and 0 for an empty tree, a path outside the tree,
// something that is not a folder, or a part not found. In the last case the levels already
// expanded stay open and the current item is not set.
int COrdnerBaum::SetSelPath(const std::string& path) {
  if (path.empty() || topLevelItemCount() == 0) return 0;
  const std::string normal = stdfs::path(path).lexically_normal().string();
  QTreeWidgetItem* item = topLevelItem(0);
  const std::string top = GetFullPath(item);
  // The closing slash keeps "/data2" from passing as a folder below "/data".
  const std::string topPrefix = top == "/" ? top : top + "/";
  if (normal != top && normal.rfind(topPrefix, 0) != 0) return 0;
  std::error_code ec;
  if (!stdfs::is_directory(normal, ec)) return 0;
  const BusyTree busy(*this);
  // Only the part below the top is walked: with top "/data", "/data/a/b" leaves "/a/b" and so "a"
  // and "b".
  for (const std::string& part : SplitComponents(normal.substr(top.size()))) {
    if (!item->isExpanded()) item->setExpanded(true);  // reads the folder
    QTreeWidgetItem* child = FindChild(item, part);
    if (!child) return 0;
    item = child;
  }
  setCurrentItem(item);
  scrollToItem(item);
  return 1;
}

}  // namespace shell::ui
