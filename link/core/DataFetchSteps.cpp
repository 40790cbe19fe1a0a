// The steps of the fetch after the project or controller exists: bus table,
// curve tables, machine data per axis entry, NC programs per slot, the
// R-parameter windows and the synchronous-run settings.

#include <cstring>

#include "iflib/contract/ProtoRequest.h"
#include "link/core/CReceiverProtoWnd.h"
#include "link/core/DataFetchChain.h"
#include "link/core/DataFetchConstants.h"
#include "link/core/DataFetchView.h"
#include "link/core/IdentificationItems.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"
#include "records/CSRecordCodec.h"
#include "records/GleichlaufDaten.h"

namespace ctrllink {

namespace {

using iflib::ProtoKind::kOneShot;
using platform::text::fillPlaceholders;

// Builds the item name looked up in the identification text: letter "z" and slot 2 give "z2".
std::string slotKey(const char* letter, int slot) { return letter + std::to_string(slot); }

// The same in either byte order.
bool holdsNoTable(const std::uint8_t* image) {
  // Copies the first four bytes out because the image is a plain byte buffer with no promised
  // alignment for a 32-bit read.
  std::uint32_t first = 0;
  std::memcpy(&first, image, sizeof first);
  return first == fieldbus::kNoBusTable;
}

}  // namespace

// --- bus table ----------------------------------------------------------------------

void DataFetchChain::StartBusTable() {
  // Connects through the new controller's own connection, so the project or controller must
  // already exist. The link then stays connected through all later steps until OnSyncRunFetched or
  // an abort disconnects it.
  const int connected = x_link.Connect(x_host.ControllerConnection());
  if (connected != 0) {
    AbortFetch(ConnectFailed(connected));
    return;
  }
  SetBusyControls(true);
  // The buffer is a member because the request fills it after this method has returned. Clearing
  // it keeps bytes of an earlier fetch out of this one.
  x_busTable.fill(0);
  const int queued = x_link.BustabelleHolen(x_window.hwnd(), WM_DH_BUSTABLE_DONE, x_busTable.data(),
                                            static_cast<std::uint32_t>(x_busTable.size()), kOneShot);
  // A refused request ends the chain here. The value passed is 0 because there is no reply yet to
  // take one from.
  if (queued != 0) {
    std::string error;
    x_link.FormatError(static_cast<std::uint32_t>(queued), 0, error);
    AbortFetch(error);
    return;
  }
  SetStatus(FetchText::kFetchingBusTable);
}

void DataFetchChain::OnBusTableFetched(std::uint32_t code, std::uint32_t value) {
  if (code != 0) {
    AbortFetch(WithError(FetchText::kBusTableFailed, code, value));
    return;
  }
  const CSRecordCodec codec;
  // A controller without a table sends the erased image: the folder gets the
  // empty table as the project writes it.
  if (holdsNoTable(x_busTable.data()))
    x_busTable.fill(0);
  else
    codec.SwapTableByteOrder(x_busTable.data());
  // The image must have its final byte order by now, since the writer gets it as two pointers into
  // the same buffer: the header at the start and the rest from kBusHeaderBytes on.
  const int written = codec.WriteBusTableFile(x_host.ControllerFolder() + "bustabelle.abs", x_busTable.data(),
                                              x_busTable.data() + fieldbus::kBusHeaderBytes);
  if (written != 0) {
    AbortFetch(fillPlaceholders(Text(FetchText::kBusTableNotWritten), {static_cast<long long>(written)}));
    return;
  }
  StartCurves();
}

// --- curve tables ---------------------------------------------------------------------

// A controller folder without a curve definition has no curve tables to fetch.
void DataFetchChain::StartCurves() {
  // Held in a member because both curve requests work on its array after the methods that queue
  // them have returned.
  x_curves = x_host.CreateCurveDocument();
  if (!x_curves) {
    StartMachineData(0);
    return;
  }
  const int queued = x_link.KurvenDefHolen(x_window.hwnd(), WM_DH_CURVEDEFS_DONE, x_curves->Curves(),
                                           x_curves->Count(), kOneShot);
  if (queued != 0) {
    AbortFetch(WithError(FetchText::kCurveDefsFailed, static_cast<std::uint32_t>(queued), 0));
    return;
  }
  SetStatus(FetchText::kFetchingCurves);
}

void DataFetchChain::OnCurveDefsFetched(std::uint32_t code, std::uint32_t value) {
  if (code != 0) {
    AbortFetch(WithError(FetchText::kCurveDefsFailed, code, value));
    return;
  }
  // Must run between the two requests: the point records are sized by the counts the definitions
  // have just brought, and the next request fills those records.
  x_curves->PreparePointLists();
  const int queued = x_link.KurvenDefPunkteHolen(x_window.hwnd(), WM_DH_CURVEPOINTS_DONE, x_curves->Curves(),
                                                 x_curves->Count(), kOneShot);
  if (queued != 0)
    AbortFetch(WithError(FetchText::kCurvePointsFailed, static_cast<std::uint32_t>(queued), 0));
}

void DataFetchChain::OnCurvePointsFetched(std::uint32_t code, std::uint32_t value) {
  if (code != 0) {
    AbortFetch(WithError(FetchText::kCurvePointsFailed, code, value));
    return;
  }
  // The result is kept in a local so that the document is released on success and on failure
  // alike.
  const int written = x_curves->WriteCurveFile();
  x_curves.reset();
  if (written != 0) {
    AbortFetch(Text(FetchText::kCurveFileNotWritten));
    return;
  }
  StartMachineData(0);
}

// --- machine data -----------------------------------------------------------------------

// Axis entry i's values travel as set i: the values request names no axis.
void DataFetchChain::StartMachineData(int entry) {
  // The completion message carries only a code and a value, so the entry under way is remembered
  // here for OnMachineDataFetched.
  x_index = entry;
  x_definitions = std::make_unique<CParamDefTabelle>();
  x_definitionsPath = x_host.ControllerFolder() + x_host.AxisDefinitionFile(entry);
  if (x_definitions->Load(x_definitionsPath) != 0) {
    AbortFetch(Text(FetchText::kDefinitionsNotLoaded));
    return;
  }
  // The records come from the table that OnMachineDataFetched saves, so the table has to stay in
  // x_definitions until the reply has been handled.
  x_records = x_definitions->GetInFileOrder();
  const int queued = x_link.RMWerteHolen(x_window.hwnd(), WM_DH_MDVALUES_DONE, "M", x_records, std::string(),
                                         entry, kOneShot);
  if (queued != 0) {
    AbortFetch(WithError(FetchText::kMachineDataFailed, static_cast<std::uint32_t>(queued), 0));
    return;
  }
  SetStatus(FetchText::kFetchingMachineData);
}

void DataFetchChain::OnMachineDataFetched(std::uint32_t code, std::uint32_t value) {
  if (code != 0) {
    AbortFetch(WithError(FetchText::kMachineDataFailed, code, value));
    return;
  }
  if (x_definitions->Save(x_definitionsPath) != 0) {
    AbortFetch(Text(FetchText::kDefinitionsNotSaved));
    return;
  }
  // Entries run from 0 to the axis count inclusive. With an axis count of 2, entries 0, 1 and 2
  // are fetched, and the reply for entry 2 moves on to the NC programs.
  if (x_index < x_host.AxisCount()) {
    StartMachineData(x_index + 1);
    return;
  }
  // The list goes before the table it was taken from, so it never outlasts it.
  x_records.clear();
  x_definitions.reset();
  StartNcProgram(0);
}

// --- NC programs ---------------------------------------------------------------------------

std::string DataFetchChain::ProgramBase(int slot) const {
  // Only the last extension is cut: "part.v2.ncp" becomes "part.v2", and a name without a dot
  // stays whole. StartNcProgram and OnNcProgramFetched both build their file names on this, so
  // they must agree.
  std::string name = x_host.AxisName(slot);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return x_host.ControllerFolder() + name;
}

void DataFetchChain::StartNcProgram(int slot) {
  x_index = slot;
  // The sizes and the count are cleared for each slot so that no slot stores figures of the one
  // before.
  x_programSizes = {};
  x_definitionCount = 0;
  std::string present;
  // Only a missing item means no program; an item with an empty value still counts as present. For
  // a missing one a success message is posted, so the slot passes through the same handler, which
  // switches the axis off and goes on to the next slot.
  if (GetIdentItem(x_identification, slotKey("n", slot), present) == IdentItem::kAbsent) {
    x_programPresent = 0;
    x_window.post(WM_DH_NCPROGRAM_DONE, 0, 0);
    return;
  }
  x_programPresent = 1;
  const std::string base = ProgramBase(slot);
  const int queued = x_link.HoleNCProgrammZip(
      x_window.hwnd(), WM_DH_NCPROGRAM_DONE, base + ".cod", base + ".zip", base + ".fhr",
      x_programSizes.data(), static_cast<std::uint32_t>(sizeof x_programSizes), &x_definitionCount, slot);
  if (queued != 0) {
    AbortFetch(WithError(FetchText::kNcProgramFailed, static_cast<std::uint32_t>(queued), 0));
    return;
  }
  SetStatus(FetchText::kFetchingNcPrograms);
}

void DataFetchChain::OnNcProgramFetched(std::uint32_t code, std::uint32_t value) {
  if (code != 0) {
    AbortFetch(WithError(FetchText::kNcProgramFailed, code, value));
    return;
  }
  // Runs for empty slots too, so each slot's axis ends up active exactly when the controller
  // listed a program for it.
  x_host.SetAxisActive(x_index, x_programPresent == 1);
  if (x_programPresent == 1) {
    const std::string base = ProgramBase(x_index);
    std::string state;
    GetIdentItem(x_identification, slotKey("z", x_index), state);
    // State "11" unpacks the archive and keeps both .zip and .ncp; "10" unpacks it and keeps the
    // .zip but deletes the .ncp. Any other state unpacks nothing and deletes both.
    const bool archived = state == kArchiveWithSource || state == kArchiveWithoutSource;
    if (archived && x_host.UnpackArchive(base + ".zip") != 0) {
      AbortFetch(Text(FetchText::kArchiveNotUnpacked));
      return;
    }
    ArchiveArea area;
    area.areas = x_host.AxisCount() + 1;
    area.slot = x_index;
    area.archiving = archived ? 1 : 0;
    area.sourceKept = state == kArchiveWithSource ? 1 : 0;
    area.codeLength = x_programSizes[0];
    // Without archiving the .zip is deleted below, so its size is stored as 0 whatever the request
    // reported.
    area.archiveSize = archived ? x_programSizes[1] : 0;
    area.definitionCount = x_definitionCount;
    x_host.StoreArchiveArea(area);
    // Deleting comes after unpacking, so a source file that came out of the archive is removed as
    // well.
    if (state != kArchiveWithSource) x_host.DeleteFiles(base + ".ncp");
    if (!archived) x_host.DeleteFiles(base + ".zip");
  }
  if (x_index < x_host.AxisCount()) {
    StartNcProgram(x_index + 1);
    return;
  }
  // Done once, after the last slot, when all program files are in place.
  if (x_host.UpdateRParamWindows() != 0) {
    AbortFetch(Text(FetchText::kRParamWindowsFailed));
    return;
  }
  StartSyncRun();
}

// --- synchronous run ------------------------------------------------------------------------

void DataFetchChain::StartSyncRun() {
  // A missing key yields the default text, which is not the number 1, so the synchronous run
  // counts as off. The posted success message then ends the fetch by the same path as a real
  // reply.
  const std::string active =
      platform::profile::getString(x_host.ControllerFolder() + kVersionFile, kSyncRunSection, kSyncRunKey,
                                   "GetProfileLeer", kSyncRunValueChars);
  if (platform::text::toLong(active) != 1) {
    x_window.post(WM_DH_SYNCRUN_DONE, 0, 0);
    return;
  }
  const int queued = x_link.GleichlaufEinstellungenHolen(x_window.hwnd(), WM_DH_SYNCRUN_DONE,
                                                         &x_host.SyncRunGroup(), kOneShot);
  if (queued != 0) {
    AbortFetch(WithError(FetchText::kSyncRunFailed, static_cast<std::uint32_t>(queued), 0));
    return;
  }
  SetStatus(FetchText::kFetchingSyncRun);
}

void DataFetchChain::OnSyncRunFetched(std::uint32_t code, std::uint32_t value) {
  if (code != 0) {
    AbortFetch(WithError(FetchText::kSyncRunFailed, code, value));
    return;
  }
  if (x_view) x_view->SetStatusText(x_savedStatus);
  x_link.Disconnect();
  SetBusyControls(false);
  // From here on the fetch owns nothing to undo. That is why a failing FinishProject below only
  // shows a message and leaves the fetched project or controller in place.
  x_target = FetchTarget::kNothing;
  if (x_host.FinishProject() != 0) Show(Text(FetchText::kProjectNotWritten));
}

}  // namespace ctrllink
