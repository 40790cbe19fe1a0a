/*
 * Shows folders in a tree widget and reads each level from disk when it is needed. Expanding an
 * item discards its children and fills it afresh; collapsing frees them and leaves a placeholder.
 * Items hold no path of their own: GetFullPath joins the texts from the top item down, so a text
 * must stay the exact entry name. SetSelPath uses the same expansion signal to load a level before
 * it searches there.
 */
#include "tarvos32/ui/COrdnerBaum.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "platform/text/Text.h"
#include "project/model/DateiHilfe.h"

namespace tarvos32::ui {

namespace {

namespace stdfs = std::filesystem;

constexpr int kPlaceholderRole = Qt::UserRole + 1;
constexpr const char* kNoFileInfo = "Error Gettting SystemFileInfo!";
constexpr const char* kTopFolder = "/";

bool IsHidden(const std::string& name) { return !name.empty() && name.front() == '.'; }

// Calls fn(name, isFolder, links) for each entry but "." and ".." until fn
// returns false; links is a folder's link count (0 when unknown). Folders
// behind links count as folders.
template <class Fn>
void ListFolder(const std::string& path, bool wantLinks, Fn fn) {
  DIR* dir = opendir(path.c_str());
  // A folder that cannot be opened looks like an empty one: fn is not called.
  if (!dir) return;
  while (const dirent* entry = readdir(dir)) {
    const char* name = entry->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    bool folder = entry->d_type == DT_DIR;
    nlink_t links = 0;
    // The type in the directory entry saves a system call. fstatat is needed when that type is
    // unknown, when a link has to be followed, or when the caller wants a folder's link count. A
    // link without a target fails the call and so counts as a file.
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK || (folder && wantLinks)) {
      struct stat st {};
      folder = fstatat(dirfd(dir), name, &st, 0) == 0 && S_ISDIR(st.st_mode);
      links = folder ? st.st_nlink : 0;
    }
    if (!fn(name, folder, links)) break;
  }
  closedir(dir);
}

// Where the file system counts sub-folders in a folder's links (two plus
// one per sub-folder), the count tells without reading the folder.
enum class Content { None, Some, Unknown };
// A count of 5 means three sub-folders, hence Some. Counts of 0 or 1 tell nothing, and 2 says
// nothing about files, so with files shown the caller has to look into the folder.
Content ContentFromLinks(nlink_t links, bool showFiles) {
  if (links > 2) return Content::Some;
  if (links == 2 && !showFiles) return Content::None;
  return Content::Unknown;
}

// "/" and "usr" give "/usr", "/data" and "usr" give "/data/usr"; the top folder must not produce a
// double slash.
std::string ChildPath(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Redrawing off and the wait cursor while a folder is read.
class BusyTree {
 public:
  explicit BusyTree(QWidget& w) : x_widget(w) {
    x_widget.setUpdatesEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  // Runs on early returns too. Override cursors form a stack, so nested objects each take back
  // their own.
  ~BusyTree() {
    QApplication::restoreOverrideCursor();
    x_widget.setUpdatesEnabled(true);
  }
  BusyTree(const BusyTree&) = delete;
  BusyTree& operator=(const BusyTree&) = delete;

 private:
  QWidget& x_widget;
};

// Empty parts are dropped: "/usr//lib/" gives "usr" and "lib".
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
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTreeWidget::itemExpanded, this, &COrdnerBaum::OnItemExpanded);
  connect(this, &QTreeWidget::itemCollapsed, this, &COrdnerBaum::OnItemCollapsed);
}

// Defined here because the unique_ptr can delete its QFileIconProvider only where that class is
// complete; the header just declares it.
COrdnerBaum::~COrdnerBaum() = default;

bool COrdnerBaum::IsPlaceholder(const QTreeWidgetItem* item) {
  return item && item->data(0, kPlaceholderRole).toBool();
}

void COrdnerBaum::AddPlaceholder(QTreeWidgetItem* item) {
  auto* placeholder = new QTreeWidgetItem(item);
  placeholder->setData(0, kPlaceholderRole, true);
}

int COrdnerBaum::DisplayTree(const std::string& root, int showFiles) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  clear();
  x_error.clear();
  x_showFiles = showFiles;
  // The whole file system starts as a single "/" that is read on its first expansion. A given root
  // is read at once.
  if (root.empty()) {
    x_root.clear();
    QTreeWidgetItem* top = AddItem(nullptr, kTopFolder, kTopFolder, true);
    if (!top) return 0;
    if (HasSubItems(kTopFolder)) AddPlaceholder(top);
    return 1;
  }
  x_root = root.back() == '/' ? root : root + "/";
  // The top item's text is the start of every path GetFullPath builds, so it holds the full root:
  // "/data/" becomes "/data", while "/" stays.
  std::string text = x_root.size() > 1 ? x_root.substr(0, x_root.size() - 1) : x_root;
  QTreeWidgetItem* top = AddItem(nullptr, x_root, text, true);
  if (!top) return 0;
  FillFolder(top, x_root);
  return 1;
}

QTreeWidgetItem* COrdnerBaum::AddItem(QTreeWidgetItem* parent, const std::string& path,
                                      const std::string& text, bool folder) {
  QIcon icon;
  if (folder) {
    icon = x_icons->icon(QAbstractFileIconProvider::Folder);
  } else {
    // QFileInfo follows links, so a link without a target ends here with x_error set and no item
    // made.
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

bool COrdnerBaum::HasSubItems(const std::string& path) const {
  bool found = false;
  // Returning false at the first entry that counts ends the listing, so a large folder is not read
  // to its end just for the expand mark.
  ListFolder(path, false, [&](const char* name, bool folder, nlink_t) {
    found = folder || (x_showFiles && !IsHidden(name));
    return !found;
  });
  return found;
}

// Appends to the item without clearing it, so callers pass an item that is new or has just been
// emptied. Folders come first, then files, each group sorted by itself.
void COrdnerBaum::FillFolder(QTreeWidgetItem* item, const std::string& path) {
  std::vector<std::string> folders;
  std::vector<std::string> files;
  std::unordered_map<std::string, nlink_t> links;
  ListFolder(path, true, [&](const char* name, bool folder, nlink_t count) {
    if (folder) {
      folders.emplace_back(name);
      links.emplace(name, count);
    } else if (x_showFiles) {
      files.emplace_back(name);
    }
    return true;
  });
  const BusyTree busy(*this);
  project::model::SortStringArray(folders);
  // Made apart and added at once: one insertion for the whole folder.
  QList<QTreeWidgetItem*> items;
  items.reserve(static_cast<qsizetype>(folders.size()));
  const QIcon folderIcon = x_icons->icon(QAbstractFileIconProvider::Folder);
  for (const std::string& name : folders) {
    auto* child = new QTreeWidgetItem(QStringList{QString::fromStdString(name)});
    child->setIcon(0, folderIcon);
    // The counts are kept by name because sorting moved the names. Only an Unknown answer costs
    // opening the sub-folder.
    const Content content = ContentFromLinks(links[name], x_showFiles != 0);
    if (content == Content::Some || (content == Content::Unknown && HasSubItems(ChildPath(path, name))))
      AddPlaceholder(child);
    items.push_back(child);
  }
  item->addChildren(items);
  if (!x_showFiles) return;
  project::model::SortStringArray(files);
  // A file for which AddItem fails is left out and the rest still follow; x_error keeps the text.
  for (const std::string& name : files) AddItem(item, ChildPath(path, name), name, false);
}

void COrdnerBaum::OnItemExpanded(QTreeWidgetItem* item) {
  const BusyTree busy(*this);
  // Removes the placeholder, or the items DisplayTree had already put under the top, which would
  // otherwise appear twice.
  qDeleteAll(item->takeChildren());
  FillFolder(item, GetFullPath(item));
}

// The disk is not asked again: the placeholder goes in regardless, so the folder can be reopened
// and reread. Pointers to items below this one are invalid afterwards.
void COrdnerBaum::OnItemCollapsed(QTreeWidgetItem* item) {
  qDeleteAll(item->takeChildren());
  AddPlaceholder(item);
}

// Walks up to the top item and joins the texts in reverse: "b", "a", "/data" become "/data/a/b".
std::string COrdnerBaum::GetFullPath(const QTreeWidgetItem* item) const {
  std::vector<std::string> texts;
  for (const QTreeWidgetItem* i = item; i; i = i->parent()) texts.push_back(i->text(0).toStdString());
  std::string path;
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

int COrdnerBaum::SetSelPath(const std::string& path) {
  if (path.empty() || topLevelItemCount() == 0) return 0;
  // Resolves "." and ".." in the text alone: "/data/a/../b" becomes "/data/b". Without this the
  // prefix test and the walk below would meet parts that are no item's name.
  const std::string normal = stdfs::path(path).lexically_normal().string();
  QTreeWidgetItem* item = topLevelItem(0);
  const std::string top = GetFullPath(item);
  // The slash keeps "/database" from passing as a path under "/data".
  const std::string topPrefix = top == "/" ? top : top + "/";
  if (normal != top && normal.rfind(topPrefix, 0) != 0) return 0;
  std::error_code ec;
  if (!stdfs::is_directory(normal, ec)) return 0;
  const BusyTree busy(*this);
  // With top "/data" the rest of "/data/a/b" is "/a/b"; the split drops the leading slash.
  for (const std::string& part : SplitComponents(normal.substr(top.size()))) {
    // The signal calls OnItemExpanded before setExpanded returns, so the children exist when
    // FindChild looks. An item already expanded is not refilled.
    if (!item->isExpanded()) item->setExpanded(true);  // reads the folder
    QTreeWidgetItem* child = FindChild(item, part);
    if (!child) return 0;
    item = child;
  }
  setCurrentItem(item);
  scrollToItem(item);
  return 1;
}

}  // namespace tarvos32::ui
