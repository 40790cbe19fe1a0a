#pragma once
// The recording document of the current controller: the set-up that the
// engineer edits and that is sent to the controller, the result block that
// a read-out fills, and the display model (a copy of the last complete
// result) that the recording file is written from. The channel and trigger
// lists of the set-up are kept in "xy.ini" of the controller folder
// (lists 1 and 2, the trigger settings and the window placement).

#include <string>
#include <vector>

#include "masks/core/CParaListeDlg.h"
#include "masks/core/DiagRecords.h"
#include "records/AufzeichnungsVorgabe.h"
#include "project/model/WindowPlacement.h"

namespace curves {

// The last complete recording, as the recording file is written from it.
struct XyDisplayModel {
  std::vector<AufzeichnungsKanal> channels;
  int channelCount = 0;
  int valuesPerChannel = 0;
  double interval = 0.0;     // ms between two written values
  double postTrigger = 0.0;  // percent
  masks::diag::ParamListe channelList;
  masks::diag::ParamListe triggerList;
};

class CXYDoc {
 public:
  // Reads both lists and the trigger settings of the controller folder's
  // "xy.ini"; a missing file leaves the initial set-up.
  explicit CXYDoc(masks::diag::DiagContext context);

  // --- set-up ----------------------------------------------------------------
  AufzeichnungsVorgabe& GetSetup() { return x_setup; }
  const AufzeichnungsVorgabe& GetSetup() const { return x_setup; }
  // which 0: the channel list; 1: the trigger list.
  const masks::diag::ParamListe& SetupList(int which) const { return x_setupLists[which]; }
  void SetSetupLists(int which, masks::diag::ParamListe list);
  void SetPostTrigger(double percent);  // only 0 to 100; others are ignored
  double GetPostTrigger() const { return x_setup.postTrigger; }
  void SetTriggerLevel(double level) { x_setup.triggerLevel = level; }
  double GetTriggerLevel() const { return x_setup.triggerLevel; }
  void SetLevelTrigger(int flag) { x_setup.levelTrigger = flag; }
  int GetLevelTrigger() const { return x_setup.levelTrigger; }
  void SetTriggerMode(int mode) { x_setup.triggerMode = mode; }
  int GetTriggerMode() const { return x_setup.triggerMode; }
  void SetDivider(long divider) { x_setup.divider = static_cast<std::int32_t>(divider); }
  long GetDivider() const { return x_setup.divider; }
  // Whether a trigger channel has a level (its catalogue attribute is not
  // 0). A catalogue that cannot be read is reported and counts as none.
  bool HasLevel(const AufzeichnungsKanalDef& trigger) const;
  // Mode 2 or 3 with a level, 0 or 1 without: a mode of the other kind
  // becomes the first of the right kind.
  void FitTriggerMode();
  // Wert, Post, TArt and Abst into "xy.ini": 0, or the list file's code.
  int WriteTriggerSettings() const;

  // --- result and read-out -----------------------------------------------------
  AufzeichnungsErgebnis& GetResult() { return x_result; }
  // Prepares the result for the data read: 0, or -1 when the result still
  // holds channels, the counts are negative or the values do not fit.
  int AllocateChannels(int channels, int valuesPerChannel, int triggerChannels);
  // The controller's set-up becomes the document's: descriptions from the
  // catalogue and the texts, lists into "xy.ini". 0, or the list routine's
  // FillResult code.
  int StoreControllerSetup();
  // Moves a complete result into the display model.
  void TakeOverRecording();
  // The display model as a recording file (GraWrite codes).
  int WriteGraFile(const std::string& path);
  const XyDisplayModel& Display() const { return x_display; }
  void FreeResult();
  void FreeDisplay();

  // --- files -------------------------------------------------------------------
  const std::string& ControllerFolder() const { return x_context.controllerFolder; }
  const masks::diag::DiagContext& Context() const { return x_context; }
  std::string SettingsPath() const;
  std::string GraPath() const;
  bool ReadPlacement(int number, const std::string& name, project::model::WindowPlacement& placement,
                     int& extra) const;
  int WritePlacement(int number, const std::string& name, const project::model::WindowPlacement& placement,
                     int extra) const;

 private:
  void ReadSetupList(int which);
  void ReadTriggerSettings();

  masks::diag::DiagContext x_context;
  AufzeichnungsVorgabe x_setup;
  masks::diag::ParamListe x_setupLists[2];
  AufzeichnungsErgebnis x_result;
  std::vector<masks::diag::ParaBeschreibung> x_resultDescs[2];
  XyDisplayModel x_display;
};

}  // namespace curves
