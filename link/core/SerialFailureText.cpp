#include "link/core/SerialFailureText.h"

#include "link/core/LinkConstants.h"
#include "link/core/LinkUi.h"
#include "platform/serial/DeviceInfo.h"
#include "platform/text/Text.h"

namespace ctrllink {

namespace {

using platform::serial::OpenCause;
using platform::text::fillPlaceholders;

std::string CauseText(LinkUi& ui, const SerialFailure& f) {
  switch (platform::serial::openCause(f.error)) {
    case OpenCause::NoDevice:
      return ui.Text(LinkText::kPortNoDevice);
    case OpenCause::NoPermission:
      return fillPlaceholders(ui.Text(LinkText::kPortNoPermission),
                              {platform::serial::deviceGroup(f.device)});
    case OpenCause::Busy:
      return ui.Text(LinkText::kPortBusy);
    case OpenCause::NotSerial:
      return ui.Text(LinkText::kPortNotSerial);
    case OpenCause::Other:
      break;
  }
  return fillPlaceholders(ui.Text(LinkText::kPortSystemError), {static_cast<long long>(f.error)});
}

// Where the user can point the port instead.
std::string DevicesText(LinkUi& ui, const SerialFailure& f) {
  const auto devices = platform::serial::presentDevices();
  std::string text =
      ui.Text(devices.empty() ? LinkText::kPortNoDevicesPresent : LinkText::kPortDevicesPresent);
  for (const std::string& device : devices) text += "\n" + device;
  return text + "\n\n" + fillPlaceholders(ui.Text(LinkText::kPortMapping), {f.mainIni});
}

}  // namespace

std::string SerialOpenFailureText(LinkUi& ui, const SerialFailure& f) {
  std::string text =
      fillPlaceholders(ui.Text(LinkText::kPortOpenFailed), {f.portName, f.device}) + "\n" + CauseText(ui, f);
  if (platform::serial::openCause(f.error) == OpenCause::NoDevice) text += "\n\n" + DevicesText(ui, f);
  return text;
}

std::string SerialLineLostText(LinkUi& ui, const SerialFailure& f) {
  return fillPlaceholders(ui.Text(LinkText::kPortLost),
                          {f.portName, f.device, static_cast<long long>(f.error)});
}

}  // namespace ctrllink
