#pragma once
// The windows of one mask family with their controls, the per-panel value
// maps of the parameters the masks use, the action table that events name,
// and the definition tables and texts that definitions resolve against.
// Filled by compiling definition files, by reading binary window files or by
// the R-parameter generator. No Qt.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "masks/core/MaskRecords.h"
#include "masks/core/StyleTables.h"

class CParamDefTabelle;

namespace masks {

class ArchiveReader;
class ArchiveWriter;
class CTextTabelle;

// One map per panel: the parameter numbers that the family's masks use.
using ValueMaps = std::vector<std::set<std::uint16_t>>;

class CFensterliste {
 public:
  static constexpr int kActionCount = 13;
  static constexpr int kHandlerCount = 12;

  CFensterliste();
  // folder: the controller folder, ending in '/'. tables: panelCount tables
  // (not owned, may be null); texts: not owned, may be null.
  CFensterliste(int panelCount, std::string folder, const CParamDefTabelle* tables, const CTextTabelle* texts,
                std::span<const AktionsHandler> handlers = {});
  ~CFensterliste();
  CFensterliste(const CFensterliste&) = delete;
  CFensterliste& operator=(const CFensterliste&) = delete;

  // The model (CFensterliste.cpp).
  void RemoveAll();
  std::vector<std::unique_ptr<FensterEintrag>>& windows() { return windows_; }
  const std::vector<std::unique_ptr<FensterEintrag>>& windows() const { return windows_; }
  FensterEintrag& AddWindow();
  int GetPanelCount() const { return panelCount_; }
  const std::string& GetFolder() const { return folder_; }
  void SetListMode(int mode) { mode_ = mode; }
  int GetListMode() const { return mode_; }
  std::uint32_t GetVersion() const { return version_; }
  void SetParamDefTabellen(const CParamDefTabelle* tables) { tables_ = tables; }
  const CParamDefTabelle* GetParamDefTabellen() const { return tables_; }
  void SetTextTabelle(const CTextTabelle* texts) { texts_ = texts; }
  const CTextTabelle* GetTextTabelle() const { return texts_; }
  ValueMaps* GetValueMaps() { return maps_ ? &*maps_ : nullptr; }
  const ValueMaps* GetValueMaps() const { return maps_ ? &*maps_ : nullptr; }
  const std::string& GetErrorFile() const { return errorFile_; }
  const std::string& GetErrorSection() const { return errorSection_; }

  // 0 when the parameter has no definition in that panel; else non-zero,
  // entering it into the panel's map when the maps exist.
  int AddUsedParameter(int number, int panel);
  void AddAllParameters(int panel, const CParamDefTabelle& table);
  std::string ResolveText(std::string_view text, bool withParams, bool enterUsed);
  static std::string ExtractWord(std::string_view text, std::string_view& rest);
  static void CopyControlEintrag(ControlEintrag& target, const ControlEintrag& source) { target = source; }
  static AktionsEintrag* GetFirstAktion(ControlEintrag& control);

  // By window number; the first window with it answers.
  std::vector<ControlEintrag>* GetFensterWert(int number);
  MaskRect GetFensterRect(int number) const;
  const std::string* GetFensterName(int number) const;
  std::uint32_t GetFensterFarbe(int number) const;
  std::uint32_t GetHilfeId(int number) const;
  FensterEintrag* FindWindow(int number);
  const FensterEintrag* FindWindow(int number) const;
  // 0, 101 no definition, 39 type differs, 100 outside the limits.
  int CheckValue(int number, int panel, const CVariant& value) const;

  // The action table (CFensterlisteActions.cpp).
  void InitFunktionen();
  void SetFunktionsHandler(std::span<const AktionsHandler> handlers);
  const std::array<FunktionsEintrag, kActionCount>& GetFunktionen() const { return actions_; }
  // 0, 12 unknown then-name, 14 unknown else-name; copies the handlers.
  int BindAktion(AktionsEintrag& action) const;
  int ReadEvents(const std::string& file, const std::string& section, EventTable table,
                 ControlEintrag& control);
  int ReadConditionList(const std::string& file, const std::string& section, const std::string& countKey,
                        const std::string& termPrefix, std::vector<BedingungsEintrag>& list);

  // The compiler (CFensterlisteCompile.cpp, CFensterlisteControls.cpp).
  int CompileDefinitions(const std::string& folder, const std::string& name);
  int ReadWindowDefinition(const std::string& section, int running, FensterEintrag& window,
                           const std::string& file);
  int ReadControlFile(const std::string& path, std::vector<ControlEintrag>& list);
  int ReadControlDefinition(const std::string& section, int& idCounter, ControlEintrag& control,
                            const std::string& file);
  int ReadStaticControl(const std::string& file, const std::string& section, ControlEintrag& control);
  int ReadBitmapControl(const std::string& file, const std::string& section, ControlEintrag& control);
  int ReadEditControl(const std::string& file, const std::string& section, ControlEintrag& control);
  int ReadComboControl(const std::string& file, const std::string& section, ControlEintrag& control);
  int ReadButtonControl(const std::string& file, const std::string& section, ControlEintrag& control);
  // Writes "CrossRefListe_Achse<p>.txt" per panel; 0 or the first write error.
  int WriteCrossReference() const;
  static std::string CrossReferenceText(const CFensterliste& list, int panel);

  // Binary window and picture files (CFensterlisteBinary.cpp).
  // 0, or -5 when a file could not be written (the old file stays whole).
  int WriteBinaryFiles(const std::string& windowFile, const std::string& pictureFile) const;
  // 0, or 26: window file missing, not fitting the list, malformed.
  int ReadBinaryFiles(const std::string& windowFile, const std::string& pictureFile,
                      const std::string& secondPictureFile);
  // The window file's bytes and the pictures of its BITMAP controls in order.
  std::string WindowFileBytes(std::vector<const CImageBuf*>* pictures) const;
  // Reads a window file's bytes (path only names it in messages); the BITMAP
  // controls' empty pictures are appended to pictures.
  int ReadWindowBytes(std::string_view bytes, const std::string& path, std::vector<CImageBuf*>& pictures);
  // 0, 37 missing, 31 malformed, 29 + the first picture status.
  static int ReadPictureFile(const std::string& path, const std::vector<CImageBuf*>& pictures);
  static std::string PictureFileBytes(const std::vector<const CImageBuf*>& pictures);

 private:
  int ReadCommonKeys(const std::string& file, const std::string& section, ControlEintrag& control);
  int ReadStyle(const std::string& file, const std::string& section, StyleTable table,
                ControlEintrag& control, bool& emptyStyle);
  int ReadStep(const std::string& file, const std::string& section, int e, int a, int steps, int ownType,
               AktionsEintrag& action);
  int ReadPart(const std::string& text, int steps, int ownType, bool thenPart, AktionsTeil& part);
  int ReadTerm(const std::string& text, BedingungsEintrag& term);
  int ReadComboEntry(const std::string& file, const std::string& section, int i, int type,
                     ControlEintrag& control);
  void LoadPicture(ControlEintrag& control);
  void WriteWindow(ArchiveWriter& out, const FensterEintrag& window,
                   std::vector<const CImageBuf*>* pictures) const;
  void ReadWindow(ArchiveReader& in, FensterEintrag& window, std::vector<CImageBuf*>& pictures);
  void ReadControl(ArchiveReader& in, FensterEintrag& window, ControlEintrag& control,
                   std::vector<CImageBuf*>& pictures);
  void ReadMaps(ArchiveReader& in, const std::string& path);
  std::string ComboText(const std::string& definition) const;
  void EnsureMaps();

  std::vector<std::unique_ptr<FensterEintrag>> windows_;
  std::string errorFile_;
  std::string errorSection_;
  int panelCount_ = 0;
  int mode_ = ListMode::kAllPanels;
  std::uint32_t version_ = kFormatVersion;
  std::optional<ValueMaps> maps_;
  std::string folder_;
  std::array<FunktionsEintrag, kActionCount> actions_;
  const CParamDefTabelle* tables_ = nullptr;
  const CTextTabelle* texts_ = nullptr;
};

}  // namespace masks
