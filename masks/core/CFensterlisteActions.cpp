// The action table, and reading the events and condition lists of a control
// from its section of a control file.

#include <algorithm>

#include "masks/core/CFensterliste.h"
#include "masks/core/DefinitionFields.h"
#include "masks/core/ParamDefLookup.h"
#include "platform/profile/Profile.h"
#include "platform/text/Text.h"

namespace masks {

namespace {
// The flags steer the checks in ReadPart: needsParameter demands a defined parameter, writes
// demands that it is of type 1, and compares demands the type of the control's own parameter.
struct ActionRow {
  const char* name;
  bool needsParameter, writes, compares;
};
// The order of the rows is part of the interface, because SetFunktionsHandler assigns handlers by
// position. The last row has an empty name, which ends the searches by name and lies beyond the
// kHandlerCount rows that can get a handler.
constexpr ActionRow kActions[CFensterliste::kActionCount] = {{"FensterNeu", false, false, false},
                                                             {"SpeicherComboWert", false, false, false},
                                                             {"SetzeWertMdatum", true, true, false},
                                                             {"LeerFunktion", false, false, false},
                                                             {"FensterOeffnen", false, false, false},
                                                             {"PruefGroesAlsMDatum", true, false, true},
                                                             {"PruefKleinAlsMDatum", true, false, true},
                                                             {"PruefUngleichMDatum", true, false, true},
                                                             {"SetzeBitMdatum", true, true, false},
                                                             {"RuecksetzenBitMdatum", true, true, false},
                                                             {"SendeWertMdatum", true, false, false},
                                                             {"HoleWertMdatum", true, false, false},
                                                             {"", false, false, false}};

// A cursor over one definition value, reading fields the way sscanf does.
class Fields {
 public:
  explicit Fields(std::string_view s) : s_(s) {}
  // Moves past blanks even when it only answers a question, so a following character() starts at
  // the next field.
  bool more() {
    skipBlanks();
    return pos_ < s_.size();
  }
  bool integer(long& v) { return platform::text::scanNextLong(s_, pos_, v); }
  bool character(char& c) {
    if (!more()) return false;
    c = s_[pos_++];
    return true;
  }
  // Gives an empty string at the end of the text; callers take that as a missing field.
  std::string word() {
    skipBlanks();
    const std::size_t start = pos_;
    while (pos_ < s_.size() && s_[pos_] != ' ' && s_[pos_] != '\t') ++pos_;
    return std::string(s_.substr(start, pos_ - start));
  }
  // A decimal number, or hexadecimal behind "0x"/"0X".
  bool number(double& v) {
    const std::string w = word();
    // "0x1F" gives 31. A bare "0x" is too short for this branch and goes to the decimal scan.
    if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
      std::uint32_t h = 0;
      if (!platform::text::scanHex32(w, h)) return false;
      v = h;
      return true;
    }
    return platform::text::scanDouble(w, v);
  }

 private:
  void skipBlanks() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
  }
  std::string_view s_;
  std::size_t pos_ = 0;
};

std::string key(const char* prefix, int e) { return prefix + std::to_string(e); }
// key("Bed", 2, 3) gives "Bed2_3".
std::string key(const char* prefix, int e, int a) { return key(prefix, e) + "_" + std::to_string(a); }

long readCount(const std::string& file, const std::string& section, const std::string& k) {
  const long n = platform::text::toLong(ReadDefinitionValue(file, section, k));
  // A negative count becomes 0, so the loops over it do nothing, and a very large one is held to
  // kMaxCount.
  return std::clamp<long>(n, 0, kMaxCount);
}
}  // namespace

void CFensterliste::InitFunktionen() {
  // Clears the handlers as well, so they have to be set again afterwards.
  for (int i = 0; i < kActionCount; ++i) {
    actions_[i] = FunktionsEintrag{kActions[i].name,     {}, kActions[i].needsParameter, kActions[i].writes,
                                   kActions[i].compares, 0};
  }
}

void CFensterliste::SetFunktionsHandler(std::span<const AktionsHandler> handlers) {
  // Surplus handlers are ignored; with fewer, the remaining rows keep what they had.
  const std::size_t n = std::min<std::size_t>(handlers.size(), kHandlerCount);
  for (std::size_t i = 0; i < n; ++i) actions_[i].handler = handlers[i];
}

// Looks up both parts even if the first fails. When both names are unknown the else-part's code is
// returned, and a part that is not found keeps its old handler.
int CFensterliste::BindAktion(AktionsEintrag& action) const {
  int result = MaskResult::kOk;
  auto bind = [this](AktionsTeil& part) {
    for (const FunktionsEintrag& f : actions_) {
      // Stops at the closing row, so a part with an empty name counts as unknown instead of
      // matching it.
      if (f.name.empty()) break;
      if (f.name == part.name) {
        part.handler = f.handler;
        return true;
      }
    }
    return false;
  };
  if (!bind(action.then)) result = MaskResult::kThenPart;
  if (!bind(action.otherwise)) result = MaskResult::kElsePart;
  return result;
}

int CFensterliste::ReadEvents(const std::string& file, const std::string& section, EventTable table,
                              ControlEintrag& control) {
  // The type of the control's own parameter is needed by every step, since comparing actions must
  // match it.
  int ownType = 0;
  GetParamTypeByNumber(control.param, control.panel, panelCount_, tables_, ownType);
  const long count = readCount(file, section, "AnEr");
  for (int e = 1; e <= count; ++e) {
    const auto code = FindName(table, ReadDefinitionValue(file, section, key("Ere", e)));
    if (!code) return MaskResult::kEventName;
    // Events and steps are added before their contents are read, so after an error the control
    // keeps the entries up to and including the failing one. The reference holds because nothing
    // else is added to the event list while the steps are read.
    EreignisEintrag& event = control.events.emplace_back();
    event.code = *code;
    const long steps = readCount(file, section, key("AnR", e));
    for (int a = 1; a <= steps; ++a) {
      const int err =
          ReadStep(file, section, e, a, static_cast<int>(steps), ownType, event.actions.emplace_back());
      if (err) return err;
    }
  }
  return MaskResult::kOk;
}

int CFensterliste::ReadStep(const std::string& file, const std::string& section, int e, int a, int steps,
                            int ownType, AktionsEintrag& action) {
  // For event 1, step 2 the count is in AnB1_2 and the terms are in Bed1_2_1, Bed1_2_2 and so on.
  // An error here returns before either part is read.
  const int err =
      ReadConditionList(file, section, key("AnB", e, a), key("Bed", e, a) + "_", action.conditions);
  if (err) return err;
  const std::string thenText = ReadDefinitionValue(file, section, key("ERe", e, a));
  const std::string elseText = ReadDefinitionValue(file, section, key("NRe", e, a));
  const int thenErr = ReadPart(thenText, steps, ownType, true, action.then);
  // The else-part is checked even after a then-part error, and its error wins.
  const int elseErr = ReadPart(elseText, steps, thenErr ? -1 : ownType, false, action.otherwise);
  return elseErr ? elseErr : thenErr;
}

// ownType -1: an error was met before, so the parameter is not checked.
int CFensterliste::ReadPart(const std::string& text, int steps, int ownType, bool thenPart,
                            AktionsTeil& part) {
  const int malformed = thenPart ? MaskResult::kThenPart : MaskResult::kElsePart;
  Fields f(text);
  long next = 0, param = 0, panel = 0;
  double value = 0;
  // The fields are next step, action name, parameter, panel and value. "2 SetzeWertMdatum 15 0
  // 0x10" gives next 2, parameter 15, panel 0 and value 16. All five must be present, even for an
  // action that needs no parameter.
  if (!f.integer(next)) return malformed;
  const std::string name = f.word();
  if (name.empty() || !f.integer(param) || !f.integer(panel) || !f.number(value)) return malformed;
  // Steps count from 1, so with three steps the accepted values run from -1 to 3.
  if (next < -1 || next > steps) return MaskResult::kNextStep;
  const FunktionsEintrag* found = nullptr;
  for (const FunktionsEintrag& fn : actions_) {
    if (fn.name.empty()) break;
    if (fn.name == name) found = &fn;
    if (found) break;
  }
  if (!found) return malformed;
  // Filled in before the parameter checks, so the part keeps its contents when one of them fails.
  part = AktionsTeil{found->handler,
                     name,
                     static_cast<std::int32_t>(next),
                     static_cast<std::int32_t>(param),
                     static_cast<std::int32_t>(panel),
                     value};
  // After a then-part error this return also keeps the else-part's parameter out of the value
  // maps.
  if (ownType < 0 || !found->needsParameter) return MaskResult::kOk;
  // This enters the parameter into the maps, if they exist, before its type is checked, so a type
  // error below leaves it entered.
  if (!AddUsedParameter(part.param, part.panel)) return MaskResult::kParameter;
  int type = 0;
  GetParamTypeByNumber(part.param, part.panel, panelCount_, tables_, type);
  if (found->writes && type != 1) return MaskResult::kActionType;
  if (found->compares && type != ownType) return MaskResult::kActionType;
  return MaskResult::kOk;
}

int CFensterliste::ReadConditionList(const std::string& file, const std::string& section,
                                     const std::string& countKey, const std::string& termPrefix,
                                     std::vector<BedingungsEintrag>& list) {
  const long count = readCount(file, section, countKey);
  // Conditions replace the old list, while ReadEvents appends to the control's events.
  list.clear();
  for (long i = 1; i <= count; ++i) {
    const std::string text = ReadDefinitionValue(file, section, termPrefix + std::to_string(i));
    const int err = ReadTerm(text, list.emplace_back());
    if (err) return err;
  }
  // The last term closes the list whatever link the file gives it, but ReadTerm has already
  // required that link to be a valid one.
  if (!list.empty()) list.back().link = ';';
  return MaskResult::kOk;
}

int CFensterliste::ReadTerm(const std::string& text, BedingungsEintrag& term) {
  Fields f(text);
  long param = 0, panel = 0;
  // Counts the fields read so far, and each step runs only if all the earlier ones succeeded. "12
  // 0 > 0x10 &" reaches 5, with the value 16 if parameter 12 of panel 0 is of type 1.
  int fields = 0;
  char op = 0, link = 0;
  int type = 0;
  if (f.integer(param)) ++fields;
  if (fields == 1 && f.integer(panel)) ++fields;
  if (fields == 2)
    GetParamTypeByNumber(static_cast<int>(param), static_cast<int>(panel), panelCount_, tables_, type);
  // Takes a single character, so the operator may touch the value, as in ">5". The link may not:
  // the value is read up to the next blank and would swallow it.
  if (fields == 2 && f.character(op)) ++fields;
  if (fields == 3 && f.more()) {
    double v = 0;
    if (type == 1 && !f.number(v)) return MaskResult::kTermValue;
    if (type == 1) term.value.SetDouble(v);
    // An unknown parameter, type 0, is read as text as well, which lets the field count be
    // completed before the type is judged.
    if (type != 1) {
      std::string word = f.word();
      std::replace(word.begin(), word.end(), '_', ' ');
      term.value.SetString(word);
    }
    ++fields;
  }
  if (fields == 4 && f.character(link)) ++fields;
  // Stored before the checks, so a term refused below still shows what was read. A bad number has
  // already returned above and leaves these fields untouched.
  term.param = static_cast<std::int32_t>(param);
  term.panel = static_cast<std::int32_t>(panel);
  term.op = op;
  term.link = link;
  // The order decides which code is reported when several things are wrong: missing fields come
  // first, then the unknown parameter, the operator and the link.
  if (fields < 5) return MaskResult::kTermFields;
  if (type == 0) return MaskResult::kTermParameter;
  // '&' is refused as an operator for type 2, while as a link it is open to all types.
  if ((op != '=' && op != '>' && op != '<' && op != '!' && op != '&') || (op == '&' && type == 2))
    return MaskResult::kTermOperator;
  if (link != '&' && link != '|' && link != ';') return MaskResult::kTermLink;
  // Comes last, so only a term that passed the other checks enters its parameter into the maps.
  if (!AddUsedParameter(term.param, term.panel)) return MaskResult::kTermParameter;
  return MaskResult::kOk;
}

}  // namespace masks
