#pragma once
// One parameter definition: a machine-data or R-parameter record of a
// definition file. The fields, their widths and meanings are those the
// interface libraries exchange with the controller; the value of a string
// parameter lives in the record's own text buffer, which travels with every
// copy of the record (copies never share a buffer).

#include <cstdint>
#include <memory>
#include <string>

#include "records/CTextPuffer.h"

struct ParamDefEintrag {
  char idText[11] = {};             // identifier, at most 10 characters
  std::int32_t number = 0;          // one-character code held as a number
  char text[81] = {};               // description, at most 80 characters
  char shortText[23] = {};          // short text from the language file, at most 9
  std::int32_t paramNumber = 0;     // parameter number; its low 16 bits are the table key
  char controllerText[17] = {};     // at most 16 characters, sent with the definitions
  char group[3] = {};               // two decimal digits
  char access = '\0';               // '2': cannot be changed in a mask
  char type[3] = {'F', 'L', '\0'};  // "FL" number or "ST" string
  // "FL": a format character (one hexadecimal digit); "ST": the maximum text
  // length, 1 to 255.
  unsigned char format = 0;
  char decimals = '\0';  // digit character '0' to '9'
  char minText[17] = {};
  char maxText[17] = {};
  char value[17] = {};       // "FL": the value as text
  CTextPuffer stringValue;   // "ST": the value; empty until loaded
  std::int32_t changed = 0;  // 1 after a change by a mask or a fetch
  char transferMark = '\0';  // '2': left out of the exchange with the controller
  char extraMark = '\0';     // sent with the definitions
  std::int32_t reserved = 0;

  bool IsString() const { return type[0] == 'S' && type[1] == 'T' && type[2] == '\0'; }
  bool IsNumber() const { return type[0] == 'F' && type[1] == 'L' && type[2] == '\0'; }
};

// A new record: all fields zero, type "FL".
std::unique_ptr<ParamDefEintrag> NewParamDefEintrag();
// Frees a record together with its text buffer.
void FreeParamDefEintrag(ParamDefEintrag* record);
// The value as text: the buffer's text for "ST", `value` otherwise, empty for none.
std::string GetParamDefValueText(const ParamDefEintrag* record);
// The table key: the parameter number, or with an identifier the number
// formed by its first run of digits (0 without digits).
std::int32_t ParamDefKeyFromId(std::int32_t paramNumber, const char* idText);
