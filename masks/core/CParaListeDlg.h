#pragma once
// The routines of the parameter list dialog that other windows call on a
// temporary object: the diagnosis catalogue (diagnosis definition file), the
// user texts of "dg.txt" with their use counts, resolving and refreshing a
// list's descriptions, and running the list dialog (ParaListeModel) on a
// list. A routine that needs the catalogue or the texts loads them into the
// object. Read failures show 8202 with the path, write failures 8201.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "masks/core/DiagRecords.h"

namespace platform::profile {
class ProfileDocument;
}

namespace masks::diag {

class ParaListeModel;

// Where the lists of the current controller live.
struct DiagContext {
  std::string definitionPath;    // diagnosis definition file; empty: none
  std::string controllerFolder;  // project folder + controller folder: "dg.txt"
  std::string languagePrefix = "d_";
  std::uint8_t controller = 0;  // index of the current controller in the project
  std::string controllerName;
};

namespace EditListResult {
inline constexpr int kConfirmed = 1;
inline constexpr int kCancelled = 2;  // also: catalogue or texts unreadable
}  // namespace EditListResult

namespace ResolveResult {
inline constexpr int kOk = 0;
inline constexpr int kNoText = 4;
inline constexpr int kUnreadable = 9;
}  // namespace ResolveResult

namespace FillResult {
inline constexpr int kOk = 0;
inline constexpr int kUnknownEntry = 10;
inline constexpr int kUnreadable = 11;
}  // namespace FillResult

class CParaListeDlg {
 public:
  // Runs the dialog on the model; returns EditListResult::kConfirmed (OK) or kCancelled.
  using DialogRunner = std::function<int(ParaListeModel&)>;

  explicit CParaListeDlg(DiagContext context);

  int EditList(ParamListe& list, const std::string& folder, const std::string& file, int k,
               const std::string& listName, const DialogRunner& runDialog);
  int ResolveList(ParamListe& list, const std::string& folder, const std::string& file, int k);
  int FillDescriptions(const ParamListe& oldList, ParamListe& newList, const std::string& folder,
                       const std::string& file, int k);
  // 0; 1 catalogue section unreadable; 4 an entry is not in the catalogue.
  int ApplyCatalogueNames(ParamListe& list, const std::string& listName);
  // 0; 2 texts unreadable; 4 an entry has no text.
  int ApplyUserTexts(ParamListe& list);
  // The attribute byte of the reference's [PARA] entry; -1 when none.
  int GetParamAttribute(const AufzeichnungsKanalDef& ref);
  // The [DAW] list of the definition file: 0, or 1 (list emptied, 8202).
  int ReadDawList(ParamListe& list);

  // --- catalogue and texts (the list dialog works on them) -----------------
  // 0 (also when the definition file does not exist: empty catalogue); 1 with 8202.
  int LoadCatalogue(const std::string& listName);
  // Only the entries of a section, no name check and no message: 0 or 1.
  int ReadCatalogueEntries(const std::string& section);
  // 0 (missing "dg.txt": no texts); 2 with 8202.
  int ReadTexts();
  // 0; 1 with 8201.
  int WriteTexts();
  void AddTextUse(const AufzeichnungsKanalDef& key, const std::string& text,
                  const std::optional<std::string>& unit);
  void UpdateText(const AufzeichnungsKanalDef& key, const std::string& text,
                  const std::optional<std::string>& unit);
  void ReleaseText(const AufzeichnungsKanalDef& key);
  DgTextEintrag* FindText(const AufzeichnungsKanalDef& key);

  const std::vector<BusObjektDef>& Catalogue() const { return x_catalogue; }
  const CatalogueLabels& Labels() const { return x_labels; }
  const std::vector<DgTextEintrag>& Texts() const { return x_texts; }
  const DiagContext& Context() const { return x_context; }
  std::string TextsPath() const;
  void FreeCatalogue();

 private:
  bool ReadCatalogueLabels(const platform::profile::ProfileDocument& doc, const std::string& section);
  int ReadCatalogueEntriesFrom(const platform::profile::ProfileDocument& doc, const std::string& section);
  int ReadTextsFrom(const platform::profile::ProfileDocument& doc, bool& rewrite);
  bool DescribeFromCatalogue(const AufzeichnungsKanalDef& ref, ParaBeschreibung& d) const;

  DiagContext x_context;
  std::vector<BusObjektDef> x_catalogue;
  CatalogueLabels x_labels;
  std::vector<DgTextEintrag> x_texts;
};

}  // namespace masks::diag
