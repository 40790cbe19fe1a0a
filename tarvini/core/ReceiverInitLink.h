#pragma once
// A run's link over the controller link of the program: every request goes
// to the view's message target and is addressed to the controller's
// "Adresse" at the moment it is queued (the link's station provider). The
// definition and parameter tables a request sends stay here until the next
// load.

#include <functional>
#include <string>

#include "link/core/CReceiverProtoWnd.h"
#include "records/CParamDefTabelle.h"
#include "records/GleichlaufDaten.h"
#include "tarvini/core/InitRunPorts.h"
#include "tarvini/core/InitSteuerungsDaten.h"

namespace tarvini {

// What a run sends of the controller's archive settings with its NC programs.
struct ArchiveFlags {
  int aktiv = 0;
  int ncQuelle = 0;
};

class ReceiverInitLink : public InitLink {
 public:
  // libraryPath: the interface library named by the controller's stem;
  // languagePrefix: the prefix of the definitions' text files ("d_").
  ReceiverInitLink(ctrllink::CReceiverProtoWnd& link, platform::msg::Hwnd target,
                   const InitSteuerungsDaten& controller, std::string libraryPath, std::string languagePrefix,
                   const GleichlaufDaten& group, ArchiveFlags archive);

  int Connect() override;
  void Disconnect() override;
  bool HasExport(std::string_view decoratedName) const override;
  std::string ErrorText(int code, int value) const override;

  int FetchIdentification(int message, char* buffer, std::size_t size, int station) override;
  int StartEndInit(int message, int mode, int axisCount) override;
  int SendBusTable(int message, const std::uint8_t* table) override;
  int SetBaudRate(int message, const std::string& rate, char mode) override;
  int SetPortBaudRate(int rate) override;
  int MonitorCommand(int message, const std::string& command, char* reply, std::size_t size) override;
  int LoadDefinitions(const std::string& path) override;
  int SendDefinitions(int message, int axis) override;
  int LoadParameterFile(const std::string& path) override;
  int SendNcProgram(int message, const std::string& codePath, const std::string& parameterName, int axis,
                    const std::string& archivePath) override;
  int SendFaultDialog(int message, const std::string& path) override;
  int SendProcessMask(int message, const std::string& path) override;
  int SendCurves(int message, std::vector<KurvenDaten>& curves) override;
  int SendSyncRun(int message) override;
  int SendProjectIdentification(int message, const std::string& dateIdentifier,
                                const std::string& controllerType, const std::string& folderName) override;

 private:
  std::uint32_t Msg(int message) const { return static_cast<std::uint32_t>(message); }

  ctrllink::CReceiverProtoWnd& x_link;
  platform::msg::Hwnd x_target;
  const InitSteuerungsDaten& x_controller;
  std::string x_libraryPath;
  std::string x_languagePrefix;
  const GleichlaufDaten& x_group;
  ArchiveFlags x_archive;
  CParamDefTabelle x_definitions;
  CParamDefTabelle x_parameters;
};

}  // namespace tarvini
