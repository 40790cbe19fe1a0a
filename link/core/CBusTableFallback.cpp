/*
 * Turns a bus-table transfer into one queued terminal request whose telegram is the path of the
 * script to run. Queue checks the user's consent, the terminal program and the script in that
 * order and returns at the first that fails, so the link's queue is untouched unless all of them
 * hold. The work itself belongs to CTerminalHandOver::TerminalStep, which is entered as the
 * request's step.
 */
#include "link/core/CBusTableFallback.h"

#include "iflib/contract/ProtoRequest.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/CTerminalHandOver.h"
#include "link/core/LinkConstants.h"
#include "platform/fs/Fs.h"
#include "platform/process/Process.h"
#include "platform/progdir/ProgramFolder.h"

namespace ctrllink {

std::string CBusTableFallback::ScriptPath(BusTransfer transfer) const {
  const std::string folder = controllerFolder_ ? controllerFolder_() : std::string();
  if (folder.empty()) return {};
  const char* name = transfer == BusTransfer::Send ? kBusSendScript : kBusFetchScript;
  const auto found = platform::fs::findExisting(platform::fs::join(folder, name));
  // A directory that bears the script's name counts as no script.
  return found && !platform::fs::isDirectory(*found) ? *found : std::string();
}

int CBusTableFallback::Queue(CReceiverProtoWnd& link, BusTransfer transfer, platform::msg::Hwnd target,
                             std::uint32_t message, void* result, std::uint32_t resultSize, int kind,
                             bool ask) const {
  const bool fetch = transfer == BusTransfer::Fetch;
  if (ask) {
    const int question = fetch ? LinkText::kBusFetchThroughTerminal : LinkText::kBusSendThroughTerminal;
    if (!link.Ui().AskYesNo(link.Ui().Text(question))) return LinkResult::kWarningDeclined;
  }
  const std::string program =
      platform::fs::join(platform::programFolder(), platform::process::programFileName(kTerminalProgram));
  if (!platform::fs::exists(program)) return LinkResult::kTerminalMissing;
  const std::string script = ScriptPath(transfer);
  if (script.empty()) return fetch ? LinkResult::kBusFetchScriptMissing : LinkResult::kBusSendScriptMissing;

  OwnedRequest request;
  request.buffer.assign(script.begin(), script.end());
  // The closing zero is part of the telegram: a path of 20 characters gives a telegramLength of
  // 21.
  request.buffer.push_back(0);
  request.rq.step = &CTerminalHandOver::TerminalStep;
  request.rq.telegramLength = static_cast<std::uint32_t>(request.buffer.size());
  request.rq.flags = fetch ? iflib::ProtoFlag::kReplyExpected : 0;
  request.rq.timeoutMs = kTerminalTimeoutMs;
  request.rq.targetWindow = static_cast<std::uintptr_t>(target);
  request.rq.completionMessage = message;
  // Only a fetch brings data back, so for a send the caller's result and resultSize are ignored.
  request.rq.result = fetch ? result : nullptr;
  request.rq.resultSize = fetch ? resultSize : 0;
  request.rq.kind = static_cast<std::uint8_t>(kind);
  request.rq.station = 0;
  link.QueueRequest(std::move(request));
  // 0 says that the request is queued, not that the transfer took place.
  return 0;
}

}  // namespace ctrllink
