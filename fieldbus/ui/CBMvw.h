#pragma once
// The view of the fieldbus window: the working table of its document as a
// read-only text, the commands that choose the bus type and open the
// overview, the save, and through BusExchange the reconciliation with the
// controller on every connect. Editing is possible only while no controller
// is connected.

#include <memory>

#include "fieldbus/core/BusExchange.h"
#include "fieldbus/core/FieldbusConstants.h"
#include "platform/ui/CommandView.h"

class QPlainTextEdit;

namespace platform::msg {
class MessageWindow;
}
namespace project::model {
class WindowHost;
}

namespace fieldbus {
class CBMDoc;
}

namespace fieldbus::ui {

class CBMvw : public platform::ui::CommandView, public BusExchangeView {
 public:
  // `link` and `host` may be null (no controller link, no help).
  CBMvw(CBMDoc& doc, BusLink* link, project::model::WindowHost* host, QWidget* parent = nullptr);
  ~CBMvw() override;

  CBMDoc& document() { return x_doc; }
  BusExchange& exchange() { return *x_exchange; }
  QPlainTextEdit* textView() const { return x_text; }
  platform::msg::Hwnd hwnd() const;

  // Registers with the link: fetches when connected, else shows the table.
  void AttachToLink() { x_exchange->AttachToLink(); }
  // The table overview (also the double click).
  void OnEditOverview();
  // The transmit or receive mapping dialog of the table's bus.
  void OnEditMapping(Direction direction);
  void restorePlacement();
  void storePlacement();

  // BusExchangeView
  void ShowTable() override;
  int AskChoice() override;
  void ShowComparison(const std::string& documentText, const std::string& controllerText) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildCommands();
  void ChooseBusType(std::uint32_t command, std::uint8_t type, std::uint8_t variant);
  bool editable() const;
  std::uint8_t busType() const;
  void ShowText(const std::string& text);

  CBMDoc& x_doc;
  BusLink* x_link;
  project::model::WindowHost* x_host;
  QPlainTextEdit* x_text = nullptr;
  std::unique_ptr<platform::msg::MessageWindow> x_window;
  std::unique_ptr<BusExchange> x_exchange;
};

}  // namespace fieldbus::ui
