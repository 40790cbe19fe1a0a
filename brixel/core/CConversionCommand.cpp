/*
 * Takes one conversion request from the first check to the finished run. The controller must have
 * a version number with major part 5, then the installed versions are collected and filtered, the
 * user confirms and picks one, and CFirmwareUpdate converts to it. Each stage that fails or is
 * declined returns at once with its own ConversionCode, so the conversion starts only after a
 * confirmed question and a valid choice.
 */
#include "brixel/core/CConversionCommand.h"

#include "brixel/core/BrixelCommandLine.h"
#include "brixel/core/BrixelConstants.h"
#include "brixel/core/CFirmwareUpdate.h"
#include "brixel/core/CProjKonfig.h"
#include "brixel/core/VersionSearch.h"
#include "brixel/core/VersionText.h"

namespace brixel {

namespace C = ConversionCode;
using project::model::Message;

CConversionCommand::CConversionCommand(CProjKonfig& konfig, std::string programFolder,
                                       std::string languagePrefix, ConversionCommandUi& ui)
    : x_konfig(konfig),
      x_programFolder(std::move(programFolder)),
      x_languagePrefix(std::move(languagePrefix)),
      x_ui(ui) {}

int CConversionCommand::FindCandidates() {
  const ScopedMessageSink sink(&x_ui);
  // A failed listing shows "-2" between the two failure texts and ends here, before the filter
  // runs.
  if (BuildVersionList(x_programFolder, x_konfig.GetSteuerungstyp(), x_versions) != 0) {
    Message m;
    m.text(txt::kFailedHead).literal("-2").text(txt::kFailedTail);
    m.icon = project::model::MessageIcon::Stop;
    x_ui.show(m);
    return C::kNoVersionList;
  }
  const std::string main = x_konfig.GetHauptversion();
  int code = C::kConverted;
  // A failed filter and an empty result show the same message; only the returned code tells them
  // apart.
  if (FilterNewerVersions(main, x_versions) != 0)
    code = C::kNoneFound;
  else if (x_versions.empty())
    code = C::kNoneNewer;
  if (code != C::kConverted) x_ui.show(Message().text(txt::kNoVersion, {main}));
  return code;
}

int CConversionCommand::Run() {
  // Cleared before the first return, so Versions() does not hand out an earlier run's list when
  // this run stops early.
  x_versions.clear();
  if (VersionMajor(x_konfig.GetVersionNumber()) != 5) return C::kNotVersion5;
  if (const int code = FindCandidates()) return code;
  const std::string main = x_konfig.GetHauptversion();
  // A controller without a display name is known by its folder's name.
  const std::string name = x_konfig.GetName().empty() ? x_konfig.GetOrdnername() : x_konfig.GetName();
  Message ask;
  ask.text(txt::kQuestionHead).literal(name).text(txt::kQuestionMiddle).literal(main);
  ask.text(txt::kQuestionTail);
  ask.buttons = project::model::MessageButtons::OkCancel;
  ask.icon = project::model::MessageIcon::Question;
  {
    const ScopedMessageSink sink(&x_ui);
    if (x_ui.show(ask) != project::model::kAnswerOk) return C::kCancelled;
  }
  const int chosen = x_ui.ChooseVersion(x_versions, main);
  // With three versions, 0 to 2 are accepted; -1 and 3 both count as cancelled.
  if (chosen < 0 || chosen >= static_cast<int>(x_versions.size())) return C::kCancelled;
  CFirmwareUpdate update(x_konfig, x_programFolder, x_languagePrefix, x_ui);
  return update.UpdateFirmware(x_versions[static_cast<std::size_t>(chosen)]) == 0 ? C::kConverted
                                                                                  : C::kConversionFailed;
}

}  // namespace brixel
