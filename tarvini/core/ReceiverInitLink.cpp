/*
 * Passes a run's requests on to the controller link and adds what the run does not supply itself:
 * the message target, the fixed flags, the loaded tables, and the group and archive settings. The
 * link's return code goes back to the caller unchanged. LoadDefinitions has to come before
 * SendDefinitions and LoadParameterFile before SendNcProgram, because the sends take their records
 * from the tables those loads fill.
 */
#include "tarvini/core/ReceiverInitLink.h"

#include "records/BusTabelle.h"
#include "tarvini/core/TarviniConstants.h"

namespace tarvini {

namespace {
constexpr int kOneShot = 0;
constexpr int kWaitAfterFinalAck = 1;  // the bus-table send waits for the controller to take it
constexpr int kNoExtraValue = 0;
// The interface library names machine data "M" (and R-parameters "R").
constexpr const char* kMachineData = "M";
}  // namespace

// The link, the controller record and the group are held by reference, so all three must outlive
// this object. The strings and the archive flags are its own copies.
ReceiverInitLink::ReceiverInitLink(ctrllink::CReceiverProtoWnd& link, platform::msg::Hwnd target,
                                   const InitSteuerungsDaten& controller, std::string libraryPath,
                                   std::string languagePrefix, const GleichlaufDaten& group,
                                   ArchiveFlags archive)
    : x_link(link),
      x_target(target),
      x_controller(controller),
      x_libraryPath(std::move(libraryPath)),
      x_languagePrefix(std::move(languagePrefix)),
      x_group(group),
      x_archive(archive) {}

// Serial only, no listeners told; warnings with a text pass without a
// question for the whole run.
int ReceiverInitLink::Connect() {
  // Read from the controller record on each call, so a later connect uses the values the record
  // holds by then.
  const project::model::Verbindung& v = x_controller.verbindung;
  const int code = x_link.ConnectSerial(x_controller.comPort, v.baud, v.dataBits, v.parity, v.stopBits,
                                        v.flow, x_libraryPath, platform::msg::Hwnd::Null, 0);
  if (code == 0) x_link.SetAskBeforeWarnings(0);
  return code;
}

void ReceiverInitLink::Disconnect() {
  // The link is asked first, so calling this without a connection, or twice, does nothing more.
  if (x_link.IsConnected()) x_link.Disconnect();
}

bool ReceiverInitLink::HasExport(std::string_view decoratedName) const {
  return x_link.HasExport(std::string(decoratedName)) != 0;
}

// The codes are passed as unsigned 32-bit values with the same bits: -1 goes in as 0xFFFFFFFF.
std::string ReceiverInitLink::ErrorText(int code, int value) const {
  std::string text;
  x_link.FormatError(static_cast<std::uint32_t>(code), static_cast<std::uint32_t>(value), text);
  return text;
}

// The request is only queued here, so buffer must stay valid until its completion message arrives.
// The station is narrowed to one byte: 255 still fits, while 256 would become 0.
int ReceiverInitLink::FetchIdentification(int message, char* buffer, std::size_t size, int station) {
  return x_link.ProjektKennungHolen(x_target, Msg(message), buffer, static_cast<std::uint32_t>(size),
                                    kOneShot, static_cast<std::uint8_t>(station));
}

int ReceiverInitLink::StartEndInit(int message, int mode, int axisCount) {
  return x_link.StartEndeInit(x_target, Msg(message), mode, axisCount);
}

int ReceiverInitLink::SendBusTable(int message, const std::uint8_t* table) {
  // A null table goes out with length 0, which is the request that runs through the terminal
  // program.
  const int length = table != nullptr ? static_cast<int>(fieldbus::kBusTableBytes) : 0;
  return x_link.BustabelleSenden(x_target, Msg(message), table, length, kWaitAfterFinalAck, kOneShot);
}

int ReceiverInitLink::SetBaudRate(int message, const std::string& rate, char mode) {
  return x_link.SetzeBaudrate(x_target, Msg(message), rate, mode);
}

int ReceiverInitLink::SetPortBaudRate(int rate) { return x_link.SetPortBaudRate(rate); }

// As with the identification, reply must outlive the queued request and not just this call.
int ReceiverInitLink::MonitorCommand(int message, const std::string& command, char* reply, std::size_t size) {
  return x_link.MonitorKommandoAusfuehren(x_target, Msg(message), command, reply,
                                          static_cast<std::uint32_t>(size));
}

// Every record of the axis's definitions goes to the controller.
int ReceiverInitLink::LoadDefinitions(const std::string& path) {
  // Starting from an empty table keeps the records of the axis loaded before out of this one.
  // SendDefinitions hands out pointers to the records held here, so load again only after the
  // previous send has completed.
  x_definitions = CParamDefTabelle();
  if (x_definitions.Load(path) != 0) return DefinitionsLoad::kNoTable;
  if (x_definitions.LoadTextFile(path, x_languagePrefix) != 0) return DefinitionsLoad::kNoTexts;
  // Reached only when both files were read; after a text failure the table is filled but its
  // records are not marked here.
  for (ParamDefEintrag* record : x_definitions.GetInFileOrder()) record->transferMark = '1';
  return DefinitionsLoad::kOk;
}

// The axis is not compared with the loaded table, so the caller must have loaded that axis's file
// last.
int ReceiverInitLink::SendDefinitions(int message, int axis) {
  return x_link.RMDefSenden(x_target, Msg(message), kMachineData, x_definitions.GetInFileOrder(),
                            std::string(), axis, kNoExtraValue);
}

// Uses a table of its own, so the loaded definitions stay as they are. Unlike LoadDefinitions, it
// reads no language texts and sets no transfer marks.
int ReceiverInitLink::LoadParameterFile(const std::string& path) {
  x_parameters = CParamDefTabelle();
  return x_parameters.Load(path);
}

// The parameter records come from the last LoadParameterFile, and the archive flags are those
// given at construction, the same for every axis.
int ReceiverInitLink::SendNcProgram(int message, const std::string& codePath,
                                    const std::string& parameterName, int axis,
                                    const std::string& archivePath) {
  return x_link.SendeNCProgramm(x_target, Msg(message), codePath, x_parameters.GetInFileOrder(),
                                parameterName, kNoExtraValue, axis, x_archive.aktiv, x_archive.ncQuelle,
                                archivePath);
}

int ReceiverInitLink::SendFaultDialog(int message, const std::string& path) {
  return x_link.SendeStoermDialogm(x_target, Msg(message), path);
}

int ReceiverInitLink::SendProcessMask(int message, const std::string& path) {
  return x_link.SendeProzessMaske(x_target, Msg(message), path);
}

// The link gets a pointer into the vector, not the vector itself, so the caller must keep it alive
// and must not resize it until the completion message arrives.
int ReceiverInitLink::SendCurves(int message, std::vector<KurvenDaten>& curves) {
  return x_link.KurvenSenden(x_target, Msg(message), kCurveSendMode, curves.data(),
                             static_cast<int>(curves.size()), kOneShot);
}

// Sends the group through the reference taken at construction, so changes made to it before this
// call are included.
int ReceiverInitLink::SendSyncRun(int message) {
  return x_link.GleichlaufEinstellungenSenden(x_target, Msg(message), x_group, kOneShot);
}

int ReceiverInitLink::SendProjectIdentification(int message, const std::string& dateIdentifier,
                                                const std::string& controllerType,
                                                const std::string& folderName) {
  return x_link.ProjektKennungSenden(x_target, Msg(message), dateIdentifier, controllerType, folderName);
}

}  // namespace tarvini
