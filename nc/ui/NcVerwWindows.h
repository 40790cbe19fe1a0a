#pragma once
// The NC program management window of the current controller (one at
// most): registering its kind, opening it (built anew from
// "rpwin_muster.ini" every time), closing it with the NC windows, and which
// window comes to the front after it closed.

#include <QObject>

#include <memory>

namespace project::model {
class WindowHost;
}

namespace nc::ui {

class CNcVerwDoc;
class NcEditorWindows;

class NcVerwWindows : public QObject {
  Q_OBJECT
 public:
  NcVerwWindows(project::model::WindowHost& host, NcEditorWindows& editors);
  ~NcVerwWindows() override;

  int RegisterNcVerwTemplate();
  void OpenNcVerwWindow();
  // Releases the link and closes the document. Returns 1.
  int CloseNcVerwWindows();
  bool isOpen() const { return x_doc != nullptr; }
  bool isActive() const;
  CNcVerwDoc* document() const { return x_doc.get(); }

  // The document closed: it goes once its frames are gone.
  void DocumentClosed(CNcVerwDoc& doc);
  // The first NC editor's frame, else the project window, comes to the front
  // once the closing frame has gone.
  void ActivateAfterClose();

 private:
  project::model::WindowHost& x_host;
  NcEditorWindows& x_editors;
  std::unique_ptr<CNcVerwDoc> x_doc;
  bool x_registered = false;
};

}  // namespace nc::ui
