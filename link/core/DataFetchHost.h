#pragma once
// What the data fetch needs of the program that holds the projects: the
// catalogue's checks, creating the project or adding the controller, the
// new controller's record and files, and undoing what it created. The shell
// implements it; tests give a fake. Every path ends in '/' where it names a
// folder; texts stay Windows-1252 bytes.

#include <cstdint>
#include <memory>
#include <string>

#include "link/core/LinkConnection.h"

struct GleichlaufDaten;
struct KurvenDaten;

namespace ctrllink {

class ConnectionList;

// The new-project presets the fetch fills from the identification.
struct FetchPresets {
  std::string typeName;
  std::string mainVersion;
  std::string folderName;
  std::string dateIdentifier;
};

// The curve document of the fetch: the controller folder's curve definition
// with room for the controller's curves.
class DataFetchCurves {
 public:
  virtual ~DataFetchCurves() = default;
  // The controller-curve array and its count, for both curve requests.
  virtual KurvenDaten* Curves() = 0;
  virtual std::uint32_t Count() const = 0;
  // Makes the point records for the point counts the definitions brought.
  virtual void PreparePointLists() = 0;
  // Takes the fetched curves as the document's and writes the curve file
  // named by the definition; 0 written.
  virtual int WriteCurveFile() = 0;
};

// Sizes of one NC program slot in the archive settings.
struct ArchiveArea {
  int areas = 0;  // axis count + 1
  int slot = 0;
  int archiving = 0;   // 1: archiving on
  int sourceKept = 0;  // 1: the NC source is archived too
  std::uint32_t codeLength = 0;
  std::uint32_t archiveSize = 0;
  std::uint32_t definitionCount = 0;
};

class DataFetchHost {
 public:
  virtual ~DataFetchHost() = default;

  // The interfaces of the main INI; null when there is none.
  virtual ConnectionList* Connections() = 0;
  // The language prefix of the texts ("d_", "e_").
  virtual std::string LanguagePrefix() const = 0;

  // The catalogue: the type is one of its controller types, the version one
  // of that type's installed firmware versions (exact comparison).
  virtual bool IsKnownType(const std::string& typeName) = 0;
  virtual bool IsInstalledVersion(const std::string& typeName, const std::string& version) = 0;
  // The axis count a new controller of that type gets (its axis entries
  // are 0 to that count).
  virtual int TypeAxisCount(const std::string& typeName) = 0;

  virtual bool IsProjectOpen() const = 0;
  // In the open project: creates the empty controller folder (an existing
  // empty one is accepted); 0 when it is there and empty.
  virtual int CreateControllerFolder(const std::string& folderName) = 0;
  // A new project from the presets: 0 created, 1 cancelled, other failed.
  virtual int NewProject(const FetchPresets& presets) = 0;
  // The controller added to the open project from the presets, made the
  // current one: 0 added, 1 cancelled, other failed.
  virtual int AddController(const FetchPresets& presets) = 0;
  // Undo: closes the project the fetch created and removes its folder.
  virtual void RemoveNewProject() = 0;
  // Undo: removes the controller the fetch added, without asking.
  virtual void RemoveAddedController() = 0;

  // --- the new (current) controller -------------------------------------------
  virtual void SetAddressAndPort(int address, int comPort) = 0;
  // Its connection, library from the program folder, listeners not told.
  virtual LinkConnection ControllerConnection() = 0;
  // Project folder + folder name + '/'.
  virtual std::string ControllerFolder() const = 0;
  virtual int AxisCount() const = 0;
  // Axis entry i's machine-data definition file name.
  virtual std::string AxisDefinitionFile(int i) const = 0;
  // Axis entry i's name (the NC program's file name).
  virtual std::string AxisName(int i) const = 0;
  virtual void SetAxisActive(int i, bool active) = 0;
  // Null when the controller folder holds no curve definition.
  virtual std::unique_ptr<DataFetchCurves> CreateCurveDocument() = 0;
  // Unpacks the archive by plain entry names into the controller folder; 0 done.
  virtual int UnpackArchive(const std::string& archivePath) = 0;
  virtual void StoreArchiveArea(const ArchiveArea& area) = 0;
  // Deletes the files matching the pattern (wildcards of the file helpers).
  virtual void DeleteFiles(const std::string& pattern) = 0;
  virtual int UpdateRParamWindows() = 0;
  virtual GleichlaufDaten& SyncRunGroup() = 0;
  // Rewrites the project file and checks the stored synchronous-run group,
  // showing its outcome; 0 when the file was written.
  virtual int FinishProject() = 0;
};

}  // namespace ctrllink
