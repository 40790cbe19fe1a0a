#pragma once
// The port settings: port, baud rate, data bits, parity, stop bits, the
// baud rate of binary sending in scripts and the local echo. "Set" takes
// them over, "Set and Save" also writes [ComSettings].

#include <cstdint>

#include "platform/ui/ResourceDialog.h"

class QCheckBox;
class QComboBox;

namespace kvxtty {
class CKvxTty;
}

namespace kvxtty::ui {

class CSetComDaten : public platform::ui::ResourceDialog {
  Q_OBJECT
 public:
  CSetComDaten(const CKvxTty& tty, bool localEcho, QWidget* parent = nullptr);
  // What the dialog shows, back into the port's settings.
  void Apply(CKvxTty& tty) const;
  bool LocalEcho() const;
  bool SaveAsked() const { return save_; }

 private:
  QComboBox* list(std::uint32_t id, const QStringList& entries, int current);

  QComboBox* port_;
  QComboBox* baud_;
  QComboBox* dataBits_;
  QComboBox* parity_;
  QComboBox* stopBits_;
  QComboBox* binBaud_;
  QCheckBox* echo_;
  bool save_ = false;
};

}  // namespace kvxtty::ui
