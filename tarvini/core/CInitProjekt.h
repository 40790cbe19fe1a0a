#pragma once
// The project data of the initialisation program: the project file that
// tarvos32 writes, read with only what the initialisation needs, and the
// current controller. Never written back; the address and COM port set here
// live in memory only.

#include <cstdint>
#include <string>
#include <vector>

#include "records/GleichlaufDaten.h"
#include "project/model/WindowPlacement.h"
#include "tarvini/core/InitSteuerungsDaten.h"

namespace tarvini {

class CInitProjekt {
 public:
  CInitProjekt();

  // The project file ("<folder>/<name>._pr", any letter case of the
  // extension); false, and nothing stored, for any other path.
  bool SetProjectFile(const std::string& path);
  const std::string& GetProjectFile() const { return x_file; }
  // The project file's folder, ending in '/'.
  const std::string& GetProjectDir() const { return x_dir; }
  const std::string& GetProjectFileName() const { return x_fileName; }

  // 0 or the last ReadResult code set; the first controller becomes current.
  int Read();
  // Sets the file, reads it and selects controller n: 0, a ReadResult code,
  // or kNoSuchController (a number beyond the list is refused, not taken as
  // the first controller).
  int Open(const std::string& path, int n);

  const std::string& GetProjectName() const { return x_projectName; }
  const std::string& GetVersionNumber() const { return x_versionNumber; }
  const std::string& GetControllerCountText() const { return x_countText; }
  int GetControllerCount() const { return static_cast<int>(x_controllers.size()); }
  const InitSteuerungsDaten* Controller(int n) const;
  const GleichlaufDaten& GetGleichlauf() const { return x_gleichlauf; }

  // SelectResult code.
  int SelectController(int n);
  int GetCurrentIndex() const { return x_current; }
  // The current record; nullptr before a read.
  const InitSteuerungsDaten* Current() const { return Controller(x_current); }
  // The current record as a run changes it (its address, in memory only).
  InitSteuerungsDaten* CurrentRecord() { return current(); }

  void SetAdresse(int address);
  void SetComPort(int port);

  int GetAchsanzahl() const;
  // AxisResult: kOutOfRange, kNoProgram, else kSend when the send flag is 1.
  int HasNcProgram(int axis) const;
  // 0 and the name, or AxisResult::kNoProgram for no such entry.
  int GetMdFile(int axis, std::string& name) const;

  // The current controller's folder, ending in '/'.
  std::string GetControllerDir() const;
  // The interface library's text file in the controller folder; prefix is
  // the language letter and '_'. Empty when the stem is no plain name.
  std::string GetInterfaceTextPath(const std::string& prefix) const;
  // The interface library looked up by its stem in the program folder (the
  // project brings no code of its own); empty when the stem is no plain name.
  std::string GetLibraryPath(const std::string& programDir) const;

  // The menu commands of [Menuepunkte] in the current controller's
  // "version.txt" (0xFFFFFFFF for a missing number); empty without the file.
  std::vector<std::uint32_t> ReadMenuItems() const;
  // The project window's placement ("Win1NPJ" of [PosWindows] in the project
  // folder's "pj.ini"); false when not all eleven numbers scan.
  bool ReadProjectWindowPlacement(project::model::WindowPlacement& placement, int& value) const;

 private:
  InitSteuerungsDaten* current();
  const std::string& libraryStem() const;

  std::string x_file;
  std::string x_dir;
  std::string x_fileName;
  std::string x_projectName;
  std::string x_versionNumber;
  std::string x_countText;
  std::vector<InitSteuerungsDaten> x_controllers;
  GleichlaufDaten x_gleichlauf;
  int x_current = -1;
};

}  // namespace tarvini
