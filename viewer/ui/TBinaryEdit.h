#pragma once
// Picking bits or one named value with check marks: up to four lists laid
// out by a format code. "AB" name=bit,... and "AW" name=value,... keep one
// item checked; "BB" bit,... lists "Bit n" items; "BM" d[,o] shows d lists
// of eight unlabelled boxes side by side, the first box of the first list
// being the highest bit (see BmBitOfBox). Wert is the value the marks show.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <vector>

class QListWidget;
class QListWidgetItem;

namespace viewer::ui {

class TBinaryEdit : public QWidget {
  Q_OBJECT
 public:
  explicit TBinaryEdit(QWidget* parent = nullptr);

  // False for a code it cannot lay out (the lists stay as they were).
  bool SetFormat(const QString& code);
  const QString& Format() const { return format_; }
  std::uint64_t Wert() const { return wert_; }
  void SetWert(std::uint64_t value);
  // The boxes in list order (eight per list for "BM").
  QListWidget* List(int index) const;

 Q_SIGNALS:
  void ValueChanged();

 private:
  enum class Kind { None, OneBit, OneValue, Bits, Bytes };
  struct Entry {
    int list;
    std::uint64_t weight;  // the bit's value, or the named value for "AW"
  };

  bool parseEntries(const QString& body);
  void build(const QStringList& names, int lists);
  void clicked(QListWidgetItem* item);
  std::uint64_t valueOfMarks() const;

  QListWidget* lists_[4] = {};
  QString format_;
  Kind kind_ = Kind::None;
  std::vector<Entry> entries_;
  std::uint64_t wert_ = 0;
};

}  // namespace viewer::ui
