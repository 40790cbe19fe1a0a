#pragma once
// The editing of one block's entries in the object picker: the objects of
// one bus section, the entry list's texts, the checks of the value and axis
// fields, and adding, updating or removing an entry on the block's two
// lists. Messages go through the project model's message layer.

#include <string>
#include <vector>

#include "fieldbus/core/BusDefinition.h"

namespace fieldbus {

// Results of the entry checks and of ApplyEntry.
namespace EntryResult {
inline constexpr int kOk = 0;
inline constexpr int kOutOfRange = 3;  // a value or axis outside its bounds
inline constexpr int kNotANumber = 5;  // empty, a sign alone, or not only digits
inline constexpr int kTooLong = 7;     // the block's length limit (MaxA) would be passed
// Our own: a block holds four entries.
inline constexpr int kBlockFull = 8;
}  // namespace EntryResult

// 5 for an empty text, a sign alone, or any character other than a decimal
// digit after an optional leading '+' or '-'; 0 otherwise.
int IsDecimalNumber(const std::string& text);

// What the user chose in the picker: the object, its option and the texts
// of the value and axis fields.
struct EntryChoice {
  int object = -1;  // position in the section; -1: none chosen
  int option = 0;   // position among the object's options
  std::string valueText;
  std::string axisText;
};

class BusEntryEditor {
 public:
  // `lists` are the block's lists (the caller's copies); `labels` the
  // value and axis field labels for the messages.
  BusEntryEditor(BlockLists& lists, const BusDefinition& definition);

  // The entry list's texts, one per pair; false at the first entry that
  // matches no object (the items before it are kept).
  bool EntryItems(std::vector<std::string>& items) const;
  // The object of entry k, or -1.
  int ObjectOfEntry(std::size_t k) const;

  // Checks the fields the object has (with the field's message); an
  // EntryResult.
  int CheckFields(const BusObjektDef& object, const EntryChoice& choice) const;
  // Adds the chosen entry before `selected` (or at the end for -1), or
  // updates the entry that has the same object, option and value;
  // `selected` then names that entry. An EntryResult (after its message).
  int ApplyEntry(const EntryChoice& choice, int& selected);
  // Removes entry k and its description.
  void Remove(std::size_t k);

 private:
  int FindBlockEntry(const BusParamRef& ref, std::uint8_t length) const;
  int FieldError(int code, const std::string& label, long low, long high) const;

  BlockLists& x_lists;
  const BusDefinition& x_definition;
};

}  // namespace fieldbus
