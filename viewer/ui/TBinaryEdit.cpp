/*
 * Turns a format code into check lists and converts between their marks and a 64-bit value.
 * SetFormat fills entries_ with a list number and weight per box, then build creates the items in
 * the same order. SetWert and valueOfMarks walk both in step, so this order must never differ. A
 * user's click passes through clicked, which recomputes the value and emits ValueChanged; SetWert
 * emits nothing.
 */
#include "viewer/ui/TBinaryEdit.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QSignalBlocker>

#include "platform/ui/UiText.h"
#include "viewer/core/FormatCodes.h"

namespace viewer::ui {
namespace {

constexpr int kListsMax = 4;
constexpr int kBoxesPerByte = 8;
constexpr int kBitsMax = 64;

// The remainder keeps the shift below 64, as a larger one is undefined in C++: bit 65 gives the
// weight 2. Callers must rule out negative bits first.
std::uint64_t bitWeight(long long bit) { return std::uint64_t{1} << (bit % kBitsMax); }

}  // namespace

TBinaryEdit::TBinaryEdit(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(2);
  for (int i = 0; i < kListsMax; ++i) {
    lists_[i] = new QListWidget(this);
    lists_[i]->setObjectName(QStringLiteral("Liste%1").arg(i));
    lists_[i]->hide();
    connect(lists_[i], &QListWidget::itemChanged, this, &TBinaryEdit::clicked);
    row->addWidget(lists_[i]);
  }
}

QListWidget* TBinaryEdit::List(int index) const {
  return index >= 0 && index < kListsMax ? lists_[index] : nullptr;
}

// An empty code is accepted and changes nothing.
bool TBinaryEdit::SetFormat(const QString& code) {
  if (code.isEmpty()) return true;
  const QString head = code.left(2).toUpper();
  const QString body = code.mid(2);
  entries_.clear();
  if (head == QLatin1String("BM")) {
    const QStringList parts = body.split(QLatin1Char(','));
    bool okBytes = false, okOffset = true;
    const int bytes = parts.value(0).toInt(&okBytes);
    const int offset = parts.size() > 1 ? parts[1].toInt(&okOffset) : 0;
    // The count must be a single digit from 1 to 4; the length test also turns away forms such as
    // "02" or "+2", which toInt accepts.
    if (!okBytes || !okOffset || bytes < 1 || bytes > kListsMax || parts.value(0).size() != 1) return false;
    for (int list = 0; list < bytes; ++list) {
      for (int item = 0; item < kBoxesPerByte; ++item) {
        const int bit = BmBitOfBox(bytes, offset, list, item);
        // A negative bit means the box stands for no bit. Its weight 0 keeps it unchecked in
        // SetWert and adds nothing in valueOfMarks.
        entries_.push_back({list, bit < 0 ? 0 : bitWeight(bit)});
      }
    }
    // build reads kind_ to choose the direction of the lists, so it is set first.
    kind_ = Kind::Bytes;
    build(QStringList(bytes * kBoxesPerByte, QString()), bytes);
  } else if (head == QLatin1String("AB") || head == QLatin1String("AW") || head == QLatin1String("BB")) {
    kind_ = head == QLatin1String("AB")   ? Kind::OneBit
            : head == QLatin1String("AW") ? Kind::OneValue
                                          : Kind::Bits;
    if (!parseEntries(body)) return false;
  } else {
    return false;
  }
  format_ = head + body;
  // Shows the present value in the new boxes. format_ has to be set before this, since SetWert
  // returns at once while it is empty.
  SetWert(wert_);
  return true;
}

bool TBinaryEdit::parseEntries(const QString& body) {
  QStringList names;
  for (const std::string& text : CommaItems(platform::ui::toCp1252(body))) {
    const QString item = platform::ui::fromCp1252(text);
    QString name = item;
    QString number = item;
    if (kind_ != Kind::Bits) {
      const int eq = item.indexOf(QLatin1Char('='));
      if (eq < 0) return false;
      name = item.left(eq);
      number = item.mid(eq + 1);
    }
    bool ok = false;
    const long long n = number.toLongLong(&ok);
    if (!ok || n < 0) return false;
    const bool isBit = kind_ != Kind::OneValue;
    // The same number weighs differently by kind: "Ready=3" becomes 8 under "AB", where 3 is a
    // bit, but 3 under "AW".
    entries_.push_back({0, isBit ? bitWeight(n) : static_cast<std::uint64_t>(n)});
    names << (kind_ == Kind::Bits ? QStringLiteral("Bit %1").arg(n) : name);
  }
  build(names, 1);
  return true;
}

void TBinaryEdit::build(const QStringList& names, int lists) {
  for (int i = 0; i < kListsMax; ++i) {
    // Changes to items emit itemChanged, which would run clicked and overwrite wert_ with
    // half-built marks.
    const QSignalBlocker quiet(lists_[i]);
    lists_[i]->clear();
    lists_[i]->setVisible(i < lists);
    // Byte lists run in one row of eight boxes.
    lists_[i]->setFlow(kind_ == Kind::Bytes ? QListView::LeftToRight : QListView::TopToBottom);
  }
  for (int k = 0; k < names.size(); ++k) {
    QListWidget* list = lists_[entries_[static_cast<std::size_t>(k)].list];
    const QSignalBlocker quiet(list);
    auto* item = new QListWidgetItem(names[k], list);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

void TBinaryEdit::SetWert(std::uint64_t value) {
  if (format_.isEmpty()) return;
  std::vector<int> perList(kListsMax, 0);
  for (const Entry& e : entries_) {
    // The counter per list finds the item of each entry: the n-th entry of a list belongs to its
    // n-th row.
    QListWidgetItem* item = lists_[e.list]->item(perList[e.list]++);
    // A named value must match exactly, so 0 can be one of the choices; a bit test could never
    // find it.
    const bool on = kind_ == Kind::OneValue ? value == e.weight : (e.weight != 0 && (value & e.weight) != 0);
    const QSignalBlocker quiet(lists_[e.list]);
    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  }
  // Keeps the whole value, including bits that have no box; the next click replaces it with what
  // the marks give.
  wert_ = value;
}

void TBinaryEdit::clicked(QListWidgetItem* item) {
  if (kind_ == Kind::OneBit || kind_ == Kind::OneValue) {
    // Exactly one item stays checked.
    const QSignalBlocker quiet(lists_[0]);
    // The signal comes after the change, so an unchecked item here is one the user has just
    // cleared. It is checked again, as one choice must remain.
    if (item->checkState() == Qt::Unchecked) {
      item->setCheckState(Qt::Checked);
    } else {
      for (int i = 0; i < lists_[0]->count(); ++i) {
        if (lists_[0]->item(i) != item) lists_[0]->item(i)->setCheckState(Qt::Unchecked);
      }
    }
  }
  wert_ = valueOfMarks();
  Q_EMIT ValueChanged();
}

std::uint64_t TBinaryEdit::valueOfMarks() const {
  std::uint64_t value = 0;
  std::vector<int> perList(kListsMax, 0);
  for (const Entry& e : entries_) {
    const bool on = lists_[e.list]->item(perList[e.list]++)->checkState() == Qt::Checked;
    if (!on) continue;
    // With one choice the first mark decides. Otherwise the weights are joined: bits 0 and 3 give
    // 1 | 8 = 9, and no marks give 0.
    if (kind_ == Kind::OneBit || kind_ == Kind::OneValue) return e.weight;
    value |= e.weight;
  }
  return value;
}

}  // namespace viewer::ui
