#pragma once
// The frame of the fieldbus window: an MDI child that owns the document and
// its view. It does not close while an exchange with the controller runs;
// otherwise closing asks once whether to save a changed table.

#include <functional>
#include <memory>

#include "platform/ui/MdiChildFrame.h"

namespace project::model {
class WindowHost;
}

namespace fieldbus {
class CBMDoc;
class BusLink;
}  // namespace fieldbus

namespace fieldbus::ui {

class CBMvw;

class CMDIBMFrameWnd : public platform::ui::MdiChildFrame {
 public:
  CMDIBMFrameWnd(std::unique_ptr<CBMDoc> doc, BusLink* link, project::model::WindowHost* host,
                 QWidget* parent = nullptr);
  ~CMDIBMFrameWnd() override;

  CBMDoc& document() { return *x_doc; }
  CBMvw& view() { return *x_view; }
  std::vector<const platform::ui::CommandMap*> commandRoute() const override;
  // F1 in the window and its dialogs: the window's help topics (its help
  // command is its own, not the program's help index).
  bool CommandHelp(std::uint32_t helpId) override;
  // Runs once when the frame is gone (the open-document slot).
  void setOnDestroyed(std::function<void()> f) { x_onDestroyed = std::move(f); }
  // Whether the window may close now (no exchange running).
  bool CanCloseFrame() const;
  // The save question; the window then closes.
  bool queryClose() override;

 private:
  std::unique_ptr<CBMDoc> x_doc;
  CBMvw* x_view;
  std::function<void()> x_onDestroyed;
  bool x_asked = false;
};

}  // namespace fieldbus::ui
