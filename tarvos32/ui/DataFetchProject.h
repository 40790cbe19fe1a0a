#pragma once
// The project side of the data fetch: the catalogue, a new project or a
// controller added to the open one, the new controller's record and files,
// and undoing them. Works on the application's open project.

#include "link/core/DataFetchHost.h"

namespace tarvos32::ui {

class CMainApp;

class DataFetchProject : public ctrllink::DataFetchHost {
 public:
  explicit DataFetchProject(CMainApp& app) : x_app(app) {}

  ctrllink::ConnectionList* Connections() override;
  std::string LanguagePrefix() const override;
  bool IsKnownType(const std::string& typeName) override;
  bool IsInstalledVersion(const std::string& typeName, const std::string& version) override;
  int TypeAxisCount(const std::string& typeName) override;
  bool IsProjectOpen() const override;
  int CreateControllerFolder(const std::string& folderName) override;
  int NewProject(const ctrllink::FetchPresets& presets) override;
  int AddController(const ctrllink::FetchPresets& presets) override;
  void RemoveNewProject() override;
  void RemoveAddedController() override;
  void SetAddressAndPort(int address, int comPort) override;
  ctrllink::LinkConnection ControllerConnection() override;
  std::string ControllerFolder() const override;
  int AxisCount() const override;
  std::string AxisDefinitionFile(int i) const override;
  std::string AxisName(int i) const override;
  void SetAxisActive(int i, bool active) override;
  std::unique_ptr<ctrllink::DataFetchCurves> CreateCurveDocument() override;
  int UnpackArchive(const std::string& archivePath) override;
  void StoreArchiveArea(const ctrllink::ArchiveArea& area) override;
  void DeleteFiles(const std::string& pattern) override;
  int UpdateRParamWindows() override;
  GleichlaufDaten& SyncRunGroup() override;
  int FinishProject() override;

 private:
  int TypeIndex(const std::string& typeName) const;

  CMainApp& x_app;
};

}  // namespace tarvos32::ui
