/*
 * Shows the document's working table as read-only text and lends BusExchange its user interface:
 * the text display, the choice dialog and the comparison. The view owns a message window whose
 * messages go straight to the exchange, and that window's handle is what the exchange is given for
 * the link. Editing depends on the exchange too, as it is refused while a controller is connected.
 * Scroll position is kept across text changes and stored with the frame's placement.
 */
#include "fieldbus/ui/CBMvw.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include "fieldbus/core/CBMDoc.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "fieldbus/core/TableText.h"
#include "fieldbus/ui/CBusAbgleichDlg.h"
#include "fieldbus/ui/CBusTabellenDlg.h"
#include "fieldbus/ui/CBusVergleichDlg.h"
#include "fieldbus/ui/FieldbusUiConstants.h"
#include "platform/msg/MessageWindow.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/ui/FramePlacement.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/UiText.h"
#include "project/model/Messages.h"
#include "project/model/WindowHost.h"

namespace fieldbus::ui {

using platform::ui::CommandUi;
using project::model::Message;
using project::model::showMessage;

namespace {

// The link of a program without one: never connected, queues nothing.
class NoLink : public BusLink {
 public:
  bool IsConnected() const override { return false; }
  Hwnd LinkWindow() const override { return Hwnd::Null; }
  void RegisterLinkListener(Hwnd, std::uint32_t) override {}
  void UnregisterLinkListener(Hwnd, std::uint32_t) override {}
  int BustabelleHolen(Hwnd, std::uint32_t, std::uint8_t*, std::uint32_t) override { return kNotConnected; }
  int BustabelleSenden(Hwnd, std::uint32_t, const std::uint8_t*, int, int) override { return kNotConnected; }
  std::string ErrorText(std::uint32_t, std::uint32_t) const override { return {}; }

 private:
  static constexpr int kNotConnected = 5;  // as a link without interface library
};

}  // namespace

CBMvw::CBMvw(CBMDoc& doc, BusLink* link, project::model::WindowHost* host, QWidget* parent)
    : CommandView(parent), x_doc(doc), x_link(link), x_host(host) {
  x_text = new QPlainTextEdit(this);
  x_text->setObjectName("busTableText");
  x_text->setReadOnly(true);
  x_text->setLineWrapMode(QPlainTextEdit::NoWrap);
  x_text->setFont(TableFont());
  // Twips become pixels through the screen resolution: with 1440 twips to the inch, a stop of 720
  // twips would be 48 pixels at 96 dpi. The double divisor keeps the fraction.
  x_text->setTabStopDistance(kViewTabStopTwips * x_text->logicalDpiX() / double(kTwipsPerInch));
  // Mouse events of a scroll area arrive at its viewport, so a filter on the text widget itself
  // would miss the double click.
  x_text->viewport()->installEventFilter(this);
  column()->addWidget(x_text);
  buildCommands();
  buildMenu(kBusMenuId, platform::ui::MenuChecks::kShown);
  // Made before the exchange, which needs its handle. The handler uses x_exchange, so no message
  // may be dispatched until the constructor has set it.
  x_window = std::make_unique<platform::msg::MessageWindow>(
      [this](platform::msg::UINT m, platform::msg::WParam w, platform::msg::LParam l) {
        x_exchange->OnMessage(m, w, l);
        return platform::msg::LResult{0};
      });
  static NoLink noLink;
  x_exchange = std::make_unique<BusExchange>(doc, link ? *link : noLink, *this, x_window->hwnd());
}

// Detaches while the message window and the document reference are still usable; members are
// destroyed only after this body.
CBMvw::~CBMvw() { x_exchange->Detach(); }

platform::msg::Hwnd CBMvw::hwnd() const { return x_window->hwnd(); }

std::uint8_t CBMvw::busType() const { return x_doc.Working().busType; }
bool CBMvw::editable() const { return !x_exchange->Connected(); }

// --- table text --------------------------------------------------------------------

void CBMvw::ShowTable() { ShowText(BuildTableText(x_doc.Working())); }

void CBMvw::ShowText(const std::string& text) {
  x_doc.IsTableModified();
  // setPlainText moves the view back to the top, so the position is saved and put back. A shorter
  // text limits it to the new end.
  const int scrolled = x_text->verticalScrollBar()->value();
  x_text->setPlainText(platform::ui::fromCp1252(text));
  x_text->verticalScrollBar()->setValue(scrolled);
}

bool CBMvw::eventFilter(QObject* watched, QEvent* event) {
  if (watched == x_text->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    if (busType() != kBusNone && editable()) OnEditOverview();
    // The double click is consumed even when no overview opens, which keeps the text widget from
    // selecting a word.
    return true;
  }
  return CommandView::eventFilter(watched, event);
}

// --- exchange dialogs ---------------------------------------------------------------

int CBMvw::AskChoice() {
  CBusAbgleichDlg dialog(this);
  return dialog.choose();
}

void CBMvw::ShowComparison(const std::string& documentText, const std::string& controllerText) {
  CBusVergleichDlg dialog(documentText, controllerText, this);
  platform::ui::execModal(dialog);
}

// --- placement ----------------------------------------------------------------------

void CBMvw::restorePlacement() {
  project::model::WindowPlacement p;
  int firstLine = 0;
  if (!frame() || !x_doc.ReadWindowPlacement(kPlacementWindowNumber, kPlacementName, p, firstLine)) return;
  platform::ui::placeFrame(*frame(), p);
  x_text->verticalScrollBar()->setValue(firstLine);
}

// Saves the scroll value under the same window number and name that restorePlacement() reads.
// Without a frame nothing is written.
void CBMvw::storePlacement() {
  if (!frame()) return;
  const auto p = platform::ui::placementOfFrame<project::model::WindowPlacement>(*frame());
  x_doc.WriteWindowPlacement(kPlacementWindowNumber, kPlacementName, p, x_text->verticalScrollBar()->value());
}

}  // namespace fieldbus::ui
