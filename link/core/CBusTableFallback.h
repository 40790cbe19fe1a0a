#pragma once
// The bus-table transfer for an interface library without the bus-table
// exports: after the user agreed, the transfer is queued as a terminal
// request that runs a script of the controller folder in the terminal
// program (CTerminalHandOver). The terminal program comes from the program
// folder only.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/msg/MsgTypes.h"

namespace ctrllink {

class CReceiverProtoWnd;

enum class BusTransfer { Send, Fetch };

class CBusTableFallback {
 public:
  // The current controller's folder; empty while there is none.
  void SetControllerFolderLocator(std::function<std::string()> locator) {
    controllerFolder_ = std::move(locator);
  }

  // 0 queued; kWarningDeclined, kTerminalMissing, kBusSendScriptMissing or
  // kBusFetchScriptMissing. `ask`: the question comes first.
  int Queue(CReceiverProtoWnd& link, BusTransfer transfer, platform::msg::Hwnd target, std::uint32_t message,
            void* result, std::uint32_t resultSize, int kind, bool ask) const;

  // The script's path when it exists, else empty.
  std::string ScriptPath(BusTransfer transfer) const;

 private:
  std::function<std::string()> controllerFolder_;
};

}  // namespace ctrllink
