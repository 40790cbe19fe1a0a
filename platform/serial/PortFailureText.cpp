/*
 * Builds the messages for a port that fails to open or is lost, from texts the caller supplies by
 * id. openCause() picks the sentence for the errno value, and only a missing device adds a list of
 * the devices present and the place of the mapping.
 */
#include "platform/serial/PortFailureText.h"

#include "platform/serial/DeviceInfo.h"
#include "platform/text/Text.h"

namespace platform::serial {

namespace {

using platform::text::fillPlaceholders;

std::string CauseText(const TextById& text, const PortFailure& f) {
  switch (openCause(f.error)) {
    case OpenCause::NoDevice:
      return text(PortText::kNoDevice);
    case OpenCause::NoPermission:
      return fillPlaceholders(text(PortText::kNoPermission), {deviceGroup(f.device)});
    case OpenCause::Busy:
      return text(PortText::kBusy);
    case OpenCause::NotSerial:
      return text(PortText::kNotSerial);
    // Leaves the switch for the general text, which shows the error number itself.
    case OpenCause::Other:
      break;
  }
  return fillPlaceholders(text(PortText::kSystemError), {static_cast<long long>(f.error)});
}

// Where the user can point the port instead.
std::string DevicesText(const TextById& text, const PortFailure& f) {
  // Searched once, so the heading and the list below it agree.
  const auto devices = presentDevices();
  std::string words = text(devices.empty() ? PortText::kNoDevicesPresent : PortText::kDevicesPresent);
  for (const std::string& device : devices) words += "\n" + device;
  return words + "\n\n" + fillPlaceholders(text(PortText::kMapping), {f.mainIni});
}

}  // namespace

std::string OpenFailureText(const TextById& text, const PortFailure& f) {
  std::string words =
      fillPlaceholders(text(PortText::kOpenFailed), {f.portName, f.device}) + "\n" + CauseText(text, f);
  // ENOENT thus gives the device list after the cause, while EBUSY ends with the cause.
  if (openCause(f.error) == OpenCause::NoDevice) words += "\n\n" + DevicesText(text, f);
  return words;
}

// Gives the bare error number without a cause and does not use mainIni.
std::string LineLostText(const TextById& text, const PortFailure& f) {
  return fillPlaceholders(text(PortText::kLost), {f.portName, f.device, static_cast<long long>(f.error)});
}

}  // namespace platform::serial
