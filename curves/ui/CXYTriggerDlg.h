#pragma once
// Dialog 11002: the trigger's mode, its level (for a channel with a level)
// and the post-trigger share from 0 to 100 %. Each entry is checked when
// the user leaves it; a refused entry shows the old value again.

#include <string>

#include "platform/ui/ResourceDialog.h"

namespace curves::ui {

struct XyTriggerValues {
  std::string channelName;
  std::string unit;
  bool level = false;
  unsigned digits = 255;  // 255: not applicable
  unsigned decimals = 255;
  double triggerLevel = 0.0;
  double postTrigger = 0.0;
  int mode = 0;
};

class CXYTriggerDlg : public platform::ui::ResourceDialog {
 public:
  CXYTriggerDlg(const XyTriggerValues& values, QWidget* parent = nullptr);
  const XyTriggerValues& values() const { return x_values; }
  void accept() override;
  bool checkLevel();
  bool checkPostTrigger();

 private:
  QString levelText() const;
  QString postText() const;

  XyTriggerValues x_values;
  bool x_refused = false;  // the last check refused an entry
};

}  // namespace curves::ui
