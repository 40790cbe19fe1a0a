#pragma once
// A CANopen node as the valve controllers on CAN are: an SDO server on
// 0x600 + node (answers on 0x580 + node) with a small object dictionary, and
// the NMT reset after which it stays silent for its restart time and then
// announces itself with the boot-up frame on 0x700 + node. Frames go in and
// out through the caller; time is the caller's clock, so that tests run it
// deterministically.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tools::kvxsim {

struct SimCanFrame {
  std::uint32_t id = 0;
  std::uint8_t length = 0;
  std::uint8_t data[8] = {};
};

// One object of the dictionary: a number of 1, 2 or 4 bytes (with its
// range) or a text.
struct SimCanObject {
  std::string bytes;  // the value, least significant byte first, or the text
  bool text = false;
  bool writable = false;
  bool isSigned = false;
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
};

// Faults for the next answer they concern.
enum class SimCanFault {
  None,
  Abort,                  // the next upload or download is aborted with the fault's code
  OtherObject,            // the next answer names the next object index
  ShortLength,            // the next answer's data length is one below its content
  WrongToggle,            // the next segment carries the wrong toggle
  ExpeditedNotSegmented,  // the next text upload answers expedited with its first 4 bytes
  Silence,                // no answer to the next request, which changes nothing
  DroppedAnswer,          // the next request is served, its answer frame lost on the bus
};

class SimCanNode {
 public:
  static constexpr std::uint32_t kRestartMs = 500;

  explicit SimCanNode(std::uint8_t node);

  // The sample node: identification, presence text and the sample
  // controller's parameters.
  static SimCanNode Sample(std::uint8_t node);

  std::uint8_t node() const { return x_node; }
  std::map<std::pair<std::uint16_t, std::uint8_t>, SimCanObject>& objects() { return x_objects; }

  // What the node answers to a frame on the bus at `nowMs`.
  std::vector<SimCanFrame> Receive(const SimCanFrame& frame, std::uint64_t nowMs);
  // The boot-up frame once the restart time after a reset has passed.
  std::optional<SimCanFrame> Tick(std::uint64_t nowMs);
  bool Restarting() const { return x_restartUntil.has_value(); }

  void SetFault(SimCanFault fault, std::uint32_t abortCode = 0);
  // A fault by its name on the program's standard input: "abort CODE",
  // "other", "short", "toggle", "expedited", "silence", "drop". False when unknown.
  bool SetFault(const std::string& line);

 private:
  std::vector<SimCanFrame> Serve(const SimCanFrame& frame);
  std::vector<SimCanFrame> Upload(std::uint16_t index, std::uint8_t subindex);
  std::vector<SimCanFrame> Segment(std::uint8_t command);
  std::vector<SimCanFrame> Download(const SimCanFrame& frame, std::uint16_t index, std::uint8_t subindex);
  SimCanFrame Answer(std::uint8_t command, std::uint16_t index, std::uint8_t subindex,
                     const std::string& data = {}) const;
  SimCanFrame Abort(std::uint16_t index, std::uint8_t subindex, std::uint32_t code);
  const SimCanObject* Find(std::uint16_t index, std::uint8_t subindex, std::uint32_t& abortCode) const;
  bool TakeFault(SimCanFault fault);

  std::uint8_t x_node;
  std::map<std::pair<std::uint16_t, std::uint8_t>, SimCanObject> x_objects;
  std::optional<std::uint64_t> x_restartUntil;
  // The running segmented upload.
  bool x_uploading = false;
  std::uint16_t x_uploadIndex = 0;
  std::uint8_t x_uploadSubindex = 0;
  std::string x_uploadData;
  std::size_t x_uploadOffset = 0;
  std::uint8_t x_toggle = 0;
  SimCanFault x_fault = SimCanFault::None;
  std::uint32_t x_faultCode = 0;
};

}  // namespace tools::kvxsim
