#pragma once
// The frame of one mask window until the mask views come: an MDI child that
// shows the window's title (the list windows 1000 and 1001 their lines)
// and carries the document's commands in its menu.

#include <QPointer>

#include "masks/core/CMDDoc.h"
#include "platform/ui/MdiChildFrame.h"

class QPlainTextEdit;

namespace masks::ui {

class MdStandInFrame : public platform::ui::MdiChildFrame, public CMDvw {
  Q_OBJECT
 public:
  MdStandInFrame(CMDDoc& doc, int number, QWidget* parent = nullptr);
  ~MdStandInFrame() override;

  // CMDvw
  int GetWindowNumber() const override { return number_; }
  void SetFrameCaption(const std::string& caption) override;
  void CloseFrame() override {
    if (!closing_) close();
  }
  void ActivateFrame() override;
  void RefreshControls() override {}
  void ListChanged(int selectedRow) override;
  std::string GetControlText(int) const override { return {}; }
  void SetControlText(int, const std::string&) override {}
  bool IsControlModified(int) const override { return false; }
  void SetControlModified(int, bool) override {}
  void MoveCaretToEnd(int) override {}
  int GetComboSelection(int) const override { return -1; }
  void SetComboSelection(int, int) override {}
  platform::msg::Hwnd ControlHandle(int) const override { return platform::msg::Hwnd::Null; }

 protected:
  bool queryClose() override;

 private:
  void BuildMenu(QWidget* body);
  void BindCommands();

  CMDDoc& doc_;
  int number_;
  QPlainTextEdit* lines_ = nullptr;
  bool attached_ = true;
  bool closing_ = false;
};

}  // namespace masks::ui
