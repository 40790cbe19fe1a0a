#pragma once
// Builds the R-parameter windows of a controller from its axis list, its
// R-parameter definition tables and the layout template "rpwin_muster.ini"
// of the controller folder, and writes them as binary window files: a top
// window listing the axis entries, and per entry an overview window with a
// button per parameter group and a window per group with one row per
// R-parameter. Made for one use: construct, read the template, build and
// write, destroy. No Qt; the firmware conversion program uses it too.

#include <array>
#include <string>
#include <vector>

#include "masks/core/CFensterliste.h"

class CParamDefTabelle;

namespace masks {

struct RParamAxisEntry {
  bool active = false;
  std::string fileName;     // the axis list's file name, e.g. "1k4.ncp"
  std::string displayName;  // "General", "Axis 1", ...
};

struct RParamGeneratorInput {
  std::string folder;                 // controller folder, ending in '/'
  std::vector<RParamAxisEntry> axes;  // axis count + 1 entries, entry 0 the controller-wide one
  int clientWidth = 0;                // the main frame's client size; 0: no clamp
  int clientHeight = 0;
};

struct RParamWindowLayout {
  MaskRect groe, rand;
  std::array<long, 3> button{}, text{};
  std::array<long, 2> row{}, columns{};
};

struct RParamListLayout {
  MaskRect groe, rand;
  std::array<long, 3> number{}, name{}, edit{};
  std::array<long, 2> row{};
  std::array<long, 3> columns{};
};

inline constexpr const char* kRParamTemplateFile = "rpwin_muster.ini";

int ReadWindowLayout(const std::string& file, const std::string& section, RParamWindowLayout& layout);
int ReadListLayout(const std::string& file, const std::string& section, RParamListLayout& layout);
// "%d,%d,%d" under section/key; 0 or 27.
int ReadColourKey(const std::string& file, const std::string& section, const std::string& key,
                  std::uint32_t& colour);
inline int RParamWindowNumber(int entry) { return 10 * (entry + 1); }
// 0, or 12 when the control has no first step of a first event or that step's
// then-action has another name; sets the step's then-parameter, panel and value.
int SetFirstActionArgs(ControlEintrag& control, const std::string& action, int param, int panel,
                       double value);

class CRParamFensterGenerator {
 public:
  explicit CRParamFensterGenerator(RParamGeneratorInput input);

  // Top layout from [section], then [Fenster], [STATIC], [BUTTON].
  int ReadTemplate(const std::string& file, const std::string& section);
  // Overview layout, list layout, [Farb] colours, [Fenster], [STATIC], [EDIT], [BUTTON].
  int ReadFullTemplate(const std::string& file, const std::string& windowSection,
                       const std::string& listSection);
  int ReadGroupTemplate(const std::string& file, const std::string& windowSection,
                        const std::string& listSection) {
    return ReadFullTemplate(file, windowSection, listSection);
  }
  // The top window (mode 2: also the comparison window), written to folder + file.
  int BuildSummaryWindow(const std::string& file, int mode);
  // 0, -1 (entry out of range or template failed) or a row's error.
  int BuildAxisWindows(int entry, const CParamDefTabelle& table);
  // 0, 1 entry out of range, -5 the file could not be written (old file whole).
  int WriteAxisFile(int entry);
  bool FillAxisTexts(std::vector<std::string>& texts) const;

  int GetEntryCount() const { return static_cast<int>(input_.axes.size()); }
  std::string WindowFileName(int entry) const;
  std::string RParamFileName(int entry) const;
  CFensterliste& GetList() { return list_; }
  int GetTemplateResult() const { return templateResult_; }

 private:
  int ReadTemplates(const std::string& path, bool withEdit);
  int WindowHeight(const MaskRect& rand, const std::array<long, 2>& row, int rows) const;
  MaskRect Place(const MaskRect& groe, int height) const;
  static MaskRect Cell(long left, long top, const std::array<long, 3>& size);
  int AddButtonRow(FensterEintrag& window, int row, int id, int opens, const RParamWindowLayout& layout);
  void AddStatic(FensterEintrag& window, const std::string& text, const MaskRect& rect);
  int BuildGroupWindow(int entry, const CParamDefTabelle& table, std::uint16_t group,
                       const std::vector<std::uint16_t>& members);

  RParamGeneratorInput input_;
  RParamWindowLayout top_, overview_;
  RParamListLayout list_layout_;
  FensterEintrag window_template_;
  ControlEintrag static_template_, edit_template_, button_template_;
  std::vector<std::uint32_t> colours_;
  CFensterliste list_;
  int templateResult_ = 0;
};

}  // namespace masks
