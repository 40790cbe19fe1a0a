#pragma once
// The project document: the open project's window (frame and view), its
// title, its close permission and the commands that open the controller's
// windows and connect the link.

#include <QString>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/process/Process.h"
#include "platform/ui/CommandMap.h"

namespace project::model {
class CArchivEinstellungen;
}

namespace tarvos32::ui {

class CMainApp;
class CMDIProjektWnd;
class CProjVW;

// A caption of its non-empty parts, one blank between them.
std::string JoinCaption(std::initializer_list<std::string> parts);

class CProjDoc {
 public:
  // Creates the project window in the main frame's MDI area.
  explicit CProjDoc(CMainApp& app);
  ~CProjDoc();
  CProjDoc(const CProjDoc&) = delete;
  CProjDoc& operator=(const CProjDoc&) = delete;

  CMDIProjektWnd* frame() const { return m_frame; }
  // The firmware conversion program started for this project (kept for the next start).
  platform::process::Process& BrixelProcess() { return x_brixel; }
  // The last initialisation program started; not waited for (it runs on
  // when the project closes).
  platform::process::Process& TarviniProcess() { return x_tarvini; }
  CProjVW* view() const { return m_view; }
  platform::ui::CommandMap& commands() { return m_commands; }

  // Makes controller 0 current, offers the "pj" introduction, registers the
  // window kinds and titles the document.
  void InitProject();
  bool CanCloseFrame() const { return m_closePermission == 1; }
  void SetClosePermission(int permission) { m_closePermission = permission; }
  void SetTitle(const QString& title);
  QString GetTitle() const { return m_title; }
  // Closes the window (the view stores its placement first).
  void OnCloseDocument();

  // Program folder + type + "/", and that + "VER" + the first four
  // characters of Hauptvers + "/", of the controller current at opening.
  const std::string& TypeFolder() const { return x_typeFolder; }
  const std::string& VersionFolder() const { return x_versionFolder; }

  // The current controller's archive settings: present only at the
  // controller level (created on entering it, deleted on leaving).
  project::model::CArchivEinstellungen* GetArchivEinstellungen() const { return x_archive.get(); }
  void CreateArchivEinstellungen();
  void DeleteArchivEinstellungen();

  // The buffer the identification request writes; renewed at every connect.
  std::uint8_t* AllocateIdentification(std::size_t size);
  std::size_t IdentificationSize() const { return m_identification.size(); }
  // The buffer as text (up to its first zero byte).
  std::string IdentificationText() const;
  // 0 found, -1 no field, -2 an empty field.
  int GetKennungField(char letter, std::string& value) const;
  // The same for a key of any length.
  int GetIdentItem(const std::string& key, std::string& value) const;

 private:
  void buildCommands();
  void openKind(int kind);

  CMainApp& m_app;
  CMDIProjektWnd* m_frame = nullptr;
  CProjVW* m_view = nullptr;
  platform::ui::CommandMap m_commands;
  int m_closePermission = 1;
  QString m_title;
  std::vector<std::uint8_t> m_identification;
  std::string x_typeFolder;
  std::string x_versionFolder;
  std::unique_ptr<project::model::CArchivEinstellungen> x_archive;
  platform::process::Process x_brixel;
  platform::process::Process x_tarvini;
};

}  // namespace tarvos32::ui
