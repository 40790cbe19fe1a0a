#include "platform/ui/HelpWindow.h"

#include <QApplication>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace platform::ui {

namespace {

constexpr int kHelpWidth = 800;
constexpr int kHelpHeight = 600;
// A window of the dialog type: only such a window names its owner to the
// window manager, which then keeps it above the owner. A plain window is
// covered by a (maximised) main frame that takes the focus back from a
// closing box. Not modal, with the buttons of a main window.
constexpr Qt::WindowFlags kHelpWindowFlags =
    Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;

QPointer<QWidget>& owner() {
  static QPointer<QWidget> current;
  return current;
}

HelpHook& hook() {
  static HelpHook current;
  return current;
}

QPointer<QTextBrowser>& helpWindow() {
  static QPointer<QTextBrowser> window;
  return window;
}

// "<folder>/<stem>.chm" -> "<folder>/<stem>"
std::string pageFolder(const std::string& helpFile) {
  std::string path = platform::fs::fromStored(helpFile);
  auto slash = path.rfind('/');
  auto dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.resize(dot);
  return path;
}

std::string existingPage(const std::string& folder, const std::string& name) {
  auto found = platform::fs::findExisting(platform::fs::join(folder, name));
  if (!found || platform::fs::isDirectory(*found)) return {};
  return *found;
}

}  // namespace

bool helpFileExists(const std::string& helpFile) {
  std::string path = platform::fs::fromStored(helpFile);
  if (platform::fs::exists(path) && !platform::fs::isDirectory(path)) return true;
  return !existingPage(pageFolder(helpFile), "index.html").empty();
}

std::string helpPagePath(const HelpRequest& request) {
  const std::string folder = pageFolder(request.file);
  if (request.command == kHelpContext && request.context != 0) {
    std::string page = existingPage(folder, platform::text::format("%u.html", request.context));
    if (!page.empty()) return page;
  }
  return existingPage(folder, "index.html");
}

void setHelpHook(HelpHook newHook) { hook() = std::move(newHook); }

QWidget* openHelpWindow() {
  QTextBrowser* window = helpWindow().data();
  return window && window->isVisible() ? window : nullptr;
}

void setHelpOwner(QWidget* newOwner) { owner() = newOwner; }

bool showHelp(const HelpRequest& request) {
  if (hook()) return hook()(request);
  const std::string page = helpPagePath(request);
  if (page.empty()) return false;
  QPointer<QTextBrowser>& window = helpWindow();
  // A window of the owner's, kept above it. While a modal dialog runs, the
  // dialog owns it, so that it comes above the dialog and takes input.
  QWidget* const above =
      QApplication::activeModalWidget() ? QApplication::activeModalWidget() : owner().data();
  if (window && window->parentWidget() != above) window->setParent(above, kHelpWindowFlags);
  if (!window) {
    window = new QTextBrowser(above);
    window->setWindowFlags(kHelpWindowFlags);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName("helpWindow");
    window->setOpenLinks(true);
    window->resize(kHelpWidth, kHelpHeight);
  }
  window->setSource(QUrl::fromLocalFile(QString::fromStdString(page)));
  window->setWindowTitle(window->documentTitle());
  window->show();
  window->raise();
  window->activateWindow();
  return true;
}

}  // namespace platform::ui
