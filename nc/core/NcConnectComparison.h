#pragma once
// The comparison at connect: is every NC program of the controller folder
// compiled and saved, and is its code the one in the controller? The
// controller's identification text carries, per slot, the code's stamp under
// "n<c>" (c = '0' + slot; 14 digits YYYYMMDDhhmmss, or "*" for none to
// compare) and the archive flags under "z<slot>". No Qt, no files: the
// caller supplies what the folder and the open editors say.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace nc {

struct SlotState {
  bool active = false;           // the project gives the slot an active program
  std::string title;             // for the list of programs to compile
  std::string codePath;          // the slot's code file
  bool editorNeedsSave = false;  // an open editor holds unsaved changes or definitions
  int codeAgainstSource = 0;     // CompareFileStamp mode 1 of code and source: below 0 older/unreadable
  bool sourceExists = true;
};

enum class ConnectOutcome {
  kOnline,      // every slot agrees
  kUncompiled,  // message 6113 with the list, then offline
  kIncomplete,  // the identification lacks or garbles a stamp: offline, no message
  kDifferent,   // the user chooses to send or fetch
};

struct ConnectComparison {
  ConnectOutcome outcome = ConnectOutcome::kOnline;
  std::vector<int> synchronised;  // per slot, 1 = no transfer needed
  std::string uncompiledList;     // "\n- <title>" per slot to compile
};

// The identification item of a key; nothing when the key is missing.
using IdentLookup = std::function<std::optional<std::string>(const std::string& key)>;
// CompareFileStamp mode 2 of a code file and a stamp "YYYY-MM-DD/hh:mm:ss": 0 equal.
using StampCompare = std::function<int(const std::string& codePath, const std::string& stamp)>;

// "n0" ... "n9", "n:" for slot 10 and on in the code table.
std::string stampKey(int slot);
// "z<slot>".
std::string archiveKey(int slot);
// 14 digits as "YYYY-MM-DD/hh:mm:ss"; nothing for any other text.
std::optional<std::string> stampText(const std::string& digits);
// The two archive flags of a "z" item: 1 for '1', else 0; -1 both when the
// item is shorter than two characters.
std::pair<int, int> archiveFlags(const std::string& item);

ConnectComparison compareAtConnect(const std::vector<SlotState>& slots, const IdentLookup& ident,
                                   const StampCompare& compareStamp);

}  // namespace nc
