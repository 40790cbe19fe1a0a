#pragma once
// What the mask documents need of the controller link: the value requests
// of a panel, the software reset, the connection state, the texts of link
// results and the listener registration. One request is queued at a time;
// its end comes as the completion message to the target window.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/msg/MsgTypes.h"

struct ParamDefEintrag;

namespace masks {

using RecordList = std::vector<ParamDefEintrag*>;

class MaskLink {
 public:
  virtual ~MaskLink() = default;
  virtual bool IsConnected() const = 0;
  // 0 queued, else the link's result code; the records live until the completion.
  virtual int ReadValues(platform::msg::Hwnd target, std::uint32_t message, const std::string& key,
                         RecordList& records, const std::string& panelName, int set) = 0;
  virtual int SendValues(platform::msg::Hwnd target, std::uint32_t message, const std::string& key,
                         RecordList& records, const std::string& panelName, int set) = 0;
  virtual int SoftwareReset(platform::msg::Hwnd target, std::uint32_t message) = 0;
  // The user's text of a link result.
  virtual std::string ErrorText(std::uint32_t code, std::uint32_t value) const = 0;
  virtual void RegisterListener(platform::msg::Hwnd window, std::uint32_t base) = 0;
  virtual void UnregisterListener(platform::msg::Hwnd window, std::uint32_t base) = 0;
  virtual void CancelRequestsOf(platform::msg::Hwnd window) = 0;
  // A listener's answer to a connect or disconnect notice (the notice's wParam).
  virtual void Acknowledge(std::uint32_t ackMessage) = 0;
};

}  // namespace masks
