#pragma once
// What the definition-set operations and the machine-data conversion need of
// the program that carries them: texts of its language library and a message
// box. The window layer implements it; tests answer it.

#include <string>

#include "platform/text/Text.h"

namespace project::paramdef {

// Texts of the host's language library. Notes of the machine-data conversion:
inline constexpr int kNoteTypeMismatch = 16078;  // takes the parameter reference
inline constexpr int kNoteTextCut = 16079;       // takes reference, old text, cut text
inline constexpr int kNoteNotLoaded = 16119;     // followed by the path
inline constexpr int kNoteMissingInNew = 16120;
inline constexpr int kNoteBelowMinimum = 16121;
inline constexpr int kNoteOldValue = 16122;
inline constexpr int kNoteNewLimit = 16123;
inline constexpr int kNoteAboveMaximum = 16124;
inline constexpr int kNoteMissingInOld = 16125;
inline constexpr int kNoteNotWritten = 16126;  // followed by the path
inline constexpr int kNoteFileStart = 16131;   // followed by the new file's path
// Messages of the definition sets:
inline constexpr int kMsgDefinitionNotLoaded = 16160;     // takes the file name
inline constexpr int kMsgTextEntryWithoutNumber = 16161;  // takes the definition path
inline constexpr int kMsgPanelN = 16035;
inline constexpr int kMsgPanelZero = 16036;
inline constexpr int kMsgParameterUndefined = 16163;  // takes the parameter number

// Every text above with the kinds of the arguments it is filled with; a
// host's language library must hold them all.
inline constexpr platform::text::TextUse kHostTexts[] = {
    {kNoteTypeMismatch, "s"},
    {kNoteTextCut, "sss"},
    {kNoteNotLoaded, ""},
    {kNoteMissingInNew, ""},
    {kNoteBelowMinimum, ""},
    {kNoteOldValue, ""},
    {kNoteNewLimit, ""},
    {kNoteAboveMaximum, ""},
    {kNoteMissingInOld, ""},
    {kNoteNotWritten, ""},
    {kNoteFileStart, ""},
    {kMsgDefinitionNotLoaded, "s"},
    {kMsgTextEntryWithoutNumber, "s"},
    {kMsgPanelN, ""},
    {kMsgPanelZero, ""},
    {kMsgParameterUndefined, "d"},
};

}  // namespace project::paramdef

class ParamDefHost {
 public:
  virtual ~ParamDefHost() = default;
  // The text with this number in the user-interface language.
  virtual std::string LoadText(int id) const = 0;
  // A plain message box, or one with the stop icon.
  virtual void ShowMessage(const std::string& message, bool stopIcon) = 0;
};
