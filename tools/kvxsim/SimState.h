#pragma once
// What the simulated controller holds and what it has been told.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tools::kvxsim {

// Curve numbers a controller takes: 1 to this.
inline constexpr int kSimCurveTables = 10;

// One curve table as the controller keeps it (values x 10^exponent).
struct SimCurve {
  std::uint16_t countField = 0;  // point count, bit 15 the EEPROM flag
  std::uint8_t xTyp = 0, xExp = 3, yTyp = 0, yExp = 3;
  std::string xScale = std::string(5, '\0'), yScale = std::string(5, '\0');
  std::vector<std::pair<std::int32_t, std::int32_t>> points;
};

// A recording: the channel descriptions of block 0 and the samples.
struct SimRecordingChannel {
  std::string entry = std::string(7, '\0');  // number, type, address
  char valueKind = 'l';
  char scaleKind = '0';
  std::uint32_t scale = 0;
  std::uint32_t offset = 0;
  std::vector<std::uint32_t> samples;
};
struct SimRecording {
  std::vector<SimRecordingChannel> channels;
  // Raw as block 0 carries it: x 0.1 ms, or x -0.01 ms when negative.
  std::int32_t timeBase = -40;
  std::int32_t divider = 1;
  std::string trigger;  // empty: none; else the 17 trigger bytes
  std::uint32_t samplesPerBlock = 50;
  int reportedChannels = -1;  // >= 0: block 0 names this many channels
};

// An NC program slot ("0", "1" or "X").
struct SimNcProgram {
  std::string code;     // the armoured code text
  std::string archive;  // archive bytes, empty for none
  std::string date = "20240102030405";
  char archiveDigit = '0';
  char sourceDigit = '0';
};

// One R-parameter or machine-data value as the controller keeps it.
struct SimValue {
  std::string text;
  bool isString = false;
};

// One R-parameter or machine-data definition as it travels.
struct SimDefinition {
  std::string wire;  // the entry as sent and fetched
  bool isString = false;
};

struct SimState {
  std::uint8_t station = 1;

  // A controller refuses what it cannot take (NAK 0012): bad armour, counts
  // beyond the payload, unknown parameter numbers, recording set-ups of 0 or
  // more than 4 channels, malformed curves and synchronous-run blocks, NC
  // blocks out of order, unknown baud and mode digits. Lenient takes them,
  // for tests that feed hand-made payloads.
  bool lenient = false;
  // Polls left unanswered while the controller restarts after "!!".
  int quietPolls = 0;

  // "SX": the character after the echo, then the status bytes as nibble pairs.
  char statusMarker = '0';
  std::vector<std::uint8_t> statusBytes = std::vector<std::uint8_t>(12, 0);

  // "PK": the identification items behind the echoed "PK".
  std::string identification = "@tKVX40-2@v0300@i0301@p20240101@NAXIS1@A1@n0@z011";

  // "BZ": '1' with the line numbers, anything else for "no line".
  bool ncLineAvailable = true;
  std::vector<std::uint16_t> ncLines = {0};
  // "BZ" by program slot once any slot has a line: the slot the request's
  // mask names answers its executing line, moving one line on per request
  // until `to`; a slot without one answers "no line".
  struct NcRun {
    std::uint16_t line = 0;
    std::uint16_t to = 0;
  };
  std::map<int, NcRun> ncRuns;

  // "MK": answers by command; commands not listed are echoed.
  std::map<std::string, std::string> monitorAnswers;

  // "sb": the last rate digit and mode received.
  char baudDigit = 0;
  char baudMode = 0;
  int baudChanges = 0;

  int resets = 0;                      // "!!" received
  std::vector<std::string> telegrams;  // every telegram text taken, in order
  int polls = 0;                       // polls addressed to this station

  // Parameters by (number, address) and flag words by (number, word index).
  std::map<std::pair<std::uint16_t, std::uint32_t>, double> parameters;
  std::map<std::pair<std::uint16_t, std::uint32_t>, std::uint32_t> flagWords;
  bool outputsOn = false;
  std::string registeredParameters;  // the entries of a registered list
  std::string registeredFlags;
  bool holdsRegistration = true;  // false: "VL" answers with a count of 0
  // Every read of values moves them on (parameters up by a step, flag words
  // rotated by one bit), so that a run by hand shows live values.
  bool ramp = false;

  // Curve tables by number (from 1).
  std::map<int, SimCurve> curves;

  // The recording: set-up received, status digit, samples. A set-up makes
  // the status '1' (waiting for the trigger); it moves on to '2' (running)
  // and '3' (finished) every `recordingPollsPerStep` status polls (0: only
  // when told, advanceRecording). Values per channel of a set-up:
  // `recordingValues`. The recording is read only when finished.
  std::string recordingSetup;
  char recordingStatus = '0';
  SimRecording recording;
  int recordingValues = 120;
  int recordingPollsPerStep = 0;
  int recordingPolls = 0;  // status polls since the last step

  // Named blocks: the bus table image (empty: none) and the synchronous-run block.
  std::string busTable;
  std::string syncRun;

  // NC program slots by type character, and the transfer in progress.
  std::map<char, SimNcProgram> ncPrograms;
  SimNcProgram ncIncoming;
  std::size_t ncIncomingProgramBlocks = 0;  // program characters of the transfer
  std::size_t ncIncomingArchiveBytes = 0;
  long ncNextBlock = -1;         // the block number the transfer expects next; -1: no header taken
  bool ncFailNextBlock = false;  // the next NC data block is refused, as a line fault would

  // R-parameter and machine-data definitions by kind and number; their values
  // by kind ('R', 'M'), set (0 to 2) and number.
  std::map<char, std::map<int, SimDefinition>> definitions;
  // The definitions each set was given (kind, set, number), answered to a
  // definitions fetch of that set; a set without any answers `definitions`.
  std::map<char, std::map<int, std::map<int, SimDefinition>>> setDefinitions;
  std::map<char, std::map<int, std::map<int, SimValue>>> values;
  bool olderFirmware = false;  // reads every definition in the number layout
  // The file each set's R-parameter definitions came from (seeded or sent);
  // a value telegram naming another file is refused. Sets without one take any.
  std::map<int, std::string> rFileNames;

  // Initialisation.
  bool initActive = false;
  int initStarts = 0;
  std::string faultDialog;
  std::string identificationSent;
  bool acceptAnyTelegram = false;  // process-mask blocks are plain texts
};

}  // namespace tools::kvxsim
