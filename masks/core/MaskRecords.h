#pragma once
// The records of the mask window model: a window, its controls, their combo
// entries, condition terms, events and the steps of an event. Each record
// owns what it holds; copying a control copies everything, its picture too.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "masks/core/CImageBuf.h"
#include "masks/core/CVariant.h"
#include "masks/core/MaskConstants.h"

class CMDvw;  // the mask view that shows a control; defined by the mask windows

namespace masks {

struct ControlEintrag;

struct MaskRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  friend bool operator==(const MaskRect&, const MaskRect&) = default;
};

// A handler of the action table: called with the view that shows the
// control, the control, the step part's parameter, panel and value. Only
// value checks look at the result (non-zero rejects).
using AktionsHandler =
    std::function<int(CMDvw* view, ControlEintrag& control, int param, int panel, double value)>;

struct FunktionsEintrag {
  std::string name;  // at most 31 characters; empty ends the table
  AktionsHandler handler;
  bool needsParameter = false;
  bool writes = false;
  bool compares = false;
  std::uint32_t spare = 0;
};

struct ComboEintrag {
  std::string text;        // shown
  std::string definition;  // as written
  CVariant value;
};

struct BedingungsEintrag {
  std::int32_t param = 0;
  std::int32_t panel = 0;
  CVariant value;
  char op = '=';    // '=', '!', '>', '<', '&'
  char link = ';';  // '&', '|', ';'
};

// One part (then or else) of a step.
struct AktionsTeil {
  AktionsHandler handler;
  std::string name;
  std::int32_t next = 0;  // -1 ends the event, 0 the following step, n step n
  std::int32_t param = 0;
  std::int32_t panel = 0;
  double value = 0.0;
};

struct AktionsEintrag {
  AktionsTeil then;
  AktionsTeil otherwise;
  std::vector<BedingungsEintrag> conditions;
  std::uint32_t spare = 0;
};

struct EreignisEintrag {
  std::uint32_t code = 0;
  std::vector<AktionsEintrag> actions;
};

struct ControlEintrag {
  ControlEintrag() = default;
  ControlEintrag(const ControlEintrag& other);
  ControlEintrag& operator=(const ControlEintrag& other);
  ControlEintrag(ControlEintrag&&) noexcept = default;
  ControlEintrag& operator=(ControlEintrag&&) noexcept = default;

  std::int32_t param = -1;
  std::int32_t panel = -1;
  ControlKind kind = ControlKind::None;
  std::int32_t id = kNoControlId;
  std::uint32_t helpId = 0;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  MaskRect rect;
  void* created = nullptr;  // the real control the view made; not stored
  std::vector<ComboEintrag> combo;
  std::string text;        // display text
  std::string definition;  // "Text" as written
  std::vector<BedingungsEintrag> visibility;
  std::vector<EreignisEintrag> events;
  std::vector<BedingungsEintrag> check;
  std::uint32_t colour = 0;            // memory only
  std::unique_ptr<CImageBuf> picture;  // BITMAP only
};

struct FensterEintrag {
  std::string title;       // resolved from the definition name
  std::string definition;  // "Name" as written
  MaskRect rect;
  std::int32_t number = 0;
  std::uint32_t spare = 0;
  std::vector<ControlEintrag> controls;
  std::uint32_t helpId = 0;
  std::uint32_t colour = 0;
  std::uint8_t state = 0;   // run-time flags of the mask windows; not stored
  std::string controlFile;  // file-name part of DatP; compiling only
};

}  // namespace masks
