/*
 * Drives the check through messages and callbacks instead of one blocking call. Start connects and
 * requests the identification; OnMessage hands its result to OnIdentified, which frees the line
 * and starts the terminal program; OnAnswer or OnTerminalEnded then takes the outcome. x_running
 * lets messages through, and x_waiting lets only the first outcome count. Failure and success
 * alike leave through Abort, which posts kRunEnd, and End cleans up when that message comes back.
 */
#include "tarvini/core/CFirmwareCheck.h"

#include <cstring>

#include "platform/fs/Fs.h"
#include "platform/text/Text.h"
#include "tarvini/core/FirmwareCheck.h"
#include "tarvini/core/Identification.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {

CFirmwareCheck::CFirmwareCheck(InitHost& host, InitLink& link, TerminalStarter& terminal,
                               InitSteuerungsDaten& controller, std::string folder, std::string language)
    : x_host(host),
      x_link(link),
      x_terminal(terminal),
      x_controller(controller),
      x_folder(std::move(folder)),
      x_language(std::move(language)) {}

bool CFirmwareCheck::Start(bool noQuestions) {
  if (!noQuestions && !x_host.AskYesNoCancel(T(txt::kFirmwareHead) + T(txt::kCheckQuestion1) +
                                             T(txt::kCheckQuestion2) + T(txt::kCheckQuestion3)))
    return false;
  x_savedAddress = static_cast<int>(platform::text::toLong(x_controller.adresse));
  x_controller.adresse.assign(1, '0');  // not = "0": GCC 12 at -O3 warns falsely (-Wrestrict)
  // Set before Connect, because a failed start posts kRunEnd and OnMessage would otherwise drop
  // it, leaving the address at "0".
  x_running = true;
  if (const int code = x_link.Connect(); code != 0) {
    x_host.Show(T(txt::kConnectFailed) + "\n\n" + x_link.ErrorText(code, 0));
    Abort(txt::kAbortCheck);
    return false;
  }
  // The buffer is read only once kCheckIdentified arrives, so it is a member; clearing it keeps
  // the rest of an earlier, longer text from showing behind a new one.
  x_identification.fill(0);
  const int code = x_link.FetchIdentification(runmsg::kCheckIdentified, x_identification.data(),
                                              x_identification.size(), 0);
  if (code != 0) {
    x_host.Show(T(txt::kIdentificationFailed) + "\n\n" + x_link.ErrorText(code, 0));
    Abort(txt::kAbortCheck);
    return false;
  }
  return true;
}

void CFirmwareCheck::OnMessage(int message, int code, int) {
  if (!x_running) return;
  if (message == runmsg::kCheckIdentified) return OnIdentified(code);
  if (message == runmsg::kRunEnd) return End();
}

// A failed identification is not reported: the script still runs.
void CFirmwareCheck::OnIdentified(int code) {
  if (code == 0) {
    const std::string ident(x_identification.data(),
                            strnlen(x_identification.data(), x_identification.size()));
    const int reported = ReportedAddress(ident);
    if (reported != x_savedAddress &&
        !x_host.AskOkCancel(T(txt::kStationMismatch1) + T(txt::kCheckQuestion1) +
                            T(txt::kStationMismatchSaved) + std::to_string(x_savedAddress) +
                            T(txt::kStationMismatchReported) + std::to_string(reported) +
                            T(txt::kCheckMismatchEnd)))
      return Abort(txt::kAbortCheck);
  }
  // The terminal program is given the same COM port, so the link gives it up first.
  x_link.Disconnect();
  x_host.SetProgressText(T(txt::kRunningVersionCheck));
  const std::optional<std::string> name = VersionScriptName(x_controller.swVersion);
  // Without a script name this path serves only the message; the test of name below keeps it from
  // being started.
  const std::string path =
      x_folder + (name ? *name : kVersionScriptPrefix + x_controller.swVersion + kVersionScriptSuffix);
  if (!name || !platform::fs::exists(path)) {
    x_host.Show(T(txt::kVersionCheckFailed) + "\n\n" +
                platform::text::fillPlaceholders(T(txt::kVersionScriptMissing), {path}));
    return Abort(txt::kAbortCheck);
  }
  // adresse still holds "0" here, so that is the station passed on; the saved one returns only in
  // End.
  const int error = x_terminal.Start(
      TerminalArguments(x_controller.comPort, x_language, path, x_terminal.Handle(), x_controller.adresse));
  if (error != 0) {
    x_host.Show(
        platform::text::fillPlaceholders(T(txt::kTerminalNotStarted), {static_cast<long long>(error)}));
    return Abort(txt::kAbortCheck);
  }
  x_waiting = true;
}

void CFirmwareCheck::OnAnswer(const std::string& text) {
  if (!x_waiting) return;
  x_waiting = false;
  const std::optional<int> code = AnswerCode(text);
  if (code && *code == 0) return Abort(0);
  x_host.Show(code ? T(txt::kVersionCheckFailed) + "\n\n" + x_link.ErrorText(*code, 0)
                   : T(txt::kVersionCheckFailed));
  Abort(txt::kAbortCheckFailed);
}

void CFirmwareCheck::OnTerminalEnded() {
  if (!x_waiting) return;
  x_waiting = false;
  x_host.Show(T(txt::kVersionCheckFailed));
  Abort(txt::kAbortCheckFailed);
}

// Posting instead of calling End lets the caller finish first, so Start can return its false
// before the clean-up. A textId of 0 ends without a message.
void CFirmwareCheck::Abort(int textId) {
  if (textId != 0) x_host.Show(T(textId));
  x_host.Post(runmsg::kRunEnd, 0, 0);
}

void CFirmwareCheck::End() {
  x_waiting = false;
  x_host.CloseProgress();
  x_controller.adresse = std::to_string(x_savedAddress);
  // Closes the link for runs that ended before OnIdentified did so; after that point it is a
  // second call.
  x_link.Disconnect();
  x_running = false;
}

}  // namespace tarvini
