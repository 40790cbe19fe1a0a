/*
 * Runs one of three commands given by name: compiling window definitions into binary files,
 * printing such a file as text, or building the parameter windows of a controller's axes. Each
 * command gets the whole argument list, writes results to out and reasons for a failure to err,
 * and returns 0 for success, 1 for failed work and 2 for wrong usage. The two building commands
 * first find the controller's axis list, whose order gives the panel numbers. Engine messages go
 * through one program-wide sink, which is exchanged while a command runs and put back afterwards.
 */
#include "masks/tool/MaskTool.h"

#include <filesystem>
#include <memory>

#include "masks/core/CFensterliste.h"
#include "masks/core/CRParamFensterGenerator.h"
#include "masks/core/CTextTabelle.h"
#include "masks/core/DefinitionFields.h"
#include "platform/fs/Fs.h"
#include "platform/profile/Profile.h"
#include "platform/profile/ReadBurst.h"
#include "platform/res/ResourceLibrary.h"
#include "platform/text/Text.h"
#include "project/model/Messages.h"
#include "records/CParamDefTabelle.h"

namespace masks::tool {

namespace {
constexpr const char* kUsage =
    "usage: masktool compile <folder> <definition file> <window file> [picture file]\n"
    "       masktool dump <window file>\n"
    "       masktool rpgen <controller folder>\n";

// Messages of the engine on standard error, with the English language texts.
// The language library is loaded at the first text asked for: a command that
// shows no message does without it.
class ConsoleSink : public project::model::MessageSink {
 public:
  // Sinks form a chain: each remembers the one before it and puts it back when destroyed. They
  // must therefore end in the reverse order of their creation, as local variables do. The stream
  // is held by reference and has to outlive the sink.
  explicit ConsoleSink(std::ostream& err) : err_(err) { previous_ = project::model::setMessageSink(this); }
  ~ConsoleSink() override { project::model::setMessageSink(previous_); }
  int show(const project::model::Message& m) override {
    err_ << "masktool: " << project::model::composeMessage(m) << "\n";
    // Nobody can be asked on a console, so any question of the engine is answered with OK.
    return project::model::kAnswerOk;
  }
  std::string text(int id) override {
    if (!libraryTried_) {
      // Set before the load, so a library that cannot be loaded is tried once and not again at
      // each text. The texts then appear by number, as "[text 27]".
      libraryTried_ = true;
      library_.load("e_mres.dll");
    }
    const auto s = library_.string(static_cast<std::uint32_t>(id));
    return s ? std::string(*s) : "[text " + std::to_string(id) + "]";
  }

 private:
  std::ostream& err_;
  platform::res::ResourceLibrary library_;
  bool libraryTried_ = false;
  project::model::MessageSink* previous_ = nullptr;
};

// Swallows messages during the trial reads of dump, where a failed attempt is expected. It lies
// over the console sink and gives way to it again when it goes out of scope.
class QuietSink : public project::model::MessageSink {
 public:
  QuietSink() { previous_ = project::model::setMessageSink(this); }
  ~QuietSink() override { project::model::setMessageSink(previous_); }
  int show(const project::model::Message&) override { return project::model::kAnswerOk; }
  std::string text(int) override { return {}; }

 private:
  project::model::MessageSink* previous_ = nullptr;
};

// The highest panel count tried by dump, which counts down from here.
constexpr int kMaxDumpPanels = 64;

// An empty folder becomes "/". Callers join folder and file name without a separator and rely on
// the slash.
std::string withSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// The folder argument as an absolute path ending in '/': "." and other
// relative paths are taken from the working folder, so that the folder's
// own name and its parent (which holds the project file or the controller
// type's file) are known.
std::string folderPath(const std::string& arg) {
  std::error_code ec;
  // The error code form does not throw. When the working folder cannot be found, the argument is
  // used as it was given.
  std::filesystem::path path = std::filesystem::absolute(arg.empty() ? "." : arg, ec);
  if (ec) path = arg;
  // Normalising matters because the parent and the last name are cut from the text alone:
  // "/p/a/../k4" has to become "/p/k4/" before its parent reads "/p/".
  return withSlash(path.lexically_normal().string());
}

// "/p/k4/" gives "/p/", and a bare "k4/" gives "./". The closing slashes are removed first, or the
// search for the last slash would find the folder itself.
std::string parentOf(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  const auto slash = f.rfind('/');
  return slash == std::string::npos ? "./" : f.substr(0, slash + 1);
}

std::string lastName(const std::string& folder) {
  std::string f = folder;
  while (f.size() > 1 && f.back() == '/') f.pop_back();
  return std::string(FileNamePart(f));
}

// The controller's section in the project file of the parent folder.
bool projectSection(const std::string& folder, std::string& file, std::string& section) {
  const std::string parent = parentOf(folder);
  for (const std::string& name : platform::fs::list(parent, "*._pr", true, false)) {
    const std::string path = parent + name;
    for (const std::string& s : platform::profile::sectionNames(path)) {
      // The first nine characters are compared, so that numbered sections such as "Steuerung1"
      // match as well.
      if (!platform::text::equalsNoCase(s.substr(0, 9), "Steuerung")) continue;
      if (!platform::text::equalsNoCase(platform::profile::getString(path, s, "Name Inhaltsverzeichnis", ""),
                                        lastName(folder)))
        continue;
      // The first section that names the folder wins. Both results are written here alone, so
      // after false they still hold what the caller put in.
      file = path;
      section = s;
      return true;
    }
  }
  return false;
}

// A key of the controller type's file, whose first keys stand before any section.
std::string typeKey(const std::string& file, const std::string& key) {
  std::string bytes;
  const auto found = platform::fs::findExisting(file);
  // A file that is missing or cannot be read gives an empty text, the same as a missing key.
  if (!found || platform::fs::readFile(*found, bytes) != 0) return {};
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // The last line may lack its newline: find then gives npos, and the smaller value, the file's
    // size, ends the line.
    const std::size_t end = std::min(bytes.find('\n', pos), bytes.size());
    const std::string_view line = platform::text::trim(std::string_view(bytes).substr(pos, end - pos));
    pos = end + 1;
    const auto eq = line.find('=');
    // Section headings are not looked at, so the first line with this key anywhere in the file
    // counts. Case and blanks around the key do not matter.
    if (eq != std::string_view::npos &&
        platform::text::equalsNoCase(platform::text::trim(line.substr(0, eq)), key))
      return std::string(platform::text::trim(line.substr(eq + 1)));
  }
  return {};
}

// The axis list: from the project file when the folder is a project's
// controller folder, else from the controller type's Steuerung.ini above a
// firmware version folder. Empty, with the reason on err, when it is neither.
std::vector<RParamAxisEntry> axisList(const std::string& folder, const char* kind, std::ostream& err) {
  std::vector<RParamAxisEntry> axes;
  if (!platform::fs::isDirectory(folder)) {
    err << "masktool: there is no folder " << folder << "\n";
    return axes;
  }
  std::string file, section;
  if (projectSection(folder, file, section)) {
    const long count = platform::text::toLong(platform::profile::getString(file, section, "Achsanzahl", "0"));
    // Entry 0 is the one named "x", so a count of 2 gives three entries, with the keys "MD Achse
    // x", "MD Achse 1" and "MD Achse 2". The limit of 64 bounds the loop when the file holds a
    // wild number.
    for (long i = 0; i <= std::min<long>(count, 64); ++i) {
      const std::string key = std::string(kind) + " Achse " + (i == 0 ? std::string("x") : std::to_string(i));
      const std::string value = platform::profile::getString(file, section, key, "");
      std::string_view rest;
      const std::string name = CFensterliste::ExtractWord(value, rest);
      // The first word is the file name and a 1 behind it makes the axis active. For "MD" that
      // number is ignored, because every panel's table is needed.
      axes.push_back({platform::text::toLong(rest) == 1 || std::string(kind) == "MD", name, ""});
    }
    return axes;
  }
  const std::string type = parentOf(folder) + "Steuerung.ini";
  if (!platform::fs::exists(type)) {
    err << "masktool: " << folder << " is neither a controller folder of a project (no project file in "
        << parentOf(folder) << " names it) nor a firmware version folder (no Steuerung.ini in "
        << parentOf(folder) << ")\n";
    return axes;
  }
  const std::string ext = std::string(kind) == "MD" ? "MDProg" : "NCProg";
  // Entry 0 is "x" followed by the type's X stem, as a new controller's axis table has it.
  const std::string xStem = typeKey(type, "AnzahlX" + ext);
  // Added even when the stem is empty, so that the entry's index remains the axis number.
  axes.push_back({true, xStem.empty() ? xStem : "x" + xStem, ""});
  const std::string per = typeKey(type, "AnzahlAchs" + ext);
  std::string_view suffix;
  // The value holds a count and a stem: "2 k4.md" gives the files "1k4.md" and "2k4.md".
  const long count = platform::text::toLong(CFensterliste::ExtractWord(per, suffix));
  const std::string stem(platform::text::trim(suffix));
  for (long i = 1; i <= std::min<long>(count, 64); ++i) axes.push_back({true, std::to_string(i) + stem, ""});
  return axes;
}

int loadTables(const std::string& folder, std::vector<CParamDefTabelle>& tables, std::ostream& err) {
  const auto axes = axisList(folder, "MD", err);
  // The reason is already on err, written by axisList.
  if (axes.empty()) return 1;
  tables.resize(axes.size());
  for (std::size_t i = 0; i < axes.size(); ++i) {
    // The file name comes from a settings file, so the path is built by confine. No path counts as
    // a failed load. Tables and axes share the index, which is the panel number.
    const auto path = platform::fs::confine(folder, axes[i].fileName);
    if (!path || tables[i].Load(*path) != 0) {
      err << "masktool: cannot load the definition table \"" << axes[i].fileName << "\" of panel " << i
          << "\n";
      return 1;
    }
  }
  return 0;
}

// A path beginning with "/" is used as it stands, other names are taken from the controller
// folder.
std::string inFolder(const std::string& folder, const std::string& file) {
  return !file.empty() && file.front() == '/' ? file : folder + file;
}

int compile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The command's own name counts as an argument, so three operands make 4 and the optional
  // picture file makes 5.
  if (args.size() < 4 || args.size() > 5) return err << kUsage, 2;
  const std::string folder = folderPath(args[1]);
  // The window, picture and cross-reference files reach the disk together,
  // with one sync of their folder, before the tool ends.
  const platform::fs::DeferredSync written;
  std::vector<CParamDefTabelle> tables;
  if (loadTables(folder, tables, err)) return 1;
  CTextTabelle texts;
  // German is the fallback. Its result is not looked at, so compiling goes on even when neither
  // file loads.
  if (texts.Load(folder + "e_fmdtxt.txm") != 0) texts.Load(folder + "d_fmdtxt.txm");
  // The list is given pointers to the tables and texts, which are declared before it and so
  // outlive it.
  CFensterliste list(static_cast<int>(tables.size()), folder, tables.data(), &texts);
  const int code = list.CompileDefinitions(folder, args[2]);
  // Comes before the check of the result, so the cross-reference is written after a failed compile
  // too.
  list.WriteCrossReference();
  if (code != 0) {
    err << "masktool: compile error " << code;
    if (!list.GetErrorFile().empty())
      err << " in " << list.GetErrorFile() << " [" << list.GetErrorSection() << "]";
    err << "\n";
    return 1;
  }
  const std::string windowFile = inFolder(folder, args[3]);
  const std::string pictureFile = args.size() == 5 ? inFolder(folder, args[4]) : "";
  if (list.WriteBinaryFiles(windowFile, pictureFile) != 0) {
    err << "masktool: cannot write " << windowFile << "\n";
    return 1;
  }
  out << list.windows().size() << " windows written to " << windowFile << "\n";
  return 0;
}

void dumpControl(const ControlEintrag& c, std::ostream& out) {
  static const char* const kKinds[] = {"KEIN_CONTROL", "COMBOBOX", "EDIT",    "STATIC",
                                       "BUTTON",       "BITMAP",   "HEXEDIT", "BINEDIT"};
  // The kind is an index into the names above, whose order must follow the values of ControlKind.
  // A kind outside the eight names prints as "unbekannt".
  const int kind = static_cast<int>(c.kind);
  out << "  " << (kind >= 0 && kind < 8 ? kKinds[kind] : "unbekannt") << " id " << c.id << " parameter "
      << c.param << "/" << c.panel << platform::text::format(" style %08X", c.style) << " at " << c.rect.left
      << "," << c.rect.top << "-" << c.rect.right << "," << c.rect.bottom;
  if (!c.definition.empty()) out << " \"" << c.definition << "\"";
  if (!c.combo.empty()) out << " entries " << c.combo.size();
  if (!c.visibility.empty()) out << " conditions " << c.visibility.size();
  if (!c.events.empty()) out << " events " << c.events.size();
  if (c.picture && c.picture->size() > 0)
    out << " picture " << c.picture->name() << " (" << c.picture->size() << " bytes)";
  out << "\n";
}

int dump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return err << kUsage, 2;
  const std::string& file = args[1];
  std::string picture = file;
  // The picture file's name follows from the window file's: "e_wind.bin" leads to "e_bmp.bin".
  if (picture.size() > 8 && picture.ends_with("wind.bin")) picture.replace(picture.size() - 8, 8, "bmp.bin");
  // An unchanged name means that no picture file could be derived. It is cleared so that the
  // window file is not read as pictures.
  if (picture == file) picture.clear();
  // The file does not carry its panel count: the largest count that reads it.
  std::unique_ptr<CFensterliste> list;
  for (int panels = kMaxDumpPanels; panels > 0 && !list; --panels) {
    // A new list for each count, so that nothing from a failed read is carried into the next try.
    // No definition tables or texts are given, since the dump shows what the file itself holds.
    auto probe = std::make_unique<CFensterliste>(panels, "", nullptr, nullptr);
    QuietSink quiet;
    if (probe->ReadBinaryFiles(file, picture, "") == 0) list = std::move(probe);
  }
  if (!list) {
    err << "masktool: cannot read " << file << "\n";
    return 1;
  }
  out << "mode " << list->GetListMode() << platform::text::format(", version %X", list->GetVersion()) << ", "
      << list->windows().size() << " windows\n";
  for (const auto& w : list->windows()) {
    out << "window " << w->number << " \"" << w->definition << "\" at " << w->rect.left << "," << w->rect.top
        << "-" << w->rect.right << "," << w->rect.bottom << platform::text::format(" colour %06X", w->colour)
        << ", " << w->controls.size() << " controls\n";
    for (const ControlEintrag& c : w->controls) dumpControl(c, out);
  }
  return 0;
}

int rpgen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) return err << kUsage, 2;
  RParamGeneratorInput input;
  input.folder = folderPath(args[1]);
  // The windows of all axes reach the disk together, with one sync of
  // their folder, before the tool ends.
  const platform::fs::DeferredSync written;
  // Must be filled before the generators below are made from the input.
  input.axes = axisList(input.folder, "NC-Prog.", err);
  if (input.axes.empty()) return 1;
  CRParamFensterGenerator g(input);
  if (const int t = g.ReadTemplate(kRParamTemplateFile, "Uebergeordnet")) {
    err << "masktool: template error " << t << " in " << input.folder << kRParamTemplateFile << "\n";
    return 1;
  }
  if (const int r = g.BuildSummaryWindow("f1_standard.bin", 1))
    return err << "masktool: top window error " << r << "\n", 1;
  out << "f1_standard.bin\n";
  // A second generator with the same axes but the full template: the first one built the top
  // window, this one builds the windows of the single axes.
  CRParamFensterGenerator axes(input);
  if (const int t = axes.ReadFullTemplate(kRParamTemplateFile, "Uebersicht", "Gruppe"))
    return err << "masktool: template error " << t << "\n", 1;
  for (int i = 0; i < axes.GetEntryCount(); ++i) {
    // The index runs over the generator's entries and the axis list in step, so a skipped axis
    // does not shift the ones after it.
    if (!input.axes[static_cast<std::size_t>(i)].active) continue;
    CParamDefTabelle table;
    const auto path = platform::fs::confine(input.folder, axes.RParamFileName(i));
    if (!path || table.Load(*path) != 0) {
      err << "masktool: cannot load " << axes.RParamFileName(i) << "\n";
      return 1;
    }
    if (const int r = axes.BuildAxisWindows(i, table))
      return err << "masktool: axis " << i << " error " << r << "\n", 1;
    if (axes.WriteAxisFile(i) != 0)
      return err << "masktool: cannot write " << axes.WindowFileName(i) << "\n", 1;
    // Printed after the file was written. When a later axis fails, the output still names the
    // files that were finished.
    out << axes.WindowFileName(i) << "\n";
  }
  return 0;
}
}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Created before anything else, so that messages of all commands reach err.
  ConsoleSink sink(err);
  // Each settings file is checked on disk once per command, not at every key.
  const platform::profile::ReadBurst burst;
  // The arguments start with the command; the program's own name is not among them.
  if (args.empty()) return err << kUsage, 2;
  if (args[0] == "compile") return compile(args, out, err);
  if (args[0] == "dump") return dump(args, out, err);
  if (args[0] == "rpgen") return rpgen(args, out, err);
  err << kUsage;
  return 2;
}

}  // namespace masks::tool
