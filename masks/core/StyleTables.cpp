/*
 * Translates the symbolic names of definition files into numbers, with one constant table per
 * control kind and purpose. A caller picks a table through an accessor and passes it to FindName
 * for a single name, or to ParseStyle for a list joined by '|', which looks up each part with
 * FindName. The tables are separate so that a name is accepted only for the kinds that list it.
 * Nothing here changes after start-up.
 */
#include "masks/core/StyleTables.h"

#include <array>

#include "masks/core/MaskConstants.h"

namespace masks {

namespace {
// Each kind's names followed by the common ones.
#define MASKS_COMMON_STYLES                                                              \
  {"WS_BORDER", 0x00800000}, {"WS_CAPTION", 0x00C00000}, {"WS_DISABLED", 0x08000000},    \
      {"WS_DLGFRAME", 0x00400000}, {"WS_GROUP", 0x00020000}, {"WS_TABSTOP", 0x00010000}, \
      {"WS_THICKFRAME", 0x00040000}, {                                                   \
    "WS_VISIBLE", 0x10000000                                                             \
  }

// Names with value 0, such as ES_LEFT, are accepted but add no bit. Among the common names,
// WS_CAPTION is itself a combination: 0x00800000 | 0x00400000 = 0x00C00000, that is WS_BORDER with
// WS_DLGFRAME.
constexpr NamedValue kEdit[] = {{"ES_AUTOHSCROLL", 0x80},  {"ES_LEFT", 0x0},         {"ES_LOWERCASE", 0x10},
                                {"ES_NOHIDESEL", 0x100},   {"ES_PASSWORD", 0x20},    {"ES_RIGHT", 0x2},
                                {"ES_UPPERCASE", 0x8},     {"ES_CENTER", 0x1},       {"ES_MULTILINE", 0x4},
                                {"ES_AUTOVSCROLL", 0x40},  {"ES_OEMCONVERT", 0x400}, {"ES_READONLY", 0x800},
                                {"ES_WANTRETURN", 0x1000}, MASKS_COMMON_STYLES};

// The values up to 0x12 are type numbers within the mask 0x1F, not independent bits. Joining two
// of them yields a third type: SS_CENTER | SS_RIGHT is 1 | 2 = 3, which is SS_ICON. The values
// from 0x80 up can be added to a type, except that the ellipsis styles form a field of their own:
// 0x4000 | 0x8000 = 0xC000.
constexpr NamedValue kStatic[] = {{"SS_BLACKFRAME", 0x7},
                                  {"SS_BLACKRECT", 0x4},
                                  {"SS_CENTER", 0x1},
                                  {"SS_GRAYFRAME", 0x8},
                                  {"SS_GRAYRECT", 0x5},
                                  {"SS_LEFT", 0x0},
                                  {"SS_RIGHT", 0x2},
                                  {"SS_SIMPLE", 0xB},
                                  {"SS_WHITEFRAME", 0x9},
                                  {"SS_WHITERECT", 0x6},
                                  {"SS_ICON", 0x3},
                                  {"SS_USERITEM", 0xA},
                                  {"SS_LEFTNOWORDWRAP", 0xC},
                                  {"SS_OWNERDRAW", 0xD},
                                  {"SS_BITMAP", 0xE},
                                  {"SS_ENHMETAFILE", 0xF},
                                  {"SS_ETCHEDHORZ", 0x10},
                                  {"SS_ETCHEDVERT", 0x11},
                                  {"SS_ETCHEDFRAME", 0x12},
                                  {"SS_TYPEMASK", 0x1F},
                                  {"SS_NOPREFIX", 0x80},
                                  {"SS_NOTIFY", 0x100},
                                  {"SS_CENTERIMAGE", 0x200},
                                  {"SS_RIGHTJUST", 0x400},
                                  {"SS_REALSIZEIMAGE", 0x800},
                                  {"SS_SUNKEN", 0x1000},
                                  {"SS_ENDELLIPSIS", 0x4000},
                                  {"SS_PATHELLIPSIS", 0x8000},
                                  {"SS_WORDELLIPSIS", 0xC000},
                                  {"SS_ELLIPSISMASK", 0xC000},
                                  MASKS_COMMON_STYLES};

// Does not take in the common styles, so a name such as WS_TABSTOP is unknown for a bitmap and
// makes ParseStyle fail.
constexpr NamedValue kBitmap[] = {{"SS_BITMAP", 0xE},
                                  {"SS_CENTERIMAGE", 0x200},
                                  {"SS_SUNKEN", 0x1000},
                                  {"WS_BORDER", 0x00800000},
                                  {"WS_VISIBLE", 0x10000000}};

// The values up to 0xB are button types, of which a control has one: BS_DEFPUSHBUTTON |
// BS_CHECKBOX would be 1 | 2 = 3, an automatic check box. The alignments do combine: BS_LEFT |
// BS_RIGHT equals BS_CENTER (0x300), and BS_TOP | BS_BOTTOM equals BS_VCENTER (0xC00). BS_LEFTTEXT
// and BS_RIGHTBUTTON are two names for 0x20.
constexpr NamedValue kButton[] = {
    {"BS_AUTOCHECKBOX", 0x3}, {"BS_AUTORADIOBUTTON", 0x9}, {"BS_CHECKBOX", 0x2},
    {"BS_GROUPBOX", 0x7},     {"BS_LEFTTEXT", 0x20},       {"BS_PUSHBUTTON", 0x0},
    {"BS_RADIOBUTTON", 0x4},  {"BS_DEFPUSHBUTTON", 0x1},   {"BS_3STATE", 0x5},
    {"BS_AUTO3STATE", 0x6},   {"BS_USERBUTTON", 0x8},      {"BS_OWNERDRAW", 0xB},
    {"BS_TEXT", 0x0},         {"BS_ICON", 0x40},           {"BS_BITMAP", 0x80},
    {"BS_LEFT", 0x100},       {"BS_RIGHT", 0x200},         {"BS_CENTER", 0x300},
    {"BS_TOP", 0x400},        {"BS_BOTTOM", 0x800},        {"BS_VCENTER", 0xC00},
    {"BS_PUSHLIKE", 0x1000},  {"BS_MULTILINE", 0x2000},    {"BS_NOTIFY", 0x4000},
    {"BS_FLAT", 0x8000},      {"BS_RIGHTBUTTON", 0x20},    MASKS_COMMON_STYLES};

// The three box types share the low two bits, so CBS_SIMPLE | CBS_DROPDOWN gives 3, the same as
// CBS_DROPDOWNLIST. The scroll bar styles are listed for this kind alone.
constexpr NamedValue kCombo[] = {{"CBS_DROPDOWN", 0x2},
                                 {"CBS_DROPDOWNLIST", 0x3},
                                 {"CBS_SIMPLE", 0x1},
                                 {"CBS_SORT", 0x100},
                                 {"CBS_OWNERDRAWFIXED", 0x10},
                                 {"CBS_OWNERDRAWVARIABLE", 0x20},
                                 {"CBS_AUTOHSCROLL", 0x40},
                                 {"CBS_OEMCONVERT", 0x80},
                                 {"CBS_HASSTRINGS", 0x200},
                                 {"CBS_NOINTEGRALHEIGHT", 0x400},
                                 {"CBS_DISABLENOSCROLL", 0x800},
                                 {"CBS_UPPERCASE", 0x2000},
                                 {"CBS_LOWERCASE", 0x4000},
                                 MASKS_COMMON_STYLES,
                                 {"WS_VSCROLL", 0x00200000},
                                 {"WS_HSCROLL", 0x00100000}};

// For the extended style word, whose bits overlap in value with the ordinary styles, so the two
// must not be mixed. The last two names are sums: 0x100 | 0x200 = 0x300, and 0x100 | 0x80 | 0x8 =
// 0x188.
constexpr NamedValue kExtended[] = {
    {"WS_EX_DLGMODALFRAME", 0x1},  {"WS_EX_NOPARENTNOTIFY", 0x4},     {"WS_EX_TOPMOST", 0x8},
    {"WS_EX_ACCEPTFILES", 0x10},   {"WS_EX_TRANSPARENT", 0x20},       {"WS_EX_MDICHILD", 0x40},
    {"WS_EX_TOOLWINDOW", 0x80},    {"WS_EX_WINDOWEDGE", 0x100},       {"WS_EX_CLIENTEDGE", 0x200},
    {"WS_EX_CONTEXTHELP", 0x400},  {"WS_EX_RIGHT", 0x1000},           {"WS_EX_LEFT", 0x0},
    {"WS_EX_RTLREADING", 0x2000},  {"WS_EX_LTRREADING", 0x0},         {"WS_EX_LEFTSCROLLBAR", 0x4000},
    {"WS_EX_RIGHTSCROLLBAR", 0x0}, {"WS_EX_CONTROLPARENT", 0x10000},  {"WS_EX_STATICEDGE", 0x20000},
    {"WS_EX_APPWINDOW", 0x40000},  {"WS_EX_OVERLAPPEDWINDOW", 0x300}, {"WS_EX_PALETTEWINDOW", 0x188}};
#undef MASKS_COMMON_STYLES

constexpr NamedValue kEditEvents[] = {{"EN_KILLFOCUS", Notify::EN_KILLFOCUS},
                                      {"EN_MDCHECK", Notify::EN_MDCHECK}};

// CBN_ERRSPACE is -1 in the SDK and appears here as the same 32 bits unsigned.
constexpr NamedValue kComboEvents[] = {
    {"CBN_SELCHANGE", 1}, {"CBN_ERRSPACE", 0xFFFFFFFF}, {"CBN_DBLCLK", 2},       {"CBN_SETFOCUS", 3},
    {"CBN_KILLFOCUS", 4}, {"CBN_EDITCHANGE", 5},        {"CBN_EDITUPDATE", 6},   {"CBN_DROPDOWN", 7},
    {"CBN_CLOSEUP", 8},   {"CBN_SELENDOK", 9},          {"CBN_SELENDCANCEL", 10}};

// Several codes have two names, such as BN_HILITE and BN_PUSHED for 2, so a number cannot be
// turned back into one definite name.
constexpr NamedValue kButtonEvents[] = {{"BN_CLICKED", 0},  {"BN_PAINT", 1},    {"BN_HILITE", 2},
                                        {"BN_UNHILITE", 3}, {"BN_DISABLE", 4},  {"BN_DOUBLECLICKED", 5},
                                        {"BN_PUSHED", 2},   {"BN_UNPUSHED", 3}, {"BN_DBLCLK", 5},
                                        {"BN_SETFOCUS", 6}, {"BN_KILLFOCUS", 7}};
}  // namespace

// The accessors return views of constant arrays with static storage, so the spans stay valid for
// the whole run and copy no entries.
StyleTable EditStyles() { return kEdit; }
StyleTable StaticStyles() { return kStatic; }
StyleTable BitmapStyles() { return kBitmap; }
StyleTable ButtonStyles() { return kButton; }
StyleTable ComboStyles() { return kCombo; }
StyleTable ExtendedStyles() { return kExtended; }
EventTable EditEvents() { return kEditEvents; }
EventTable ComboEvents() { return kComboEvents; }
EventTable ButtonEvents() { return kButtonEvents; }

// Compares exactly, including case, and the first match wins. The optional is needed because 0 is
// a legitimate value, so it could not also mean "not found".
std::optional<std::uint32_t> FindName(std::span<const NamedValue> table, std::string_view name) {
  for (const NamedValue& entry : table)
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// Adds to bits without clearing it, so the caller sets the start value. On an unknown name the
// bits of the names before it remain set. With EditStyles and bits 0, "ES_RIGHT|ES_READONLY" gives
// 0x2, then 0x2 | 0x800 = 0x802.
int ParseStyle(StyleTable table, std::string_view text, std::uint32_t& bits) {
  if (text.empty()) return MaskResult::kStyle;
  for (;;) {
    const auto bar = text.find('|');
    // Without a bar, find returns npos and substr takes the whole rest, so the last name needs no
    // special case.
    const auto value = FindName(table, text.substr(0, bar));
    if (!value) return MaskResult::kStyle;
    bits |= *value;
    if (bar == std::string_view::npos) return MaskResult::kOk;
    // After a trailing bar the text is empty here. The next round looks up the empty name, finds
    // nothing and fails, so "ES_LEFT|" is refused.
    text.remove_prefix(bar + 1);
  }
}

}  // namespace masks
