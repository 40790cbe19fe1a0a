#pragma once
// The logic of the parameter write dialog (7001): the [DAW] variables of the
// diagnosis definition file, read cyclically while the dialog is open,
// written one at a time, and all set to 0.0 in one request when the dialog
// closes (the dialog waits for that reply). The dialog mirrors the state.

#include <cstdint>
#include <memory>
#include <string>

#include "iflib/contract/ProtoBuilders.h"
#include "masks/core/CParaListeDlg.h"
#include "masks/core/DiagMonitor.h"
#include "masks/core/DiagRecords.h"
#include "platform/msg/MessageWindow.h"

namespace masks::diag {

class DawWriter {
 public:
  // `host` shows the wait box and learns of new values.
  DawWriter(ctrllink::CReceiverProtoWnd& link, DiagContext context, DiagMonitorHost& host,
            platform::msg::Clock* clock = nullptr);
  ~DawWriter();
  DawWriter(const DawWriter&) = delete;
  DawWriter& operator=(const DawWriter&) = delete;

  // Reads the list and starts the cyclic read. False when the list cannot be
  // read or is empty (8225 and the caption shown): the dialog ends.
  bool Start(const std::string& caption);
  const ParamListe& List() const { return x_list; }
  void Select(int position) { x_selected = position; }
  int Selected() const { return x_selected; }
  bool ValuesValid() const { return x_valuesValid; }
  // "%.*f" of the selected entry's value, or "*.*" while no value is valid.
  std::string CurrentValueText() const;
  // Writes the text as the new value of the selected entry; false when it is
  // not a whole number text (8207, the label, 8208 shown).
  bool Write(const std::string& text, const std::string& label);
  // Cancels the reads, writes 0.0 to every entry and waits for the reply.
  void Close();
  platform::msg::Hwnd hwnd() const { return x_window->hwnd(); }

 private:
  platform::msg::LResult OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
  void StartRead();
  void ShowLinkError(int textId, int code, std::uint32_t value = 0);

  ctrllink::CReceiverProtoWnd& x_link;
  DiagContext x_context;
  DiagMonitorHost& x_host;
  std::unique_ptr<platform::msg::MessageWindow> x_window;
  ParamListe x_list;
  iflib::ProtoKanalListe x_requestList;
  int x_selected = 0;
  bool x_valuesValid = false;
  bool x_waiting = false;
  bool x_closed = false;
};

}  // namespace masks::diag
