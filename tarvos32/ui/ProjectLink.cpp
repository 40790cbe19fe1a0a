/*
 * Turns the current controller's stored settings into a link connection and hands connect,
 * disconnect and error text requests on to the link object. The settings are read from the open
 * project at each Connect, so the controller selected at that moment decides the port and line
 * parameters.
 */
#include "tarvos32/ui/ProjectLink.h"

#include "link/core/CReceiverProtoWnd.h"
#include "link/core/LinkConstants.h"
#include "platform/text/Text.h"
#include "project/model/ProjKonfig.h"
#include "tarvos32/ui/CMainApp.h"

namespace tarvos32::ui {

bool ProjectLink::IsConnected() const { return m_link.IsConnected() != 0; }

int ProjectLink::Connect() {
  const auto* konfig = m_app.GetProjKonfig();
  // Without a project or a selected controller there are no settings to use, so the link is left
  // untouched.
  if (!konfig || !konfig->HasCurrentController()) return ctrllink::LinkResult::kBadConnectionType;
  const project::model::VerbindungsAuskunft v = konfig->GetVerbindung();
  ctrllink::LinkConnection connection;
  // The transfer baud rate of the record is not part of a connection.
  connection.Set(static_cast<std::uint32_t>(v.kind), v.controllerFolder + v.libraryFile,
                 platform::msg::Hwnd::Null, 1, konfig->GetComPort(), v.baud, v.dataBits, v.parity, v.stopBits,
                 v.flow, v.busSetting);
  return m_link.Connect(connection);
}

void ProjectLink::Disconnect() { m_link.Disconnect(); }

std::string ProjectLink::ErrorText(int code) const {
  // A transport that did not open says why in words (port, device, cause).
  if (!m_link.ConnectFailureText().empty()) return m_link.ConnectFailureText();
  std::string text;
  m_link.FormatError(static_cast<std::uint32_t>(code), 0, text);
  return text;
}

std::uint8_t CurrentStation(const project::model::CProjKonfig* konfig) {
  if (!konfig || !konfig->HasCurrentController()) return 0;
  const long address = platform::text::toLong(konfig->GetAdresse());
  // Checked before narrowing to a byte: 300 would otherwise turn into 44. A real address 0 gives
  // the same result as no controller.
  if (address < 0 || address > 255) return 0;
  return static_cast<unsigned char>(address);
}

}  // namespace tarvos32::ui
