// The controller-type catalogue "alldef.ini" of a program folder, read with
// every query the shell makes on each type.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/profile/Profile.h"
#include "project/model/SteuerungsDefinition.h"
#include "tools/fuzz/FuzzMessageSink.h"
#include "tools/fuzz/FuzzTempDir.h"

// Stores the input as the catalogue file, builds the catalogue object from that folder and stops
// early if it reports an error state. Otherwise it walks languages, then types, then each type's
// firmware, order-number and baud-rate lists. Results are discarded, so a run only shows that the
// queries survive the input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::installQuietSink();
  fuzz::writeBytes(fuzz::scratch().file("alldef.ini"), data, size);
  // Every run rewrites the same path, so values cached from the previous input have to go before
  // the catalogue is read.
  platform::profile::clearCache();
  project::model::CSteuerungsDefinition cat(fuzz::scratch().path().string(), "d_");
  if (cat.ErrorState() != 0) return 0;
  std::string a, b;
  int count = 0;
  // The bound includes the count itself: with 2 languages, indices 0, 1 and 2 are asked for, the
  // last being out of range.
  for (int i = 0; i < cat.GetSprachanzahl() + 1; ++i) cat.GetSprache(i, a, b);
  for (int n = 0; n < cat.GetTypAnzahl() + 1; ++n) {
    cat.GetTypName(n, a);
    cat.GetNcProgramme(n, count, a, b);
    cat.GetMdProgramme(n, count, a, b);
    project::model::Verbindung v;
    cat.GetDefaultVerbindung(n, v);
    cat.GetDefDiagnose(n, a);
    // Zeroed so that a count query that leaves its slot untouched still gives the loops below a
    // defined bound; they then ask for entry 0 only.
    int lists[3] = {};
    cat.GetFirmwareAnzahl(n, lists[0]);
    cat.GetBestellAnzahl(n, lists[1]);
    cat.GetCANBaudrateAnzahl(n, lists[2]);
    for (int i = 0; i <= lists[0]; ++i) cat.GetFirmwareVersion(n, i, a);
    for (int i = 0; i <= lists[1]; ++i) cat.GetBestellnummer(n, i, a);
    for (int i = 0; i <= lists[2]; ++i) cat.GetCANBaudrate(n, i, a);
    cat.GetAktuelleCANBaudrate(n, count);
    cat.GetNCHidden(n, a);
    cat.GetNCHiddenAktiv(n, a);
    cat.GetSteuerungskennungstyp(n, count);
    cat.GetFirmwaremenu(n, count);
  }
  return 0;
}
