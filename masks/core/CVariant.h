#pragma once
// The value of a mask field: empty, a number or a string. Once a value has a
// type, only Clear changes it; values of different types are never equal,
// greater or less. Two empty values compare as equal numbers of 0.

#include <string>
#include <string_view>

namespace masks {

class ArchiveReader;
class ArchiveWriter;

class CVariant {
 public:
  enum Type : int { kEmpty = 0, kNumber = 1, kString = 2 };

  CVariant() = default;
  static CVariant number(double d);
  static CVariant text(std::string_view s);

  void Clear();
  Type GetType() const { return type_; }
  double GetDouble() const { return type_ == kNumber ? number_ : 0.0; }
  std::string GetString() const { return type_ == kString ? string_ : std::string(); }
  void SetDouble(double d);
  void SetString(std::string_view s);
  void Assign(const CVariant& other);

  // Storing writes the type and the value; loading with version 0 reads a
  // bare double (files without version carry no type).
  void SerializeValue(ArchiveWriter& out) const;
  void SerializeValue(ArchiveReader& in, unsigned version);

  friend bool operator==(const CVariant& a, const CVariant& b);
  friend bool operator!=(const CVariant& a, const CVariant& b) { return !(a == b); }
  friend bool operator>(const CVariant& a, const CVariant& b);
  friend bool operator<(const CVariant& a, const CVariant& b);

 private:
  Type type_ = kEmpty;
  double number_ = 0.0;
  std::string string_;
};

}  // namespace masks
