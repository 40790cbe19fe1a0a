/*
 * Words a serial port failure by giving the platform's text builders a lookup into the link's own
 * texts. The builders ask by port text number and the lookup passes that number on unchanged, so
 * both sets of numbers must agree; the assertion below stops the build when they drift apart.
 */
#include "link/core/SerialFailureText.h"

#include "link/core/LinkConstants.h"
#include "link/core/LinkUi.h"

namespace ctrllink {

// The link's texts are the port texts under their own numbers.
namespace PortText = platform::serial::PortText;
static_assert(LinkText::kPortOpenFailed == PortText::kOpenFailed &&
              LinkText::kPortNoDevice == PortText::kNoDevice &&
              LinkText::kPortNoPermission == PortText::kNoPermission &&
              LinkText::kPortBusy == PortText::kBusy && LinkText::kPortNotSerial == PortText::kNotSerial &&
              LinkText::kPortSystemError == PortText::kSystemError &&
              LinkText::kPortDevicesPresent == PortText::kDevicesPresent &&
              LinkText::kPortNoDevicesPresent == PortText::kNoDevicesPresent &&
              LinkText::kPortMapping == PortText::kMapping && LinkText::kPortLost == PortText::kLost);

namespace {
// The lookup holds a reference to ui and must not outlive it.
platform::serial::TextById textsOf(LinkUi& ui) {
  return [&ui](int id) { return ui.Text(id); };
}
}  // namespace

std::string SerialOpenFailureText(LinkUi& ui, const SerialFailure& f) {
  return platform::serial::OpenFailureText(textsOf(ui), f);
}

std::string SerialLineLostText(LinkUi& ui, const SerialFailure& f) {
  return platform::serial::LineLostText(textsOf(ui), f);
}

}  // namespace ctrllink
