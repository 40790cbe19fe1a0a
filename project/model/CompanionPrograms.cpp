/*
 * Builds the command-line arguments for a companion program, checks whether a synchronous run
 * allows an initialisation, and takes over a controller after its conversion. Whether a controller
 * takes part in synchronous running is read from its "version.txt" at each check, so nothing is
 * cached between calls.
 */
#include "project/model/CompanionPrograms.h"

#include <cstdio>
#include <set>

#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "project/model/ModelConstants.h"
#include "project/model/PathText.h"
#include "project/model/ProjKonfig.h"

namespace project::model {
namespace {

// [Gleichlauf] "Aktiv" of the controller folder's "version.txt"; 0 when absent.
long SyncRunActive(const CProjKonfig& konfig, const SteuerungsDaten& record) {
  const std::string file =
      controllerFolder(konfig.Environment().GetProjectDir(), record.ordnername) + "version.txt";
  const std::string v =
      platform::profile::getString(file, "Gleichlauf", "Aktiv", kProfileLeer, kShortValueChars + 1);
  return v == kProfileLeer ? 0 : platform::text::toLong(v);
}

bool AddressesDistinct(const CProjKonfig& konfig) {
  // Only controllers whose "Aktiv" is exactly 1 are compared, so an address shared with any other
  // controller does no harm. The first repeated address ends the search.
  std::set<std::string> seen;
  for (int i = 0; i < konfig.GetControllerCount(); ++i) {
    const SteuerungsDaten* r = konfig.GetController(i);
    if (!r || SyncRunActive(konfig, *r) != 1) continue;
    if (!seen.insert(r->adresse).second) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> CompanionArguments(const std::string& projectFile, int controller,
                                            const std::string& languagePrefix,
                                            const std::vector<std::string>& lastOptions) {
  // Only the first character of the prefix is passed on; an empty prefix leaves a bare "/s:".
  const std::string letter = languagePrefix.empty() ? std::string() : languagePrefix.substr(0, 1);
  std::vector<std::string> args = {"/p:" + projectFile, "/n:" + std::to_string(controller), "/s:" + letter};
  args.insert(args.end(), lastOptions.begin(), lastOptions.end());
  return args;
}

std::string HandleOption(std::uint32_t handle) {
  // A 32-bit handle has at most 8 hexadecimal digits, so the buffer has room to spare: 255 gives
  // "/h:ff".
  char hex[16];
  std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(handle));
  return std::string("/h:") + hex;
}

int CheckSyncRunBeforeInit(CProjKonfig& konfig) {
  const SteuerungsDaten* current = konfig.GetCurrentRecord();
  // The order decides which text the user sees: a doubled address is reported before an empty
  // participant list, and that before a missing entry for this controller.
  if (!current || SyncRunActive(konfig, *current) == 0) return 0;
  if (!AddressesDistinct(konfig)) return txt::kSyncAddressTwice;
  if (konfig.GetAnzahlTeilnehmer() < 1) return txt::kSyncNoParticipant;
  for (int i = 0; i < konfig.GetAnzahlTeilnehmer(); ++i) {
    std::string name;
    // A participant that cannot be read is passed over, and the search goes on with the next one.
    if (konfig.GetTeilnehmer(i, name) == 0 && name == current->ordnername) return 0;
  }
  return txt::kSyncNotParticipant;
}

int ConversionResultCode(const std::string& text) { return static_cast<int>(platform::text::toLong(text)); }

int TakeConvertedController(CProjKonfig& konfig) {
  const int n = konfig.GetCurrentIndex();
  // The versions must be read successfully first; if that fails, the date identifier stays
  // untouched.
  if (konfig.ReReadVersions(n) != 0) return -1;
  if (konfig.UpdateDatumskennung(n, konfig.Environment().GetProjectFile(), 1) != 0) return -2;
  return 0;
}

}  // namespace project::model
