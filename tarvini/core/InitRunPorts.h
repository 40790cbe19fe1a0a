#pragma once
// What a run of the initialisation needs of the window that hosts it and of
// the controller link. Requests are queued with a completion message that
// later reaches CInitSequence::OnMessage with the request's result code and
// value; every request returns 0 when it was queued, else the link's code.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/KurvenDaten.h"

namespace tarvini {

class InitHost {
 public:
  virtual ~InitHost() = default;
  // A text of the language library.
  virtual std::string Text(int id) = 0;
  virtual void SetProgressText(const std::string& text) = 0;
  // Yes, No and Cancel: true only for Yes.
  virtual bool AskYesNoCancel(const std::string& text) = 0;
  // OK and Cancel: true for OK.
  virtual bool AskOkCancel(const std::string& text) = 0;
  virtual void Show(const std::string& text) = 0;
  // Posts message to the run itself; it arrives after the caller returned.
  virtual void Post(int message, int code, int value) = 0;
  // Closes the progress dialog when it is open.
  virtual void CloseProgress() = 0;
};

// Results of loading a machine-data definition file with its texts.
namespace DefinitionsLoad {
inline constexpr int kOk = 0;
inline constexpr int kNoTable = 1;  // the definition file cannot be read
inline constexpr int kNoTexts = 2;  // its language text file cannot be read
}  // namespace DefinitionsLoad

class InitLink {
 public:
  virtual ~InitLink() = default;
  // With the controller's connection data, no listeners told; warnings of
  // the interface library that have a text count as success without a
  // question for the whole run.
  virtual int Connect() = 0;
  virtual void Disconnect() = 0;
  virtual bool HasExport(std::string_view decoratedName) const = 0;
  // The error text of a result code from the interface library's text file.
  virtual std::string ErrorText(int code, int value) const = 0;

  virtual int FetchIdentification(int message, char* buffer, std::size_t size, int station) = 0;
  virtual int StartEndInit(int message, int mode, int axisCount) = 0;
  // table: the bus table in controller byte order; null: through the
  // terminal program.
  virtual int SendBusTable(int message, const std::uint8_t* table) = 0;
  virtual int SetBaudRate(int message, const std::string& rate, char mode) = 0;
  virtual int SetPortBaudRate(int rate) = 0;  // immediate: 0 or the port's code
  virtual int MonitorCommand(int message, const std::string& command, char* reply, std::size_t size) = 0;
  // Loads the table (all records marked to be sent) for SendDefinitions.
  virtual int LoadDefinitions(const std::string& path) = 0;
  virtual int SendDefinitions(int message, int axis) = 0;
  // Loads the parameter file for SendNcProgram; 0 or not.
  virtual int LoadParameterFile(const std::string& path) = 0;
  virtual int SendNcProgram(int message, const std::string& codePath, const std::string& parameterName,
                            int axis, const std::string& archivePath) = 0;
  virtual int SendFaultDialog(int message, const std::string& path) = 0;
  virtual int SendProcessMask(int message, const std::string& path) = 0;
  virtual int SendCurves(int message, std::vector<KurvenDaten>& curves) = 0;
  virtual int SendSyncRun(int message) = 0;
  virtual int SendProjectIdentification(int message, const std::string& dateIdentifier,
                                        const std::string& controllerType, const std::string& folderName) = 0;
};

// The terminal program of the firmware check, started from the program
// folder; its answers reach the host's copydata endpoint, which hands on only
// those of the started process, and the host watches it for its end.
class TerminalStarter {
 public:
  virtual ~TerminalStarter() = default;
  // The handle the program names in its answers ("/handle:").
  virtual unsigned long Handle() const = 0;
  // 0 when the program runs, else the system's error number.
  virtual int Start(const std::vector<std::string>& arguments) = 0;
};

}  // namespace tarvini
