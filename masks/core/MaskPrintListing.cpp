/*
 * Turns a document's windows into fixed-width text lines and slices them into pages.
 * BuildPrintListing walks windows and controls, drops controls whose visibility conditions fail,
 * and lets controlLine compose the others with ComposeListingField. Page breaks are worked into
 * the line list itself, so ListingPageCount and ListingPage have to use the same kLinesPerPage.
 * Page header, footer date and clipboard text are built apart from this.
 */
#include "masks/core/MaskPrintListing.h"

#include <algorithm>

#include "masks/core/CMDDoc.h"
#include "masks/core/MDocConstants.h"
#include "masks/core/MaskEvents.h"
#include "platform/text/Text.h"
#include "project/model/ProjKonfig.h"

namespace masks {

namespace {

constexpr std::size_t kFieldChars = 53;
constexpr std::size_t kTitleChars = 45;
constexpr std::size_t kListingValueChars = 20;
constexpr std::size_t kUnitChars = 12;
constexpr std::uint32_t kPrintedCheckBox = 0x2;  // style bit of a button listed as a check box

std::string cut(const std::string& s, std::size_t n) { return s.substr(0, std::min(n, s.size())); }

// Never shortens, so a text that must keep its column goes through cut first.
std::string padRight(std::string s, std::size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

// The first entry equal to the current value gives the text. Without a readable value or a match
// the text is empty, and the control's line is still printed.
std::string comboText(const CMDDoc& doc, const ControlEintrag& c) {
  CVariant current;
  if (doc.GetValue(c.param, c.panel, current) != 0) return {};
  for (const ComboEintrag& e : c.combo)
    if (e.value == current) return cut(e.text, kListingValueChars);
  return {};
}

// The line of one visible control; false when it gives none.
bool controlLine(const CMDDoc& doc, const ControlEintrag& c, const ValueLookup& values, std::string& line) {
  if (c.kind == ControlKind::Button && (c.style & kPrintedCheckBox)) {
    if (c.check.empty()) return false;
    const bool holds = EvaluateConditions(c.check, values);
    line = padRight(ComposeListingField("Checkbox " + c.text, holds ? "1" : "0"), kFieldChars) + " " +
           std::string(kUnitChars, ' ');
    return true;
  }
  std::string description, value, unit;
  if (!doc.FindParamDef(c.param, c.panel) ||
      doc.GetParamTexts(c.param, c.panel, description, value, unit) != 0)
    return false;
  value = c.kind == ControlKind::ComboBox ? comboText(doc, c) : cut(value, kListingValueChars);
  // Columns: field 1 to 53, a blank, unit 55 to 66, then the parameter and panel numbers.
  line = padRight(ComposeListingField(description, value), kFieldChars) + " " +
         padRight(cut(unit, kUnitChars), kUnitChars) + platform::text::format(" (%3d,%d)", c.param, c.panel);
  return true;
}

}  // namespace

// A value of 3 characters leaves 53 - 3 - 1 = 49 for left. From 52 characters on the room is 0,
// and the value follows a single blank uncut.
std::string ComposeListingField(const std::string& left, const std::string& value) {
  const std::size_t room = value.size() + 1 < kFieldChars ? kFieldChars - value.size() - 1 : 0;
  return padRight(cut(left, room), room) + " " + value;
}

std::vector<std::string> BuildPrintListing(CMDDoc& doc) {
  std::vector<std::string> lines;
  const CFensterliste* list = doc.GetFensterliste();
  if (!list) return lines;
  const ValueLookup values = [&doc](int n, int p, CVariant& v) { return doc.GetValue(n, p, v) == 0; };
  for (const auto& window : list->windows()) {
    int written = 0;
    for (const ControlEintrag& c : window->controls) {
      std::string line;
      if (!c.visibility.empty() && !EvaluateConditions(c.visibility, values)) continue;
      if (!controlLine(doc, c, values, line)) continue;
      // The title waits for the first line, so a window without printable controls adds nothing to
      // the listing.
      if (written++ == 0) {
        // If the title would fall on a page's last line, a blank fills that line and the title
        // opens the next page.
        if (lines.size() % kLinesPerPage == kLinesPerPage - 1) lines.emplace_back(" ");
        lines.push_back("########## " + cut(window->title, kTitleChars) + " ##########");
      }
      lines.push_back(std::move(line));
    }
    // At a page boundary the separating blank is left out, as it would become the next page's
    // first line.
    if (written > 0 && lines.size() % kLinesPerPage != 0) lines.emplace_back(" ");
  }
  return lines;
}

int ListingPageCount(std::size_t lineCount) {
  return std::max(1, static_cast<int>((lineCount + kLinesPerPage - 1) / kLinesPerPage));
}

std::vector<std::string> ListingPage(const std::vector<std::string>& lines, int page) {
  // Tested before the cast, because page 0 would turn page - 1 into a huge unsigned number.
  if (page < 1) return {};
  const std::size_t first = static_cast<std::size_t>(page - 1) * kLinesPerPage;
  if (first >= lines.size()) return {};
  const std::size_t last = std::min(lines.size(), first + kLinesPerPage);
  return {lines.begin() + static_cast<long>(first), lines.begin() + static_cast<long>(last)};
}

std::string ListingHeader(const CMDDoc& doc) {
  const project::model::CProjKonfig* project = doc.Project();
  if (!project || !project->HasCurrentController()) return doc.GetTitle();
  return doc.GetTitle() + " " + project->GetProjectName() + ":  " + project->GetSteuerungstyp() + "    " +
         project->GetName();
}

std::string ListingDate(const std::tm& t) {
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // tm_mon counts from 0 and tm_year from 1900, so a tm_year of 100 prints as 2000. The clamps
  // keep the weekday and month indexes inside their tables.
  return platform::text::format(" %s %s %2d %02d:%02d:%02d %d", kDays[std::clamp(t.tm_wday, 0, 6)],
                                kMonths[std::clamp(t.tm_mon, 0, 11)], t.tm_mday, t.tm_hour, t.tm_min,
                                t.tm_sec, t.tm_year + 1900);
}

std::string ListingCopyText(const std::vector<std::string>* lines) {
  std::string text;
  if (!lines) return text;
  for (const std::string& line : *lines) text += line + "\r\n";
  return text;
}

}  // namespace masks
