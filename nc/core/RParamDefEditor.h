#pragma once
// The rules of the R-parameter definition editor, without widgets: which
// definition of the working table is current, what its fields show, and what
// applying, changing the kind, deleting and adding do to the table. The
// editor works on the document's table directly; what it changed is told by
// three flags the caller reads afterwards (regroup the windows, the values
// changed, anything changed). Questions and refusals go through the message
// sink of the project model.
//
// A kind change builds the definition anew from the kind's template but keeps
// it pending: applying stores it with the fields, discarding the changes
// drops it, so "No" to the apply question leaves the table as it was.

#include <memory>
#include <string>
#include <vector>

#include "nc/core/RParamEntries.h"
#include "records/ParamDefEintrag.h"

class CParamDefTabelle;

namespace nc {

class NcSyntaxDefinition;

// What the editor's entries show, as Windows-1252 texts.
struct RParamDefFields {
  int kind = 0;  // index of the kind's template
  std::string number, text, shortText, group, minimum, maximum, value;
  bool firstSwitch = false;
  bool secondSwitch = false;
};

// The entry an apply stopped at.
enum class RParamField { kNone, kKind, kNumber, kText, kShortText, kGroup, kMinimum, kMaximum, kValue };

class RParamDefEditor {
 public:
  RParamDefEditor(CParamDefTabelle& table, const NcSyntaxDefinition& syntax);
  ~RParamDefEditor();

  // Makes the definition with that number current (-1 or an unknown number:
  // the first).
  void Start(int startNumber);

  int Count() const;
  int Position() const { return x_position; }
  bool Empty() const { return Count() == 0; }
  bool IsFirst() const { return x_position <= 0; }
  bool IsLast() const { return x_position >= Count() - 1; }
  // The current definition's number; -1 without definitions.
  int CurrentNumber() const;
  // What the entries show for the current definition.
  const RParamDefFields& Fields() const { return x_fields; }
  bool HandMade() const { return x_handMade; }
  // A string definition keeps its text value and its length.
  bool IsString() const;
  // The list lines "%3.0d : %s" (number, identifier) in file order.
  std::vector<std::string> ListLines() const;

  // An entry changed (a bit of rparam::Bit).
  void MarkChanged(int bit) { x_mask |= bit; }
  int ChangeMask() const { return x_mask; }

  // Takes the entries: 0 or an rparam::ApplyResult code; failed is the entry
  // to go back to. The definition stays as it was unless it is applied.
  int Apply(const RParamDefFields& entered, RParamField& failed);
  // Before moving on, OK or Cancel: with pending changes asks 6008; Yes
  // applies (false when that fails: stay), No drops the changes. True when
  // the editor may go on.
  bool Settle(const RParamDefFields& entered, RParamField& failed);
  // Drops the pending changes and shows the definition again.
  void Discard();
  // Moves to a position (clamped) and shows its definition; pending changes
  // must be settled before.
  void MoveTo(int position);

  // The kind entry left with another kind chosen: the definition is built
  // from that kind's template (name "R" + number), keeps the hand-made mark
  // and is shown; the change is pending. False when the kind is the current one.
  bool ChangeKind(int kind);
  // Asks 6003 and removes the current definition: an rparam::DeleteResult code.
  int Delete();
  // A new definition with that number: an rparam::NewResult code; added, it
  // is current.
  int New(long number);
  const RParamNumberRange& NumberRange() const { return x_range; }

  bool RegroupNeeded() const { return x_regroup; }
  bool ValuesChanged() const { return x_valuesChanged; }
  bool AnythingChanged() const { return x_anythingChanged; }

 private:
  ParamDefEintrag* Current() const;
  // The definition the fields come from: the pending rebuild or the current one.
  const ParamDefEintrag* Shown() const;
  void LoadFields();
  int ReadEntries(const RParamDefFields& entered, RParamField& failed, double (&numbers)[3], long& group);
  int PrintEntries(const double (&numbers)[3], char decimals, std::string (&printed)[3],
                   RParamField& failed) const;
  void Store(const RParamDefFields& entered, long group, const std::string (&printed)[3]);

  CParamDefTabelle& x_table;
  const NcSyntaxDefinition& x_syntax;
  RParamNumberRange x_range;
  int x_position = 0;
  RParamDefFields x_fields;
  std::unique_ptr<ParamDefEintrag> x_pending;  // a kind change not yet applied
  int x_mask = 0;
  bool x_handMade = false;
  bool x_regroup = false;
  bool x_valuesChanged = false;
  bool x_anythingChanged = false;
};

}  // namespace nc
