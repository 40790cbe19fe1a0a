#pragma once
// The recording set-up that is sent to the controller and the result block
// that a read-out fills share one record.

#include <cstdint>
#include <string>
#include <vector>

#include "records/AufzeichnungsKanalDef.h"

// Description of a list entry; defined by the parameter list routines.
struct ParaBeschreibung;

// One recorded channel of a result.
struct AufzeichnungsKanal {
  std::vector<double> values;        // values per channel, filled by the read-out
  std::vector<double> secondValues;  // same size
  std::string text;
  double factor = 1.0;
  double maximum = 0.0;
  double minimum = 0.0;
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

struct AufzeichnungsVorgabe {
  std::vector<AufzeichnungsKanal> channels;  // result only; empty in the set-up
  std::vector<AufzeichnungsKanalDef> channelRefs;
  std::vector<ParaBeschreibung*>* channelDescs = nullptr;  // owned by the recording document
  std::int32_t channelCount = 0;                           // 0..10; at most 4 travel
  std::int32_t valuesPerChannel = 0;
  std::int32_t divider = 1;
  double timeBase = -1.0;    // ms between samples; -1 unknown
  double postTrigger = 0.0;  // percent
  double triggerLevel = 0.0;
  std::int32_t levelTrigger = 0;                   // 1: the trigger channel has a level
  std::int32_t triggerMode = 0;                    // 0, 1 without level; 2, 3 with
  std::int32_t triggerChannelCount = 0;            // 0 no trigger, 1
  std::vector<AufzeichnungsKanalDef> triggerRefs;  // the first is the trigger channel
  std::vector<ParaBeschreibung*>* triggerDescs = nullptr;
};

using AufzeichnungsErgebnis = AufzeichnungsVorgabe;

// The controller's recording status digit; -1 while unknown.
using AufzeichnungsStatus = std::int32_t;
inline constexpr AufzeichnungsStatus kAufzeichnungsStatusUnbekannt = -1;
