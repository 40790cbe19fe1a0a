/*
 * Drives one controller through its initialisation as a chain of callbacks: a handler queues a
 * request on x_link with a completion number, and OnMessage routes the answer to the handler that
 * checks it and queues the next one. A step with nothing to send posts its own completion with
 * code 0, so the chain is the same whether or not the step applies. Members such as x_axis,
 * x_baudSwitched and the reply buffers carry the state from one message to the next. Once the link
 * is connected, failures go through Abort, which leads to OnRunEnd. Start has to come first,
 * because OnMessage drops messages while x_running is false.
 */
#include "tarvini/core/CInitSequence.h"

#include <cstring>
#include <vector>

#include "iflib/contract/ProtoResult.h"
#include "platform/fs/Fs.h"
#include "records/BusTabelle.h"
#include "records/CSRecordCodec.h"
#include "tarvini/core/Identification.h"
#include "tarvini/core/KurvenDatei.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {

using platform::text::FormatArg;

// Host, link, controller and group are held by reference and must outlive the sequence; folder and
// language are kept as own strings.
CInitSequence::CInitSequence(InitHost& host, InitLink& link, InitSteuerungsDaten& controller,
                             std::string folder, std::string language, const GleichlaufDaten& group)
    : x_host(host),
      x_link(link),
      x_controller(controller),
      x_folder(std::move(folder)),
      x_language(std::move(language)),
      x_group(group) {}

std::string CInitSequence::WithError(int textId, int code, int value) {
  return T(textId) + "\n\n" + x_link.ErrorText(code, value);
}

// The cut comes after the placeholders are filled, so long inserted values such as paths count
// towards the limit too.
std::string CInitSequence::Formatted(int textId, const std::vector<FormatArg>& args) {
  return platform::text::cut(platform::text::fillPlaceholders(T(textId), args), kFailureTextChars);
}

// Shows the specific error first, then the general abort text. The callers pass a non-zero
// abortText, which is what makes Abort switch a changed baud rate back.
void CInitSequence::Fail(int textId, int code, int value, int abortText) {
  x_host.Show(WithError(textId, code, value));
  Abort(abortText);
}

int CInitSequence::AxisCount() const {
  return static_cast<int>(platform::text::toLong(x_controller.achsanzahl));
}

// The address in force at this moment, which Start may have set to 0; x_savedAddress keeps the
// project's own number.
int CInitSequence::Station() const { return static_cast<int>(platform::text::toLong(x_controller.adresse)); }

// Decides the route of the run: with the export the check script is run and the bus table is sent
// from its file, without it both are skipped in favour of the terminal route.
bool CInitSequence::HasBusTableExport() const { return x_link.HasExport(kBusTableExport); }

bool CInitSequence::Start(bool noQuestions) {
  x_baudSwitched = false;
  x_workingBaud = x_controller.verbindung.baud;
  // An empty transfer rate in the project falls back to the default. If the result equals the
  // working rate, OnInitStarted makes no switch.
  x_transferBaud = x_controller.verbindung.transferBaud.empty() ? kDefaultTransferBaud
                                                                : x_controller.verbindung.transferBaud;
  // Must be taken before the address is overwritten below: ConfirmRun and OnIdentified compare
  // against it, and OnRunEnd writes it back.
  x_savedAddress = Station();
  // A save that a crash cut short is completed before any file is read to
  // be sent: the controller gets the last whole save, never part of one.
  if (platform::fs::completeInterruptedWrites(x_folder) != 0) {
    // This exit and the one after a failed Connect do without Abort: x_running is still false, so
    // OnMessage would drop the end message, and the address has not been touched yet.
    x_host.Show(x_folder + "\n\n" + T(txt::kAbortBeforeInit));
    return false;
  }
  if (const int code = x_link.Connect(); code != 0) {
    x_host.Show(WithError(txt::kConnectFailed, code, 0));
    return false;
  }
  // Set before the question is asked, because a refusal ends through Abort, whose end message is
  // handled only while the run counts as running.
  x_running = true;
  if (!noQuestions && !ConfirmRun()) {
    Abort(0);
    return false;
  }
  if (x_savedAddress > kMaxDirectStation || !HasBusTableExport())
    x_controller.adresse.assign(1, '0');  // not = "0": GCC 12 at -O3 warns falsely (-Wrestrict)
  // OnIdentified reads up to the first zero byte, so the buffer is cleared to keep an earlier,
  // longer answer from showing through. It is a member because it is read after Start has
  // returned.
  x_identification.fill(0);
  const int code = x_link.FetchIdentification(runmsg::kIdentified, x_identification.data(),
                                              x_identification.size(), Station());
  if (code != 0) {
    Fail(txt::kIdentificationFailed, code, 0, txt::kAbortBeforeInit);
    return false;
  }
  return true;
}

// An address above kMaxDirectStation takes precedence over the other two questions, whether or not
// the export is there.
bool CInitSequence::ConfirmRun() {
  std::string question;
  if (x_savedAddress > kMaxDirectStation)
    question = Formatted(txt::kQuestionAddress, {static_cast<long long>(x_savedAddress)});
  else if (HasBusTableExport())
    question = T(txt::kQuestionBusTable);
  else
    question = Formatted(txt::kQuestionVersion, {x_controller.hauptvers});
  return x_host.AskYesNoCancel(question);
}

void CInitSequence::OnMessage(int message, int code, int value) {
  // Messages that arrive before Start or after OnRunEnd are dropped here, so no step can use a
  // closed link.
  if (!x_running) return;
  switch (message) {
    case runmsg::kIdentified:
      return OnIdentified(code, value);
    case runmsg::kCheckCommandDone:
      return OnCheckCommandDone(code, value);
    case runmsg::kInitStarted:
      return OnInitStarted(code, value);
    case runmsg::kStation0Identified:
      return OnStation0Identified(code, value);
    case runmsg::kSwitchedToTransferBaud:
      return OnSwitchedToTransferBaud(code, value);
    case runmsg::kSendBusTable:
      return OnSendBusTable(code, value);
    case runmsg::kBusTableSent:
      return OnBusTableSent(code, value);
    case runmsg::kBusTableThroughTerminal:
      return OnBusTableThroughTerminal(code, value);
    case runmsg::kDefinitionsStart:
      return OnDefinitionsStart(code, value);
    case runmsg::kAxisDefinitionsSent:
      return OnAxisDefinitionsSent(code, value);
    case runmsg::kAxis0DefinitionsSent:
      return OnAxis0DefinitionsSent(code, value);
    case runmsg::kNcProgramSent:
      return OnNcProgramSent(code, value);
    case runmsg::kFaultDialogSent:
      return OnFaultDialogSent(code, value);
    case runmsg::kFaultTextsSent:
      return OnFaultTextsSent(code, value);
    case runmsg::kProcessMaskSent:
      return OnProcessMaskSent(code, value);
    case runmsg::kCurvesSent:
      return OnCurvesSent(code, value);
    case runmsg::kSyncRunSent:
      return OnSyncRunSent(code, value);
    case runmsg::kProjectIdSent:
      return OnProjectIdSent(code, value);
    case runmsg::kSwitchedBackBaud:
      return OnSwitchedBackBaud(code, value);
    case runmsg::kWorkingBaudConfirmed:
      if (code != 0) return Fail(txt::kBaudConfirmFailed, code, value, txt::kAbortInInit);
      return EndInitMode();
    case runmsg::kInitEnded:
      return OnInitEnded(code, value);
    case runmsg::kRunEnd:
      return OnRunEnd(code, value);
    default:
      return;
  }
}

// Checks address, firmware and axis count in that order before anything is changed on the
// controller, which is why the aborts here use kAbortBeforeInit.
void CInitSequence::OnIdentified(int code, int value) {
  if (code != 0) return Fail(txt::kIdentificationFailed, code, value, txt::kAbortBeforeInit);
  // The length is bounded by the array, so an answer that fills it without a closing zero is still
  // read within its limits.
  const std::string ident(x_identification.data(), strnlen(x_identification.data(), x_identification.size()));
  const int reported = ReportedAddress(ident);
  // Compared with the saved address and not with Station(), which may be 0 by now. A difference is
  // only a question: with 5 saved and 7 reported, OK lets the run go on.
  if (reported != x_savedAddress) {
    const std::string question = T(txt::kStationMismatch1) + T(txt::kStationMismatchInit) +
                                 T(txt::kStationMismatchSaved) + std::to_string(x_savedAddress) +
                                 T(txt::kStationMismatchReported) + std::to_string(reported) +
                                 T(txt::kStationMismatchEnd);
    if (!x_host.AskOkCancel(question)) return Abort(txt::kAbortBeforeInit);
  }
  const std::optional<std::string> firmware = ReportedFirmware(ident);
  // An identification without a readable version is treated like a wrong version.
  if (!firmware || !FirmwareMatches(x_controller.swVersion, *firmware)) {
    x_host.Show(T(txt::kFirmwareHead) + T(txt::kFirmwareMid) + T(txt::kWrongFirmware));
    return Abort(txt::kAbortBeforeInit);
  }
  const int axes = ReportedAxisCount(ident);
  // Only too few axes stop the run: a project with 4 axes passes on a controller that reports 6
  // and fails on one that reports 3.
  if (axes < AxisCount()) {
    x_host.Show(T(txt::kFirmwareHead) +
                Formatted(txt::kAxesTooFew, {static_cast<long long>(AxisCount()),
                                             static_cast<long long>(axes), static_cast<long long>(axes)}));
    return Abort(txt::kAbortBeforeInit);
  }
  if (!HasBusTableExport()) return StartInitMode(runmsg::kInitStarted, txt::kAbortBeforeInit);
  if (!x_check.Open(FolderFile(kCheckScriptName))) {
    x_host.Show(T(txt::kCheckScriptMissing));
    return Abort(txt::kAbortBeforeInit);
  }
  NextCheckCommand();
}

// Handles one group per call; OnCheckCommandDone calls it again after a matching reply, and this
// pair forms the loop. A script without any command reaches End at once and counts as passed.
void CInitSequence::NextCheckCommand() {
  switch (x_check.Read(x_group3)) {
    case CheckScript::Next::End:
      x_check.Close();
      return StartInitMode(runmsg::kInitStarted, txt::kAbortBeforeInit);
    case CheckScript::Next::Incomplete:
      x_check.Close();
      x_host.Show(T(txt::kCheckIncomplete));
      return Abort(txt::kAbortBeforeInit);
    case CheckScript::Next::Group:
      break;
  }
  x_host.SetProgressText(T(txt::kRunningCheck));
  // Without clearing, a short reply could keep the tail of the one before it and fail the
  // comparison.
  x_reply.fill(0);
  const int code =
      x_link.MonitorCommand(runmsg::kCheckCommandDone, x_group3.command, x_reply.data(), x_reply.size());
  if (code != 0) {
    x_check.Close();
    Fail(txt::kCheckFailed, code, 0, txt::kAbortBeforeInit);
  }
}

void CInitSequence::OnCheckCommandDone(int code, int value) {
  if (code != 0) {
    x_check.Close();
    return Fail(txt::kCheckFailed, code, value, txt::kAbortBeforeInit);
  }
  const std::string reply(x_reply.data(), strnlen(x_reply.data(), x_reply.size()));
  // The reply must match exactly, including leading blanks. At most the 20 bytes of x_reply are
  // compared, so a longer expected reply cannot match.
  if (reply != x_group3.expectedReply) {
    x_check.Close();
    // The request itself succeeded here, so the message carries the error code written in the
    // script instead of a link code.
    return Fail(txt::kCheckFailed, static_cast<int>(x_group3.ErrorValue()), 0, txt::kAbortBeforeInit);
  }
  NextCheckCommand();
}

// The completion decides what follows the start: kInitStarted goes on to the bus table,
// kDefinitionsStart goes past it.
void CInitSequence::StartInitMode(int completion, int abortText) {
  x_host.SetProgressText(T(txt::kStartingInit));
  if (const int code = x_link.StartEndInit(completion, kInitStart, AxisCount()); code != 0)
    Fail(txt::kInitStartFailed, code, 0, abortText);
}

void CInitSequence::OnInitStarted(int code, int value) {
  if (code != 0) return Fail(txt::kInitStartFailed, code, value, txt::kAbortBeforeInit);
  x_baudSwitched = false;
  if (!HasBusTableExport()) {
    x_host.SetProgressText(T(txt::kSendingBusTable));
    // No image is passed on this route, and the baud switch is left out altogether.
    if (const int c = x_link.SendBusTable(runmsg::kBusTableThroughTerminal, nullptr); c != 0)
      Fail(txt::kTerminalBusTableFailed, c, 0, txt::kAbortInInit);
    return;
  }
  // The rates are compared as text. The posted code 0 reads in OnSendBusTable like a confirmed
  // baud change, so both ways meet there.
  if (!x_link.HasExport(kBaudExport) || x_workingBaud == x_transferBaud)
    return x_host.Post(runmsg::kSendBusTable, 0, 0);
  // The request below finds out whether station 0 is this very controller; with address 0 there is
  // nothing to find out.
  if (Station() == 0) return SwitchToTransferBaud();
  x_host.SetProgressText(T(txt::kAskingStation0));
  const std::string address = x_controller.adresse;
  // The address is 0 only while the request is queued. It is put back before the result is looked
  // at, because OnStation0Identified compares the answer with Station().
  x_controller.adresse.assign(1, '0');  // not = "0": GCC 12 at -O3 warns falsely (-Wrestrict)
  x_identification.fill(0);
  const int c = x_link.FetchIdentification(runmsg::kStation0Identified, x_identification.data(),
                                           x_identification.size(), Station());
  x_controller.adresse = address;
  if (c != 0) {
    x_host.Show(Formatted(txt::kStation0Failed, {x_workingBaud, x_transferBaud}) + "\n\n" +
                x_link.ErrorText(c, 0));
    Abort(txt::kAbortInInit);
  }
}

void CInitSequence::SwitchToTransferBaud() {
  // Set before the request, so that Abort asks for the working rate again even if queuing the
  // change fails.
  x_baudSwitched = true;
  x_host.SetProgressText(Formatted(txt::kSwitchingBaud, {x_workingBaud, x_transferBaud}));
  if (const int c = x_link.SetBaudRate(runmsg::kSwitchedToTransferBaud, x_transferBaud, kBaudChange);
      c != 0) {
    x_host.Show(Formatted(txt::kBaudSwitchFailed, {x_workingBaud, x_transferBaud}) + "\n\n" +
                x_link.ErrorText(c, 0));
    Abort(txt::kAbortInInit);
  }
}

void CInitSequence::OnStation0Identified(int code, int value) {
  if (code != 0) {
    x_host.Show(Formatted(txt::kStation0Failed, {x_workingBaud, x_transferBaud}) + "\n\n" +
                x_link.ErrorText(code, value));
    return Abort(txt::kAbortInInit);
  }
  const std::string ident(x_identification.data(), strnlen(x_identification.data(), x_identification.size()));
  // Another controller at station 0 means the rate is left alone. With address 5 in the project, a
  // reported 3 sends the bus table at the working rate, a reported 5 switches first.
  if (ReportedAddress(ident) != Station()) return x_host.Post(runmsg::kSendBusTable, 0, 0);
  SwitchToTransferBaud();
}

// The answer to the first change is not examined: the controller may have
// answered at the new rate already.
void CInitSequence::OnSwitchedToTransferBaud(int, int) {
  // The port follows only after the controller has been asked to change; changed earlier, it would
  // send that request at a rate the controller does not use yet.
  if (const int c = x_link.SetPortBaudRate(static_cast<int>(platform::text::toLong(x_transferBaud))); c != 0)
    return Fail(txt::kPortBaudFailed, c, 0, txt::kAbortInInit);
  x_host.SetProgressText(Formatted(txt::kConfirmingBaud, {x_transferBaud}));
  // The same request is repeated at the new rate, and this answer counts: its completion is
  // kSendBusTable, so the bus table goes out only once the rate is confirmed.
  if (const int c = x_link.SetBaudRate(runmsg::kSendBusTable, x_transferBaud, kBaudChange); c != 0)
    Fail(txt::kBaudConfirmFailed, c, 0, txt::kAbortInInit);
}

void CInitSequence::OnSendBusTable(int code, int value) {
  // The posted messages carry code 0, so a failure here can only come from the baud confirmation,
  // hence the text.
  if (code != 0) return Fail(txt::kBaudConfirmFailed, code, value, txt::kAbortInInit);
  x_host.SetProgressText(T(txt::kSendingBusTable));
  fieldbus::BusImage table{};
  const CSRecordCodec codec;
  const std::string path = FolderFile(kBusTableFile);
  // The codec gets two places in one image: its start and the point kBusHeaderBytes further on.
  if (const int read = codec.ReadBusTableFile(path, table.data(), table.data() + fieldbus::kBusHeaderBytes);
      read != 0) {
    x_host.Show(Formatted(txt::kBusTableUnreadable, {path, static_cast<long long>(read)}));
    return Abort(txt::kAbortInInit);
  }
  // The byte order is swapped in the local image only, after reading and before sending; the file
  // keeps its own order.
  codec.SwapTableByteOrder(table.data());
  if (const int c = x_link.SendBusTable(runmsg::kBusTableSent, table.data()); c != 0)
    Fail(txt::kBusTableFailed, c, 0, txt::kAbortInInit);
}

void CInitSequence::OnBusTableSent(int code, int value) {
  if (code != 0) return Fail(txt::kBusTableFailed, code, value, txt::kAbortInInit);
  x_host.Post(runmsg::kDefinitionsStart, 0, 0);
}

// The terminal program has had the port: the mode is started again.
void CInitSequence::OnBusTableThroughTerminal(int code, int value) {
  if (code != 0) return Fail(txt::kTerminalBusTableFailed, code, value, txt::kAbortInInit);
  // Completing with kDefinitionsStart matters: kInitStarted would lead back to OnInitStarted and
  // send the bus table through the terminal again.
  StartInitMode(runmsg::kDefinitionsStart, txt::kAbortInInit);
}

void CInitSequence::OnDefinitionsStart(int code, int value) {
  if (code != 0) return Fail(txt::kInitStartFailed, code, value, txt::kAbortInInit);
  // Without numbered axes the posted completion moves straight on to axis 0.
  if (AxisCount() <= 0) return x_host.Post(runmsg::kAxisDefinitionsSent, 0, 0);
  x_axis = 1;
  SendDefinitions(x_axis, runmsg::kAxisDefinitionsSent);
}

void CInitSequence::SendDefinitions(int axis, int completion) {
  x_stepName = T(axis > 0 ? txt::kAxisDefinitions : txt::kAxis0Definitions);
  // An axis beyond the project's list gets an empty name and is then reported like an unreadable
  // table, instead of being indexed.
  const std::string file = static_cast<std::size_t>(axis) < x_controller.achsen.size()
                               ? x_controller.achsen[static_cast<std::size_t>(axis)].mdText
                               : std::string();
  const int loaded = file.empty() ? DefinitionsLoad::kNoTable : x_link.LoadDefinitions(FolderFile(file));
  if (loaded != DefinitionsLoad::kOk) {
    const int text =
        loaded == DefinitionsLoad::kNoTexts ? txt::kDefinitionTextsUnreadable : txt::kDefinitionsUnreadable;
    x_host.Show(Formatted(text, {x_stepName}));
    return Abort(txt::kAbortInInit);
  }
  x_host.SetProgressText(Formatted(txt::kSendingDefinitions, {x_stepName}));
  // The request names only the axis, so it relies on the LoadDefinitions call just before it
  // having loaded that axis's file.
  if (const int c = x_link.SendDefinitions(completion, axis); c != 0)
    Fail(txt::kDefinitionsFailed, c, 0, txt::kAbortInInit);
}

void CInitSequence::OnAxisDefinitionsSent(int code, int value) {
  if (code != 0) return Fail(txt::kDefinitionsFailed, code, value, txt::kAbortInInit);
  // Counts through the axes: with 3 axes, the answers for 1 and 2 send 2 and 3, and the answer for
  // 3 falls through to axis 0.
  if (x_axis < AxisCount()) return SendDefinitions(++x_axis, runmsg::kAxisDefinitionsSent);
  // Axis 0 is optional and skipped without a file name, whereas a missing name on a numbered axis
  // ends the run in SendDefinitions.
  const bool axis0Named = !x_controller.achsen.empty() && !x_controller.achsen[0].mdText.empty();
  if (!axis0Named) return x_host.Post(runmsg::kAxis0DefinitionsSent, 0, 0);
  x_axis = 0;
  SendDefinitions(0, runmsg::kAxis0DefinitionsSent);
}

void CInitSequence::OnAxis0DefinitionsSent(int code, int value) {
  if (code != 0) return Fail(txt::kDefinitionsFailed, code, value, txt::kAbortInInit);
  // Needed when axis 0 was skipped, since x_axis then still holds the last axis. The NC programs
  // start at 0 and count up from there.
  x_axis = 0;
  if (HasNcProgram(0)) return SendNcProgram(0);
  x_host.Post(runmsg::kNcProgramSent, 0, 0);
}

// The range check here is what lets SendNcProgram index achsen without one, so call this first.
bool CInitSequence::HasNcProgram(int axis) const {
  if (axis < 0 || static_cast<std::size_t>(axis) >= x_controller.achsen.size()) return false;
  const InitAchsDaten& a = x_controller.achsen[static_cast<std::size_t>(axis)];
  return !a.name.empty() && a.aktiv == 1;
}

std::string CInitSequence::ProgramFile(const std::string& name) const {
  const std::string path = FolderFile(name);
  // A file that is not found yields the path as asked for, so a later failure message can still
  // name it.
  return platform::fs::findExisting(path).value_or(path);
}

void CInitSequence::ShowAbout(const std::string& text, const std::string& path) {
  x_host.Show(text + "\n" + path);
}

// The code tells which of the two files failed; both paths are those SendNcProgram set last.
void CInitSequence::FailNcProgram(int code, int value) {
  ShowAbout(WithError(txt::kNcProgramFailed, code, value),
            iflib::ProtoResult::isArchiveFailure(code) ? x_archivePath : x_codePath);
  Abort(txt::kAbortInInit);
}

void CInitSequence::SendNcProgram(int axis) {
  x_stepName = axis > 0 ? T(txt::kNcProgramOfAxis) + std::to_string(axis) + " " : T(txt::kNcProgramOfAxis0);
  const std::string& name = x_controller.achsen[static_cast<std::size_t>(axis)].name;
  // The stem ends with the first dot of the name: "part.nc" gives "part.", and from it "part.cod",
  // "part.zip" and "part.fhr".
  const std::string stem =
      name.substr(0, name.find('.') == std::string::npos ? name.size() : name.find('.') + 1);
  x_codePath = ProgramFile(stem + "cod");
  x_archivePath = ProgramFile(stem + "zip");
  const std::string parameters = stem + "fhr";
  // The age is checked only if the source is in the folder; without it the code file is sent as it
  // is. Equal times pass, while a missing code file counts as outdated.
  if (const auto source = platform::fs::modificationTime(FolderFile(name))) {
    const auto built = platform::fs::modificationTime(x_codePath);
    if (!built || *source > *built) {
      ShowAbout(Formatted(txt::kCodeOutdated, {x_stepName}), x_codePath);
      return Abort(txt::kAbortInInit);
    }
  }
  if (x_link.LoadParameterFile(ProgramFile(parameters)) != 0) {
    ShowAbout(Formatted(txt::kParameterFileUnreadable, {x_stepName}), ProgramFile(parameters));
    return Abort(txt::kAbortInInit);
  }
  x_host.SetProgressText(Formatted(txt::kSendingNcProgram, {x_stepName}));
  // The parameter file was loaded through its path on disk; here only its name is passed, in
  // capitals, such as "PART.FHR".
  const int c = x_link.SendNcProgram(runmsg::kNcProgramSent, x_codePath,
                                     platform::text::toUpperAscii(parameters), axis, x_archivePath);
  if (c != 0) FailNcProgram(c, 0);
}

void CInitSequence::OnNcProgramSent(int code, int value) {
  if (code != 0) return FailNcProgram(code, value);
  // Serves real and posted completions alike. With 2 axes and a program only for axis 2, axis 0 is
  // skipped, axis 1 posts, axis 2 is sent, and the count of 3 then leads on to the fault dialog.
  if (++x_axis <= AxisCount()) {
    if (HasNcProgram(x_axis)) return SendNcProgram(x_axis);
    return x_host.Post(runmsg::kNcProgramSent, 0, 0);
  }
  SendFile(kFaultDialogFile, txt::kSendingFaultDialog, runmsg::kFaultDialogSent, txt::kFaultDialogFailed,
           false);
}

// The file name is the language prefix plus name; mask chooses between the two link calls. The
// fault texts use the same call as the fault dialog and differ only in file and completion.
void CInitSequence::SendFile(const char* name, int progressText, int completion, int failureText, bool mask) {
  x_host.SetProgressText(T(progressText));
  const std::string path = FolderFile(x_language + name);
  const int c = mask ? x_link.SendProcessMask(completion, path) : x_link.SendFaultDialog(completion, path);
  if (c != 0) Fail(failureText, c, 0, txt::kAbortInInit);
}

void CInitSequence::OnFaultDialogSent(int code, int value) {
  if (code != 0) return Fail(txt::kFaultDialogFailed, code, value, txt::kAbortInInit);
  SendFile(kFaultTextsFile, txt::kSendingFaultTexts, runmsg::kFaultTextsSent, txt::kFaultTextsFailed, false);
}

void CInitSequence::OnFaultTextsSent(int code, int value) {
  if (code != 0) return Fail(txt::kFaultTextsFailed, code, value, txt::kAbortInInit);
  SendFile(kProcessMaskFile, txt::kSendingProcessMask, runmsg::kProcessMaskSent, txt::kProcessMaskFailed,
           true);
}

void CInitSequence::OnProcessMaskSent(int code, int value) {
  if (code != 0) return Fail(txt::kProcessMaskFailed, code, value, txt::kAbortInInit);
  std::vector<KurvenDaten> curves;
  // The whole file is read before anything is queued, so an unreadable file sends no curves. An
  // empty list is not treated specially and is queued as well.
  if (ReadCurveFile(FolderFile(kCurveFile), curves) != 0) {
    x_host.Show(T(txt::kCurveFileUnreadable));
    return Abort(txt::kAbortInInit);
  }
  x_host.SetProgressText(T(txt::kSendingCurves));
  if (const int c = x_link.SendCurves(runmsg::kCurvesSent, curves); c != 0)
    Fail(txt::kCurvesFailed, c, 0, txt::kAbortInInit);
}

void CInitSequence::OnCurvesSent(int code, int value) {
  if (code != 0) return Fail(txt::kCurvesFailed, code, value, txt::kAbortInInit);
  bool member = false;
  // The second bound keeps a stored count above 4 from running past the fourth name. strnlen is
  // used because a name that fills its field has no closing zero.
  for (int i = 0; i < x_group.anzahlTeilnehmer && i < 4; ++i)
    member = member || std::string(x_group.teilnehmer[i], strnlen(x_group.teilnehmer[i], kGroupNameBytes)) ==
                           x_controller.ordnername;
  // A controller outside the group skips the synchronous run.
  if (!member) return x_host.Post(runmsg::kSyncRunSent, 0, 0);
  x_host.SetProgressText(T(txt::kSendingSyncRun));
  if (const int c = x_link.SendSyncRun(runmsg::kSyncRunSent); c != 0)
    Fail(txt::kSyncRunFailed, c, 0, txt::kAbortInInit);
}

void CInitSequence::OnSyncRunSent(int code, int value) {
  if (code != 0) return Fail(txt::kSyncRunFailed, code, value, txt::kAbortInInit);
  x_host.SetProgressText(T(txt::kSendingProjectId));
  // Queued only after the earlier transfers have succeeded, so a run that breaks off before this
  // point does not send the project's identification.
  const int c = x_link.SendProjectIdentification(runmsg::kProjectIdSent, x_controller.datumskennung,
                                                 x_controller.steuerungstyp, x_controller.ordnername);
  if (c != 0) Fail(txt::kProjectIdFailed, c, 0, txt::kAbortInInit);
}

void CInitSequence::OnProjectIdSent(int code, int value) {
  if (code != 0) return Fail(txt::kProjectIdFailed, code, value, txt::kAbortInInit);
  if (!x_baudSwitched) return EndInitMode();
  x_host.SetProgressText(Formatted(txt::kSwitchingBaud, {x_transferBaud, x_workingBaud}));
  // x_baudSwitched stays true until the answer arrives, so if queuing fails here, Abort tries the
  // change back once more.
  if (const int c = x_link.SetBaudRate(runmsg::kSwitchedBackBaud, x_workingBaud, kBaudBack); c != 0) {
    x_host.Show(Formatted(txt::kBaudSwitchFailed, {x_transferBaud, x_workingBaud}) + "\n\n" +
                x_link.ErrorText(c, 0));
    Abort(txt::kAbortInInit);
  }
}

// As on the way there, the first answer is not examined.
void CInitSequence::OnSwitchedBackBaud(int, int) {
  // From here on a failure no longer makes Abort ask for the working rate, since that change has
  // already been requested.
  x_baudSwitched = false;
  if (const int c = x_link.SetPortBaudRate(static_cast<int>(platform::text::toLong(x_workingBaud))); c != 0)
    return Fail(txt::kPortBaudFailed, c, 0, txt::kAbortInInit);
  x_host.SetProgressText(Formatted(txt::kConfirmingBaud, {x_workingBaud}));
  if (const int c = x_link.SetBaudRate(runmsg::kWorkingBaudConfirmed, x_workingBaud, kBaudBack); c != 0)
    Fail(txt::kBaudConfirmFailed, c, 0, txt::kAbortInInit);
}

void CInitSequence::EndInitMode() {
  x_host.SetProgressText(T(txt::kEndingInit));
  if (const int c = x_link.StartEndInit(runmsg::kInitEnded, kInitEnd, AxisCount()); c != 0)
    Fail(txt::kInitEndFailed, c, 0, txt::kAbortInInit);
}

void CInitSequence::OnInitEnded(int code, int value) {
  if (code != 0) return Fail(txt::kInitEndFailed, code, value, txt::kAbortInInit);
  // The normal end takes the same way out as a refusal in Start: no text, just the end message.
  Abort(0);
}

// The controller is left in its initialisation mode after a failure there;
// only a switched baud rate is switched back before the link closes.
void CInitSequence::Abort(int textId) {
  if (textId != 0) x_host.Show(T(textId));
  // Text 0 stands for an end without failure. It is used before any switch and after the switch
  // back, so there is no rate to restore.
  if (textId == 0 || !x_baudSwitched) return x_host.Post(runmsg::kRunEnd, 0, 0);
  x_baudSwitched = false;
  x_host.SetProgressText(Formatted(txt::kSwitchingBaud, {x_transferBaud, x_workingBaud}));
  // The end message is itself the completion, so the run ends whatever the controller answers.
  if (const int c = x_link.SetBaudRate(runmsg::kRunEnd, x_workingBaud, kBaudBack); c != 0) {
    x_host.Show(Formatted(txt::kBaudSwitchFailed, {x_transferBaud, x_workingBaud}) + "\n\n" +
                x_link.ErrorText(c, 0));
    // A request that could not be queued brings no completion, so the end message is posted by
    // hand; otherwise the run would never finish.
    x_host.Post(runmsg::kRunEnd, 0, 0);
  }
}

void CInitSequence::OnRunEnd(int, int) {
  x_check.Close();
  x_host.CloseProgress();
  // Takes back the 0 that Start may have put in; this must happen on failures too, as the record
  // belongs to the caller.
  x_controller.adresse = std::to_string(x_savedAddress);
  x_link.Disconnect();
  x_running = false;
}

}  // namespace tarvini
