/*
 * Holds the windows of a mask family and answers questions about them by window number, with fixed
 * defaults when the number is unknown. It also resolves definition texts against the text and
 * parameter tables, and checks values against a parameter's type and limits. Parameters met on the
 * way can be entered into per-panel maps, which exist only once EnsureMaps has created them.
 */
#include "masks/core/CFensterliste.h"

#include <algorithm>

#include "masks/core/CTextTabelle.h"
#include "masks/core/ParamDefLookup.h"
#include "platform/text/Text.h"
#include "records/CParamDefTabelle.h"

namespace masks {

namespace {
constexpr std::string_view kTextReference = "TI_";

std::string blanksForUnderscores(std::string s) {
  std::replace(s.begin(), s.end(), '_', ' ');
  return s;
}

// "%d %d %s": two integers and a word.
bool readParamPiece(std::string_view piece, long& number, long& panel, std::string& word) {
  std::size_t pos = 0;
  if (!platform::text::scanNextLong(piece, pos, number)) return false;
  if (!platform::text::scanNextLong(piece, pos, panel)) return false;
  while (pos < piece.size() && std::isspace(static_cast<unsigned char>(piece[pos]))) ++pos;
  const std::size_t start = pos;
  while (pos < piece.size() && !std::isspace(static_cast<unsigned char>(piece[pos]))) ++pos;
  word.assign(piece.substr(start, pos - start));
  return !word.empty();
}
}  // namespace

CFensterliste::CFensterliste() { InitFunktionen(); }

CFensterliste::CFensterliste(int panelCount, std::string folder, const CParamDefTabelle* tables,
                             const CTextTabelle* texts, std::span<const AktionsHandler> handlers)
    : panelCount_(std::max(panelCount, 0)), folder_(std::move(folder)), tables_(tables), texts_(texts) {
  // Must come before the handlers are set, because it resets every row of the action table.
  InitFunktionen();
  SetFunktionsHandler(handlers);
}

CFensterliste::~CFensterliste() = default;

// Tables, texts and action handlers stay, so the list can be filled again.
void CFensterliste::RemoveAll() {
  windows_.clear();
  maps_.reset();
}

FensterEintrag& CFensterliste::AddWindow() {
  // Each window has its own allocation, so the returned reference stays valid while more windows
  // are added.
  windows_.push_back(std::make_unique<FensterEintrag>());
  return *windows_.back();
}

void CFensterliste::EnsureMaps() {
  // One set per panel. The constructor raises a negative panel count to 0, which keeps this cast
  // from producing a huge size.
  if (!maps_) maps_.emplace(static_cast<std::size_t>(panelCount_));
}

int CFensterliste::AddUsedParameter(int number, int panel) {
  if (!FindParamDef(number, panel, panelCount_, tables_)) return 0;
  // Without maps the parameter is only checked, and the answer is still 1. The panel must be
  // within the map count when it is used as an index here.
  if (maps_) (*maps_)[static_cast<std::size_t>(panel)].insert(static_cast<std::uint16_t>(number));
  return 1;
}

void CFensterliste::AddAllParameters(int panel, const CParamDefTabelle& table) {
  if (panel < 0 || panel >= panelCount_) return;
  EnsureMaps();
  for (std::uint16_t key : table.GetKeyList()) (*maps_)[static_cast<std::size_t>(panel)].insert(key);
}

std::string CFensterliste::ResolveText(std::string_view text, bool withParams, bool enterUsed) {
  // Most texts are one plain piece: nothing to split, look up or replace.
  if (text.find_first_of("@_") == std::string_view::npos &&
      (!withParams || text.find(' ') == std::string_view::npos))
    return std::string(text);
  std::string result;
  // Takes the pieces between '@' signs one by one and joins their results without a separator, so
  // "a@@b" gives "ab". A piece that resolves to nothing is kept as it stands.
  while (!text.empty()) {
    const auto at = text.find('@');
    const std::string_view piece = text.substr(0, at);
    text = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    if (piece.empty()) continue;
    if (piece.substr(0, kTextReference.size()) == kTextReference && texts_) {
      const std::string found = texts_->LookupReference(piece);
      if (!found.empty()) {
        result += found;
        continue;
      }
    }
    // With parameters allowed, the piece "12 0 E" is replaced by the unit of parameter 12 in panel
    // 0, and "12 0 T" by its name. The tests run from left to right, so the tables are consulted
    // only for a piece that has this form.
    long number = 0, panel = 0;
    std::string word, name, unit;
    if (!withParams || !readParamPiece(piece, number, panel, word) || (word != "T" && word != "E") ||
        GetParamDefTexts(static_cast<int>(number), static_cast<int>(panel), panelCount_, tables_, name,
                         unit) != 0) {
      result += piece;
      continue;
    }
    if (enterUsed) AddUsedParameter(static_cast<int>(number), static_cast<int>(panel));
    result += word == "T" ? name : unit;
  }
  // Runs over the joined result, so underscores in looked-up texts become blanks too.
  return blanksForUnderscores(std::move(result));
}

// From " a_b c" it returns "a b" and leaves " c" in rest. When only blanks remain, rest keeps
// them, so the empty word marks the end, not an empty rest.
std::string CFensterliste::ExtractWord(std::string_view text, std::string_view& rest) {
  std::size_t start = 0;
  while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
  if (start == text.size()) {
    rest = text;
    return {};
  }
  std::size_t end = start;
  while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
  rest = text.substr(end);
  return blanksForUnderscores(std::string(text.substr(start, end - start)));
}

// Looks at the first event only: if that has no actions the answer is null, even when later events
// have some. The pointer goes stale when those lists grow.
AktionsEintrag* CFensterliste::GetFirstAktion(ControlEintrag& control) {
  if (control.events.empty() || control.events.front().actions.empty()) return nullptr;
  return &control.events.front().actions.front();
}

FensterEintrag* CFensterliste::FindWindow(int number) {
  for (auto& w : windows_)
    if (w->number == number) return w.get();
  return nullptr;
}

const FensterEintrag* CFensterliste::FindWindow(int number) const {
  return const_cast<CFensterliste*>(this)->FindWindow(number);
}

std::vector<ControlEintrag>* CFensterliste::GetFensterWert(int number) {
  FensterEintrag* w = FindWindow(number);
  return w ? &w->controls : nullptr;
}

MaskRect CFensterliste::GetFensterRect(int number) const {
  const FensterEintrag* w = FindWindow(number);
  return w ? w->rect : MaskRect{kDefaultPosition, kDefaultPosition, 0, 0};
}

const std::string* CFensterliste::GetFensterName(int number) const {
  const FensterEintrag* w = FindWindow(number);
  return w ? &w->title : nullptr;
}

std::uint32_t CFensterliste::GetFensterFarbe(int number) const {
  const FensterEintrag* w = FindWindow(number);
  return w ? w->colour : kWhite;
}

std::uint32_t CFensterliste::GetHilfeId(int number) const {
  const FensterEintrag* w = FindWindow(number);
  return w ? w->helpId : 0;
}

int CFensterliste::CheckValue(int number, int panel, const CVariant& value) const {
  const ParamDefEintrag* def = FindParamDef(number, panel, panelCount_, tables_);
  if (!def) return MaskResult::kNoDefinition;
  const int type = GetParamDefType(*def);
  // The numbering of the variant's types has to match that of the parameter types for this
  // comparison to work.
  if (static_cast<int>(value.GetType()) != type) return MaskResult::kTypeMismatch;
  if (type != 1) return MaskResult::kOk;
  const double v = value.GetDouble();
  // Only type 1 has limits to check, and both limits are themselves allowed values.
  if (v < platform::text::toDouble(def->minText) || v > platform::text::toDouble(def->maxText))
    return MaskResult::kOutOfRange;
  return MaskResult::kOk;
}

}  // namespace masks
