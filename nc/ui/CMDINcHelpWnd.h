#pragma once
// The frame of an NC editor: an MDI child that owns the program's document
// and its view. Its caption is the document title and the program's name,
// and says why the text cannot be changed while the editor is online;
// moving, sizing or clicking its title bar first hides the editor's
// companions; closing asks the save question (Cancel keeps it open).

#include <QPointer>

#include <memory>

#include "platform/ui/MdiChildFrame.h"

namespace nc {
struct NcEditorSettings;
}
namespace project::model {
class WindowHost;
}

namespace nc::ui {

class CNCDoc;
class CNCvw;
class NcEditorWindows;

class CMDINcHelpWnd : public platform::ui::MdiChildFrame {
  Q_OBJECT
 public:
  CMDINcHelpWnd(std::unique_ptr<CNCDoc> doc, const NcEditorSettings& settings, NcEditorWindows* windows,
                project::model::WindowHost* host, QWidget* parent = nullptr);
  ~CMDINcHelpWnd() override;

  CNCDoc& document() { return *x_doc; }
  CNCvw& view() { return *x_view; }
  std::vector<const platform::ui::CommandMap*> commandRoute() const override;
  void BeforeFrameAction() override;
  bool CommandHelp(std::uint32_t helpId) override;
  // Closes without the save question (after it was asked elsewhere).
  void CloseAsked();
  // The caption, with the reason for read-only while online.
  void UpdateCaption(bool online);

 protected:
  bool queryClose() override;

 private:
  std::unique_ptr<CNCDoc> x_doc;
  CNCvw* x_view;
  // Null once the editors' owner is gone (it may go first at the end).
  QPointer<NcEditorWindows> x_windows;
  bool x_asked = false;
  bool x_closed = false;  // its windows object was told at the close
};

}  // namespace nc::ui
