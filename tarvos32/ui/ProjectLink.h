#pragma once
// The project window's side of the controller link: connects the link to
// the current controller of the open project with that controller's
// connection settings, listeners informed.

#include <cstdint>

#include "tarvos32/ui/ControllerLink.h"

namespace ctrllink {
class CReceiverProtoWnd;
}
namespace project::model {
class CProjKonfig;
}

namespace tarvos32::ui {

class CMainApp;

class ProjectLink : public ControllerLink {
 public:
  ProjectLink(CMainApp& app, ctrllink::CReceiverProtoWnd& link) : m_app(app), m_link(link) {}

  bool IsConnected() const override;
  int Connect() override;
  void Disconnect() override;
  std::string ErrorText(int code) const override;

 private:
  CMainApp& m_app;
  ctrllink::CReceiverProtoWnd& m_link;
};

// The current controller's bus address ("Adresse", decimal); 0 when there is
// no open project or the address lies outside 0 to 255.
std::uint8_t CurrentStation(const project::model::CProjKonfig* konfig);

}  // namespace tarvos32::ui
