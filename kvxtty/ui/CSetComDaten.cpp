/*
 * Shows the settings of a CKvxTty in combo boxes and writes the chosen entries back. The
 * constructor only reads the object and keeps no reference to it; the caller passes it to Apply to
 * take the values over, and asks LocalEcho and SaveAsked for the rest. Settings travel as list
 * positions, so the order of the entries and the conversions in the constructor and in Apply must
 * match.
 */
#include "kvxtty/ui/CSetComDaten.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

#include <cstdlib>

#include "kvxtty/core/CKvxTty.h"
#include "kvxtty/ui/KvxttyUiConstants.h"

namespace kvxtty::ui {

namespace {

constexpr std::uint32_t kPortId = 544;
constexpr std::uint32_t kBaudId = 545;
constexpr std::uint32_t kDataBitsId = 546;
constexpr std::uint32_t kParityId = 547;
constexpr std::uint32_t kStopBitsId = 548;
constexpr std::uint32_t kBinBaudId = 549;
constexpr std::uint32_t kAutowrapId = 552;
constexpr std::uint32_t kNewLineId = 553;
constexpr std::uint32_t kEchoId = 554;
constexpr int kPorts = 128;
// A combo entry is an index into this table. The loop in baudEntry and the range check in Apply
// both count on five entries, so a new rate means changing them too.
constexpr std::uint32_t kBauds[] = {4800, 9600, 19200, 38400, 56000};
constexpr int kDefaultBaudEntry = 1;

// Finds the list position of a rate: 38400 gives 3. A rate that is not in the table gives the
// entry for 9600.
int baudEntry(std::uint32_t baud) {
  for (int i = 0; i < 5; ++i)
    if (kBauds[i] == baud) return i;
  return kDefaultBaudEntry;
}

QStringList baudTexts() {
  QStringList texts;
  for (std::uint32_t b : kBauds) texts << QString::number(b);
  return texts;
}

QCheckBox* check(QWidget* parent, std::uint32_t id, const char* text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QStringLiteral("id%1").arg(id));
  return box;
}

}  // namespace

CSetComDaten::CSetComDaten(const CKvxTty& tty, bool localEcho, QWidget* parent)
    : ResourceDialog(kSetComDatenDialogId, parent) {
  setObjectName("CSetComDaten");
  setWindowTitle("TTY Settings...");
  QStringList ports;
  for (int i = 1; i <= kPorts; ++i) ports << QStringLiteral("COM%1").arg(i);
  // Skips the three characters of "COM": "COM12" gives 12 and so entry 11. The length check covers
  // names with nothing after the prefix. A number outside 1 to 128, or text that atoi reads as 0,
  // selects COM1.
  const int portNumber = std::atoi(tty.portName_.size() > 3 ? tty.portName_.c_str() + 3 : "1");
  auto* form = new QFormLayout(this);
  port_ = list(kPortId, ports, portNumber >= 1 && portNumber <= kPorts ? portNumber - 1 : 0);
  baud_ = list(kBaudId, baudTexts(), baudEntry(tty.baudRate_));
  dataBits_ = list(kDataBitsId, {"7", "8"}, tty.byteSize_ == 7 ? 0 : 1);
  // Values other than 1 and 2 show as "NO", and Apply then writes 0.
  parity_ = list(kParityId, {"NO", "ODD", "EVEN"}, tty.parity_ == 2 ? 2 : (tty.parity_ == 1 ? 1 : 0));
  stopBits_ = list(kStopBitsId, {"1", "2"}, tty.stopBits_ == 0 ? 0 : 1);
  binBaud_ = list(kBinBaudId, baudTexts(), baudEntry(tty.sendBinBaud_));
  form->addRow("Port", port_);
  form->addRow("Baud Rate", baud_);
  form->addRow("Data Bits", dataBits_);
  form->addRow("Parity", parity_);
  form->addRow("Stop Bits", stopBits_);
  form->addRow("Baud Rate for binsend\n(only for script)", binBaud_);
  form->addRow(check(this, kAutowrapId, "Autowrap"));
  form->addRow(check(this, kNewLineId, "New Line"));
  echo_ = check(this, kEchoId, "Local Echo");
  echo_->setChecked(localEcho);
  form->addRow(echo_);
  auto* buttons = new QDialogButtonBox(this);
  QPushButton* set = buttons->addButton("Set", QDialogButtonBox::AcceptRole);
  set->setObjectName("id1");
  QPushButton* setAndSave = buttons->addButton("Set and Save", QDialogButtonBox::AcceptRole);
  setAndSave->setObjectName("id3");
  buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("id2");
  // Both buttons have the accept role and close the dialog alike, so save_ is what tells them
  // apart afterwards.
  connect(set, &QPushButton::clicked, this, [this] { save_ = false; });
  connect(setAndSave, &QPushButton::clicked, this, [this] { save_ = true; });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  form->addRow(buttons);
}

QComboBox* CSetComDaten::list(std::uint32_t id, const QStringList& entries, int current) {
  auto* box = new QComboBox(this);
  box->setObjectName(QStringLiteral("id%1").arg(id));
  box->addItems(entries);
  box->setCurrentIndex(current);
  return box;
}

void CSetComDaten::Apply(CKvxTty& tty) const {
  const auto baudOf = [](int entry) {
    // An index of -1, which a combo box without a selection returns, falls back to 9600 instead of
    // reaching outside the table.
    return entry == 0 || (entry >= 2 && entry <= 4) ? kBauds[entry] : kBauds[kDefaultBaudEntry];
  };
  tty.baudRate_ = baudOf(baud_->currentIndex());
  tty.sendBinBaud_ = baudOf(binBaud_->currentIndex());
  tty.byteSize_ = dataBits_->currentIndex() == 0 ? 7 : 8;
  const int parity = parity_->currentIndex();
  tty.parity_ = static_cast<std::uint8_t>(parity == 1 || parity == 2 ? parity : 0);
  // The setting is not the number shown: entry "1" is stored as 0 and entry "2" as 2.
  tty.stopBits_ = stopBits_->currentIndex() == 0 ? 0 : 2;
  tty.portName_ = "COM" + std::to_string(port_->currentIndex() + 1);
}

bool CSetComDaten::LocalEcho() const { return echo_->isChecked(); }

}  // namespace kvxtty::ui
