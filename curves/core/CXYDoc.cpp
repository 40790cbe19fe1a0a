/*
 * Keeps the recording set-up, the result of a read-out and the display model, and moves data
 * between them. The constructor fills the set-up from the controller folder's list file.
 * AllocateChannels sizes the result, StoreControllerSetup makes the controller's settings the
 * document's own, and TakeOverRecording moves the result into the display model and empties it.
 * The order matters: TakeOverRecording takes the lists out of the result, so StoreControllerSetup
 * has to run before it, and AllocateChannels refuses a result that still holds channels.
 */
#include "curves/core/CXYDoc.h"

#include <algorithm>
#include <utility>

#include "curves/core/RecordingConstants.h"
#include "masks/core/DiagConstants.h"
#include "masks/core/ParamListFile.h"
#include "platform/fs/Fs.h"

namespace curves {

using masks::diag::CParaListeDlg;
using masks::diag::ParamListe;

CXYDoc::CXYDoc(masks::diag::DiagContext context) : x_context(std::move(context)) {
  ReadSetupList(0);
  ReadSetupList(1);
  ReadTriggerSettings();
  // triggerChannelCount is 1 only when the trigger list has an entry, so front() is valid. The
  // mode just read may be of the other kind and is fitted once the level is known.
  if (x_setup.triggerChannelCount > 0) {
    x_setup.levelTrigger = HasLevel(x_setup.triggerRefs.front()) ? 1 : 0;
    FitTriggerMode();
  }
}

void CXYDoc::ReadSetupList(int which) {
  ParamListe list;
  CParaListeDlg routines(x_context);
  // A list that cannot be resolved was reported and comes back empty.
  routines.ResolveList(list, x_context.controllerFolder, kXyIni,
                       which == 0 ? kXyChannelList : kXyTriggerList);
  SetSetupLists(which, std::move(list));
}

void CXYDoc::ReadTriggerSettings() {
  // Starts from the present values, so a field that the routine leaves alone goes back unchanged.
  masks::diag::TriggerSettings s{x_setup.triggerLevel, x_setup.postTrigger, x_setup.triggerMode,
                                 x_setup.divider};
  masks::diag::ReadTriggerSettings(s, x_context.controllerFolder, kXyIni);
  x_setup.triggerLevel = s.wert;
  x_setup.postTrigger = s.post;
  x_setup.triggerMode = s.tart;
  x_setup.divider = static_cast<std::int32_t>(s.abst);
}

int CXYDoc::WriteTriggerSettings() const {
  const masks::diag::TriggerSettings s{x_setup.triggerLevel, x_setup.postTrigger, x_setup.triggerMode,
                                       x_setup.divider};
  return masks::diag::WriteTriggerSettings(s, x_context.controllerFolder, kXyIni);
}

// The set-up gets its own copy of the references, taken before list is moved away. A trigger list
// of any length above 0 counts as one channel, and a new channel list drops the channels held so
// far.
void CXYDoc::SetSetupLists(int which, ParamListe list) {
  const auto count = static_cast<std::int32_t>(list.size());
  if (which == 0) {
    x_setup.channels.clear();
    x_setup.channelRefs = list.refs;
    x_setup.channelCount = count;
  } else {
    x_setup.triggerRefs = list.refs;
    x_setup.triggerChannelCount = count > 0 ? 1 : 0;
  }
  x_setupLists[which] = std::move(list);
}

void CXYDoc::SetPostTrigger(double percent) {
  if (percent < 0.0 || percent > kXyMaxPostTriggerPercent) return;
  x_setup.postTrigger = percent;
}

bool CXYDoc::HasLevel(const AufzeichnungsKanalDef& trigger) const {
  CParaListeDlg routines(x_context);
  if (routines.ReadCatalogueEntries(masks::diag::kCatalogueSection) != 0) {
    masks::diag::ShowFileMessage(masks::diag::DiagText::kReadFailed, x_context.definitionPath);
    return false;
  }
  routines.FreeCatalogue();
  return routines.GetParamAttribute(trigger) != 0;
}

// levelTrigger must be set first. With a level, mode 1 becomes 2 and mode 3 stays; without one,
// mode 3 becomes 0.
void CXYDoc::FitTriggerMode() {
  const bool level = x_setup.levelTrigger != 0;
  const int mode = x_setup.triggerMode;
  if (level && mode != 2 && mode != 3) x_setup.triggerMode = 2;
  if (!level && mode != 0 && mode != 1) x_setup.triggerMode = 0;
}

int CXYDoc::AllocateChannels(int channels, int valuesPerChannel, int triggerChannels) {
  if (!x_result.channels.empty()) return -1;
  if (channels < 0 || valuesPerChannel < 0 || channels > kXyMaxChannels) return -1;
  // Two value arrays per channel and one more set are counted: 4 channels of 1000 values make 9 *
  // 1000 = 9000. The 2LL makes the product 64 bits wide, so large counts cannot wrap past the
  // limit.
  if ((2LL * channels + 1) * valuesPerChannel > kXyValueBudget) return -1;
  x_result.channelCount = channels;
  x_result.valuesPerChannel = valuesPerChannel;
  x_result.channels.resize(static_cast<std::size_t>(channels));
  for (int i = 0; i < channels; ++i) {
    AufzeichnungsKanal& c = x_result.channels[static_cast<std::size_t>(i)];
    c.values.assign(static_cast<std::size_t>(valuesPerChannel), 0.0);
    c.secondValues.assign(static_cast<std::size_t>(valuesPerChannel), 0.0);
    c.red = kXyColours[i].red;
    c.green = kXyColours[i].green;
    c.blue = kXyColours[i].blue;
  }
  x_result.channelRefs.assign(static_cast<std::size_t>(channels), {});
  x_resultDescs[0].assign(static_cast<std::size_t>(channels), {});
  x_result.triggerChannelCount = triggerChannels;
  x_result.triggerRefs.assign(triggerChannels != 0 ? 1 : 0, {});
  x_resultDescs[1].assign(triggerChannels != 0 ? 1 : 0, {});
  return 0;
}

// Works on copies: x_result and x_setup change only after both lists have their descriptions;
// otherwise the failing routine's code is returned.
int CXYDoc::StoreControllerSetup() {
  ParamListe lists[2];
  lists[0].refs = x_result.channelRefs;
  // A negative count would turn into a huge size in the cast, so it is raised to 0.
  lists[0].refs.resize(static_cast<std::size_t>(std::max(x_result.channelCount, 0)));
  lists[1].refs = x_result.triggerRefs;
  lists[1].refs.resize(x_result.triggerChannelCount != 0 ? std::min<std::size_t>(lists[1].refs.size(), 1)
                                                         : 0);
  for (int which = 0; which < 2; ++which) {
    CParaListeDlg routines(x_context);
    const int rc = routines.FillDescriptions(x_setupLists[which], lists[which], x_context.controllerFolder,
                                             kXyIni, which == 0 ? kXyChannelList : kXyTriggerList);
    if (rc != 0) return rc;
  }
  x_result.channelRefs = lists[0].refs;
  x_resultDescs[0] = lists[0].descs;
  x_result.triggerRefs = lists[1].refs;
  x_resultDescs[1] = lists[1].descs;
  // The set-up gets copies because the result keeps its lists for TakeOverRecording. These calls
  // also set the triggerChannelCount tested below; without a trigger channel the document keeps
  // its old level and mode.
  SetSetupLists(0, ParamListe{masks::diag::CopyParamRefList(lists[0].refs),
                              masks::diag::CopyParamDescList(lists[0].descs)});
  SetSetupLists(1, ParamListe{masks::diag::CopyParamRefList(lists[1].refs),
                              masks::diag::CopyParamDescList(lists[1].descs)});
  x_setup.valuesPerChannel = x_result.valuesPerChannel;
  x_setup.postTrigger = x_result.postTrigger;
  x_setup.timeBase = x_result.timeBase;
  x_setup.divider = x_result.divider;
  if (x_setup.triggerChannelCount > 0) {
    x_setup.triggerLevel = x_result.triggerLevel;
    x_setup.levelTrigger = x_result.levelTrigger;
    x_setup.triggerMode = x_result.triggerMode;
  }
  WriteTriggerSettings();
  return 0;
}

void CXYDoc::TakeOverRecording() {
  // An empty result must not wipe the last recording, so this test comes before FreeDisplay.
  if (x_result.channels.empty()) return;
  FreeDisplay();
  x_display.channels = std::move(x_result.channels);
  x_display.channelCount = x_result.channelCount;
  x_display.valuesPerChannel = x_result.valuesPerChannel;
  // A divider of 2 and a time base of 4 ms give 8 ms between values.
  x_display.interval = x_result.divider * x_result.timeBase;
  x_display.postTrigger = x_result.postTrigger;
  x_display.channelList = ParamListe{std::move(x_result.channelRefs), std::move(x_resultDescs[0])};
  x_display.triggerList = ParamListe{std::move(x_result.triggerRefs), std::move(x_resultDescs[1])};
  // Makes one description per reference, even if fewer came with the result; the loop then fills
  // the gaps with a default unit and default formats.
  x_display.channelList.descs.resize(x_display.channelList.refs.size());
  for (masks::diag::ParaBeschreibung& d : x_display.channelList.descs) {
    if (!d.unit) d.unit = " ";
    if (d.digits == kXyNotApplicable) d.digits = kXyDefaultDigits;
    if (d.decimals == kXyNotApplicable) d.decimals = kXyDefaultDecimals;
  }
  // The vectors were moved from; clearing them and the counts lets AllocateChannels accept the
  // result again.
  FreeResult();
}

void CXYDoc::FreeResult() {
  x_result.channels.clear();
  x_result.channelRefs.clear();
  x_result.triggerRefs.clear();
  x_result.channelCount = 0;
  x_result.valuesPerChannel = 0;
  x_result.triggerChannelCount = 0;
  x_resultDescs[0].clear();
  x_resultDescs[1].clear();
}

void CXYDoc::FreeDisplay() { x_display = XyDisplayModel{}; }

std::string CXYDoc::SettingsPath() const { return platform::fs::join(x_context.controllerFolder, kXyIni); }

std::string CXYDoc::GraPath() const { return platform::fs::join(x_context.controllerFolder, kXyGraFile); }

bool CXYDoc::ReadPlacement(int number, const std::string& name, project::model::WindowPlacement& placement,
                           int& extra) const {
  // Only a return of 1 counts as a placement read.
  return project::model::ReadWindowPlacement(number, name, placement, extra, SettingsPath()) == 1;
}

int CXYDoc::WritePlacement(int number, const std::string& name,
                           const project::model::WindowPlacement& placement, int extra) const {
  return project::model::WriteWindowPlacement(number, name, placement, extra, SettingsPath());
}

}  // namespace curves
