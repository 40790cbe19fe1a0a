/*
 * Creates parameter records from a short template text in which markers introduce the few fields
 * that vary. A template is first chosen by kind, then a new record is filled from the name, the
 * template and fixed start values. The limits and the value come last, because their number of
 * decimals is taken from the template.
 */
#include "nc/core/NcRParamTemplate.h"

#include <cctype>
#include <string_view>

#include "nc/core/NcSyntaxDefinition.h"
#include "platform/text/Text.h"

namespace nc {
namespace {

namespace text = platform::text;

constexpr std::string_view kKindMarker = "@T_";
constexpr std::string_view kTypeMarker = "@F_";
constexpr std::string_view kDecimalsMarker = "@K_";
constexpr const char* kNewControllerText = "................";
constexpr const char* kNewGroup = "00";
constexpr char kNewAccess = '0';
constexpr char kNewExtraMark = '0';
constexpr unsigned char kNewFormat = 'E';
constexpr char kCompilerMarkUnset = '0';

// What follows marker in the template, or an empty view when it is absent.
std::string_view behindMarker(std::string_view templateText, std::string_view marker) {
  const std::size_t at = templateText.find(marker);
  if (at == std::string_view::npos) return {};
  return templateText.substr(at + marker.size());
}

// Zero printed with as many decimals as the decimals character says. Only a
// digit selects a precision: the character comes from a file and never
// becomes part of a format text.
std::string zeroWithDecimals(char decimals) {
  if (!std::isdigit(static_cast<unsigned char>(decimals))) return "0";
  return text::format("%.*f", decimals - '0', 0.0);
}

void applyTemplate(ParamDefEintrag& record, std::string_view templateText) {
  const std::string_view kind = behindMarker(templateText, kKindMarker);
  // The field holds a character code, not the number itself: "@T_2" stores '2', and a missing
  // marker stores '0'.
  record.number = '0' + (kind.empty() ? 0 : static_cast<int>(text::toLong(kind)));
  const std::string_view type = behindMarker(templateText, kTypeMarker);
  // A type shorter than two characters is ignored, and the record keeps the type it was created
  // with.
  if (type.size() >= 2) text::copyBounded(record.type, sizeof record.type, type.substr(0, 2));
  const std::string_view decimals = behindMarker(templateText, kDecimalsMarker);
  record.decimals = decimals.empty() ? '0' : decimals.front();
}

}  // namespace

// Returns a reference into the definition, valid as long as its template list is not changed. The
// empty template is static so that this case can return a reference as well.
const std::string& RParamTemplateForKind(const NcSyntaxDefinition& definition, int kind) {
  static const std::string kNoTemplate;
  const auto& templates = definition.ncRParamDefault;
  if (templates.empty()) return kNoTemplate;
  if (kind < 0 || static_cast<std::size_t>(kind) >= templates.size()) return templates.front();
  return templates[static_cast<std::size_t>(kind)];
}

std::unique_ptr<ParamDefEintrag> ParamDefFromTemplate(const std::string& name,
                                                      const std::string& templateText) {
  auto record = NewParamDefEintrag();
  text::copyBounded(record->idText, sizeof record->idText, name);
  text::copyBounded(record->text, sizeof record->text, name);
  // Reads the copy in the record, so the text must be filled first; a name too long for that field
  // counts only as far as it was copied.
  record->paramNumber = ParamDefKeyFromId(0, record->text);
  applyTemplate(*record, templateText);
  text::copyBounded(record->controllerText, sizeof record->controllerText, kNewControllerText);
  text::copyBounded(record->group, sizeof record->group, kNewGroup);
  record->access = kNewAccess;
  record->extraMark = kNewExtraMark;
  record->format = kNewFormat;
  // Must follow applyTemplate, which sets the decimals character used here.
  const std::string zero = zeroWithDecimals(record->decimals);
  text::copyBounded(record->minText, sizeof record->minText, zero);
  text::copyBounded(record->maxText, sizeof record->maxText, zero);
  text::copyBounded(record->value, sizeof record->value, zero);
  record->transferMark = kCompilerMarkUnset;
  return record;
}

}  // namespace nc
