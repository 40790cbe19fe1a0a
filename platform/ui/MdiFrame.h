#pragma once
// The main frame of a program: menu bar from the language library, an MDI
// area, a toolbar and a status bar with indicator panes. Commands go through
// one router: active child first, then the main frame, then the application.

#include <QMainWindow>

#include <cstdint>
#include <vector>

#include "platform/ui/CommandMap.h"
#include "platform/ui/CommandRouter.h"

class QLabel;
class QMdiArea;
class QToolBar;

namespace platform::ui {

class MdiChildFrame;

inline constexpr std::uint32_t kToolbarControlId = 59392;
inline constexpr std::uint32_t kStatusBarControlId = 59393;
inline constexpr std::uint32_t kSeparatorId = 0;

class MdiFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit MdiFrame(QWidget* parent = nullptr);
  ~MdiFrame() override;

  QMdiArea* mdiArea() const { return mdi_; }
  CommandRouter& router() { return router_; }
  CommandMap& commands() { return commands_; }
  // The application's commands, asked after the frame's own.
  void setApplicationCommands(const CommandMap* map) { appCommands_ = map; }

  // Builds the menu bar from menu `id` of the language library; false when
  // the library has none.
  bool loadMenu(std::uint32_t id);
  // The toolbar: one button per command id (kSeparatorId for a gap).
  void setToolbar(const std::vector<std::uint32_t>& ids);
  // Status-bar panes after the message pane, by indicator id.
  void setIndicators(const std::vector<std::uint32_t>& ids);
  void setPaneText(std::uint32_t indicatorId, const QString& text);
  QString paneText(std::uint32_t indicatorId) const;

  MdiChildFrame* activeChild() const;
  void addChild(MdiChildFrame* child);

 protected:
  // Called on every update pass (menus opened, idle timer); panes refresh here.
  virtual void updateIndicators() {}

 private:
  std::vector<const CommandMap*> route() const;
  void refresh();

  QMdiArea* mdi_;
  QToolBar* toolbar_;
  CommandRouter router_;
  CommandMap commands_;
  const CommandMap* appCommands_ = nullptr;
  std::vector<std::pair<std::uint32_t, QLabel*>> panes_;
};

}  // namespace platform::ui
