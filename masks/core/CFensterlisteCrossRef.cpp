// The cross-reference files: per panel, which window and control use each
// parameter of the panel's value map.

#include "masks/core/CFensterliste.h"
#include "platform/fs/Fs.h"
#include "platform/text/Text.h"

namespace masks {

namespace {
const char* kindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::None:
      return "KEIN_CONTROL";
    case ControlKind::ComboBox:
      return "COMBOBOX";
    case ControlKind::Edit:
      return "EDIT";
    case ControlKind::Static:
      return "STATIC";
    case ControlKind::Button:
      return "BUTTON";
    case ControlKind::Bitmap:
      return "BITMAP";
    case ControlKind::HexEdit:
      return "HEXEDIT";
    case ControlKind::BinEdit:
      return "BINEDIT";
  }
  return "unbekannt";
}
}  // namespace

// The parameter numbers drive the outer loop and all windows are searched again for each one, so
// the lines come out sorted by number, not by window. A parameter used by two controls gives two
// lines, and one that no control uses gives none.
std::string CFensterliste::CrossReferenceText(const CFensterliste& list, int panel) {
  using platform::text::format;
  std::string out =
      format("%-3s %-3s %-9s %-15s %-30s \r\n", "Nr", "ID", "Contr.typ", "Dateiname", "Parametername");
  out += "\r\n";
  const ValueMaps* maps = list.GetValueMaps();
  // Without value maps, or for a panel outside them, the heading and the blank line are still
  // returned. The negative test has to stand before the cast, which would turn -1 into a huge
  // index.
  if (!maps || panel < 0 || static_cast<std::size_t>(panel) >= maps->size()) return out;
  for (std::uint16_t number : (*maps)[static_cast<std::size_t>(panel)]) {  // ascending
    for (const auto& w : list.windows()) {
      for (const ControlEintrag& c : w->controls) {
        if (c.param != number || c.panel != panel) continue;
        out += format("%-3d %-3d %-9s %-15s %-30s\r\n", number, w->number, kindName(c.kind),
                      w->controlFile.c_str(), w->title.c_str());
      }
    }
  }
  return out;
}

// Without value maps there is nothing to list, and that counts as success. A failed panel does not
// stop the others; the failure is remembered and returned at the end.
int CFensterliste::WriteCrossReference() const {
  if (!maps_) return MaskResult::kOk;
  int result = MaskResult::kOk;
  for (int p = 0; p < panelCount_; ++p) {
    // The panel index goes into the name as it is, so three panels give Achse0, Achse1 and Achse2.
    // No separator is added, so folder_ has to end in one.
    const std::string path = folder_ + platform::text::format("CrossRefListe_Achse%d.txt", p);
    if (platform::fs::writeAtomic(path, CrossReferenceText(*this, p)) != 0 && !result)
      result = MaskResult::kWriteFailed;
  }
  return result;
}

}  // namespace masks
