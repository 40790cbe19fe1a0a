#pragma once
// The MDI child frame of the project window. Closing it closes the whole
// project after the confirmation question; it never closes by itself.

#include "platform/ui/MdiChildFrame.h"

namespace tarvos32::ui {

class CMainApp;
class CProjDoc;
class CProjVW;

class CMDIProjektWnd : public platform::ui::MdiChildFrame {
  Q_OBJECT
 public:
  CMDIProjektWnd(CMainApp& app, CProjDoc& doc, CProjVW* view);
  std::vector<const platform::ui::CommandMap*> commandRoute() const override;
  // The project window's help file ("pj") at the context.
  bool CommandHelp(std::uint32_t helpId) override;

 protected:
  bool queryClose() override;

 private:
  CMainApp& m_app;
  CProjDoc& m_doc;
  CProjVW* m_view;
};

}  // namespace tarvos32::ui
