/*
 * Shows one window of a document as an MDI child, with a label or, for the list windows, read-only
 * text, and routes its menu to the document. The constructor builds the body, menu and commands
 * and registers the frame as a view last, so that the document gets to know it only when it is
 * complete. From then on the document drives it through the CMDvw methods. Closing runs through
 * queryClose, which may close the document as well and then detaches the view.
 */
#include "masks/ui/MdStandInFrame.h"

#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVBoxLayout>

#include "masks/core/MDocConstants.h"
#include "masks/ui/MaskUiIds.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/UiText.h"

namespace masks::ui {

namespace {
constexpr int kDefaultWidth = 480;
constexpr int kDefaultHeight = 240;
}  // namespace

MdStandInFrame::MdStandInFrame(CMDDoc& doc, int number, QWidget* parent)
    : MdiChildFrame(parent), doc_(doc), number_(number) {
  setAttribute(Qt::WA_DeleteOnClose);
  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  // Needs the layout made just above, because BuildMenu hangs the menu bar into it.
  BuildMenu(body);
  const FensterEintrag* window = doc.GetFensterliste() ? doc.GetFensterliste()->FindWindow(number) : nullptr;
  if (number >= kFirstListWindow) {
    lines_ = new QPlainTextEdit(body);
    lines_->setReadOnly(true);
    lines_->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(lines_);
    SetFrameCaption(window ? window->title : doc.ListTitle());
  } else {
    auto* title = new QLabel(platform::ui::fromCp1252(window ? window->title : std::string()), body);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);
    SetFrameCaption(window ? doc.CaptionOf(*window) : std::string());
  }
  setWidget(body);
  const MaskRect r = window ? window->rect : MaskRect{};
  // Width and height fall back separately: a rectangle from 10 to 410 across gives 400, one
  // without width gives 480.
  resize(r.right > r.left ? r.right - r.left : kDefaultWidth,
         r.bottom > r.top ? r.bottom - r.top : kDefaultHeight);
  BindCommands();
  doc_.AddView(this);
}

MdStandInFrame::~MdStandInFrame() {
  // A frame that closed through queryClose is already detached; this covers one that is deleted
  // without closing.
  if (attached_) doc_.RemoveView(this);
}

void MdStandInFrame::BuildMenu(QWidget* body) {
  const auto* library = platform::ui::resourceLibrary();
  const auto* menu = library ? library->menu(ids::kMdMenu) : nullptr;
  if (!menu) return;
  auto* bar = new QMenuBar(body);
  body->layout()->setMenuBar(bar);
  QMenu* popup = nullptr;
  // The items come as a flat list: a popup starts a new menu on the bar and the items after it go
  // into that menu. Items ahead of the first popup are dropped.
  for (std::uint32_t i = 0; i < menu->count; ++i) {
    const auto& item = menu->items[i];
    const QString text = platform::ui::fromCp1252(item.text);
    if (item.kind == platform::res::MenuItemKind::Popup) {
      popup = bar->addMenu(text);
      // The states are asked for at each opening, so the menu follows the document without being
      // told of changes.
      connect(popup, &QMenu::aboutToShow, this, [this, popup] {
        for (QAction* a : popup->actions()) {
          platform::ui::CommandUi state;
          commands().update(a->data().toUInt(), state);
          a->setEnabled(state.enabled);
          a->setChecked(state.checked);
        }
      });
    } else if (item.kind == platform::res::MenuItemKind::Separator && popup) {
      popup->addSeparator();
    } else if (popup) {
      QAction* action = popup->addAction(text);
      action->setData(item.id);
      action->setCheckable(item.id == ids::kCmdAxisComparison);
      const std::uint32_t id = item.id;
      connect(action, &QAction::triggered, this, [this, id] { commands().run(id); });
    }
  }
}

void MdStandInFrame::BindCommands() {
  // The handlers keep this plain pointer, so they may run only while the document lives.
  CMDDoc* doc = &doc_;
  commands().on(ids::kCmdSave, [doc] { doc->OnSave(); });
  commands().on(ids::kCmdShowMainWindow, [doc] { doc->OnShowMainWindow(); });
  commands().on(ids::kCmdCloseAll, [doc] { doc->OnCloseAll(); });
  commands().on(
      ids::kCmdAxisComparison, [doc] { doc->OnAxisComparison(); },
      [doc](platform::ui::CommandUi& ui) {
        bool checked = false;
        ui.Enable(doc->OnUpdateAxisComparison(checked));
        ui.SetCheck(checked);
      });
  commands().on(
      ids::kCmdChangeConfiguration, [doc] { doc->OnChangeConfiguration(); },
      [doc](platform::ui::CommandUi& ui) { ui.Enable(doc->OnUpdateChangeConfiguration()); });
}

void MdStandInFrame::SetFrameCaption(const std::string& caption) {
  setWindowTitle(platform::ui::fromCp1252(caption));
}

void MdStandInFrame::ActivateFrame() {
  if (mdiArea()) mdiArea()->setActiveSubWindow(this);
}

void MdStandInFrame::ListChanged(int selectedRow) {
  if (!lines_) return;
  const auto& lines = number_ == kCompareListWindow ? doc_.CompareLines() : doc_.AxisLines();
  QString text;
  for (const std::string& line : lines) text += platform::ui::fromCp1252(line) + "\n";
  lines_->setPlainText(text);
  // Each line becomes one text block, so the row serves as block number, counted from 0. A
  // negative row selects nothing.
  if (selectedRow >= 0) {
    QTextCursor c(lines_->document()->findBlockByNumber(selectedRow));
    c.select(QTextCursor::LineUnderCursor);
    lines_->setTextCursor(c);
  }
}

bool MdStandInFrame::queryClose() {
  if (!doc_.CanCloseFrame(*this)) return false;
  // The last frame closes the document (its layout marks and files).
  if (doc_.Views().size() == 1 && !doc_.IsClosed()) {
    // While this is set CloseFrame does nothing, so a document that closes its frames from here
    // does not start a second close of this one.
    closing_ = true;
    const bool closed = doc_.OnCloseDocument();
    closing_ = false;
    // The frame stays open and attached when the document refuses to close.
    if (!closed) return false;
  }
  // Cleared so that the destructor does not use the document again.
  attached_ = false;
  doc_.RemoveView(this);
  return true;
}

}  // namespace masks::ui
