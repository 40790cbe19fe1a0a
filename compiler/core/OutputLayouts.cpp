/*
 * Turns the compiler's results into the texts the user gets: error lists for the client, the error
 * file, the cross reference, the source buffer and the debug file. The client lists are vectors of
 * separate pieces to be sent in order, while the files are built as one string. Both kinds of
 * error output filter entries by list level and put a header before each run of entries of one
 * module. The functions keep no state between calls, and the lines they build end in CR LF.
 */
#include "compiler/core/OutputLayouts.h"

#include "compiler/core/CCodeGenerator.h"
#include "compiler/core/CSourceText.h"
#include "compiler/core/Messages.h"
#include "platform/text/Text.h"
#include "compiler/core/MessageNumbers.h"

namespace compiler::layout {
namespace {

using platform::text::format;

// The same number as msg::kDefinitionLine.
constexpr int kLineWord = 104;
constexpr int kNoLineWord = 107;
constexpr int kNoEntries = 108;
constexpr int kFinalStageHeading = 109;
constexpr std::size_t kClientIndent = 16;
constexpr std::size_t kFileIndent = 18;

// A higher list level shows more: an entry of level 2 appears at list level 2 or 3 but not at 1.
bool shown(const ErrorListEntry& e, int listLevel) { return e.level <= listLevel; }

// Module numbers are indexes from 0. The negative test comes before the cast, which would turn -1
// into a huge value.
bool isModule(int module, const std::vector<ModuleEntry>& modules) {
  return module >= 0 && static_cast<std::size_t>(module) < modules.size();
}

std::string moduleName(int module, const std::vector<ModuleEntry>& modules) {
  return isModule(module, modules) ? modules[static_cast<std::size_t>(module)].name : std::string();
}

void appendEntryEvents(std::vector<std::string>& out, const ErrorListEntry& e, const Messages& messages) {
  out.push_back(e.line ? format("%s%4u", messages.text(kLineWord).c_str(), static_cast<unsigned>(e.line))
                       : messages.text(kNoLineWord));
  out.push_back(" :" + e.msg + "\r\n");
  if (!e.lineText.empty()) out.push_back(std::string(kClientIndent, ' ') + e.lineText + "\r\n");
}

std::string fileModuleHeader(int module, const std::vector<ModuleEntry>& modules, const Messages& messages) {
  // An entry outside the modules still gets the empty lines, which set it apart from the module
  // before it.
  if (!isModule(module, modules)) return "\r\n\r\n";
  return "\r\n\r\n " + messages.text(msg::kModuleWord) + "  " + moduleName(module, modules) + "\r\n\r\n";
}

}  // namespace

std::vector<std::string> clientList(const std::vector<ErrorListEntry>& entries, int listLevel,
                                    const Messages& messages) {
  std::vector<std::string> out;
  for (const ErrorListEntry& e : entries)
    if (shown(e, listLevel)) appendEntryEvents(out, e, messages);
  return out;
}

std::vector<std::string> finalClientList(const std::vector<ErrorListEntry>& entries, int listLevel,
                                         const std::vector<ModuleEntry>& modules, const Messages& messages) {
  std::vector<std::string> out;
  // Needed beside the module number, because 0 is a real module: without the flag, entries of
  // module 0 at the start would get no header.
  bool first = true;
  int module = 0;
  for (const ErrorListEntry& e : entries) {
    // Hidden entries are passed over before the module is compared, so a module with nothing to
    // show gets no header, and a list with nothing to show stays empty, without the heading.
    if (!shown(e, listLevel)) continue;
    if (first) out.push_back("\r\n\r\n" + messages.text(kFinalStageHeading) + "\r\n");
    // Compares only with the entry shown before. The entries are not sorted here, so for modules
    // 0, 1, 0 the header of module 0 appears twice.
    if (first || e.module != module) {
      out.push_back(isModule(e.module, modules) ? "\r\n" + messages.text(msg::kModuleWord) + "  " +
                                                      moduleName(e.module, modules) + "\r\n"
                                                : std::string("\r\n"));
    }
    first = false;
    module = e.module;
    appendEntryEvents(out, e, messages);
  }
  return out;
}

std::string errorFile(const std::vector<ErrorListEntry>& entries, int listLevel,
                      const std::vector<ModuleEntry>& modules, int currentModule, const Messages& messages) {
  std::string out;
  bool any = false;
  int module = 0;
  for (const ErrorListEntry& e : entries) {
    if (!shown(e, listLevel)) continue;
    if (!any || e.module != module) out += fileModuleHeader(e.module, modules, messages);
    any = true;
    module = e.module;
    out += e.line ? format(" %s%4u", messages.text(kLineWord).c_str(), static_cast<unsigned>(e.line))
                  : format(" %s", messages.text(kNoLineWord).c_str());
    out += " :" + e.msg + "\r\n";
    if (!e.lineText.empty()) out += std::string(kFileIndent, ' ') + e.lineText + "\r\n";
  }
  // Unlike the client lists, the file is never empty: with nothing to show it names the current
  // module, if there is one, and says so with text 108.
  if (!any) {
    out += isModule(currentModule, modules) ? fileModuleHeader(currentModule, modules, messages) : "\r\n";
    out += format(" %s\r\n", messages.text(kNoEntries).c_str());
  }
  return out;
}

std::string crossReference(const std::vector<std::string>& rParams, const std::vector<std::string>& variables,
                           const std::vector<std::string>& labels) {
  std::string out = "Crossreferenzen\r\n\r\n";
  // The heading and the closing empty line are written for an empty list too, so all three
  // sections are present in each output.
  const auto section = [&out](const char* heading, const std::vector<std::string>& lines) {
    out += heading;
    out += "\r\n";
    for (const std::string& line : lines) out += line + "\r\n";
    out += "\r\n";
  };
  section("R-Parameter:", rParams);
  section("Variablen:", variables);
  section("Label:", labels);
  return out;
}

std::string bufferFile(const CSourceText& source) {
  std::string out;
  for (std::size_t k = 0; k < source.count(); ++k) {
    out += source.line(k);
    out += "\r\n";
  }
  return out;
}

std::string debugFile(const std::vector<ModuleEntry>& modules, const std::vector<DebugRecord>& records) {
  std::string out;
  for (std::size_t i = 0; i < modules.size(); ++i)
    out += format("%d=%s,%u,%u\r\n", static_cast<int>(i), modules[i].name.c_str(), modules[i].firstLine,
                  modules[i].lineCount);
  // The empty line separates the modules from the records and is written even if either part is
  // empty.
  out += "\r\n";
  // The casts fit each value to its conversion, as printf-style formatting takes the types on
  // trust.
  for (const DebugRecord& r : records)
    out += format("%u,%u,%ld\r\n", static_cast<unsigned>(r.module), r.value, static_cast<long>(r.position));
  return out;
}

}  // namespace compiler::layout
