/*
 * Holds a value whose type is fixed by its first assignment, and compares and archives it. The
 * setters and Assign silently ignore a value of another type, so a caller that wants a different
 * type has to call Clear first. Loading uses Clear and the same setters, which keeps the type and
 * its payload in step.
 */
#include "masks/core/CVariant.h"

#include "masks/core/Archive.h"

namespace masks {

namespace {
int compareStrings(const std::string& a, const std::string& b) { return a.compare(b); }
}  // namespace

CVariant CVariant::number(double d) {
  CVariant v;
  v.SetDouble(d);
  return v;
}

CVariant CVariant::text(std::string_view s) {
  CVariant v;
  v.SetString(s);
  return v;
}

void CVariant::Clear() {
  type_ = kEmpty;
  number_ = 0.0;
  string_.clear();
}

void CVariant::SetDouble(double d) {
  if (type_ == kString) return;
  type_ = kNumber;
  number_ = d;
}

void CVariant::SetString(std::string_view s) {
  if (type_ == kNumber) return;
  type_ = kString;
  string_.assign(s);
}

void CVariant::Assign(const CVariant& other) {
  // Assigning an empty value to a number or string is ignored too; it does not act as Clear.
  if (type_ != kEmpty && type_ != other.type_) return;
  type_ = other.type_;
  number_ = other.number_;
  string_ = other.string_;
}

void CVariant::SerializeValue(ArchiveWriter& out) const {
  out.dword(static_cast<std::uint32_t>(type_));
  if (type_ == kNumber) out.real(number_);
  if (type_ == kString) out.string(string_);
}

void CVariant::SerializeValue(ArchiveReader& in, unsigned version) {
  // Without this the setters would refuse a stored type that differs from the one held now.
  Clear();
  if (version == 0) {
    SetDouble(in.real());
    return;
  }
  const std::uint32_t type = in.dword();
  if (type == kNumber)
    SetDouble(in.real());
  else if (type == kString)
    SetString(in.string());
  else if (type != kEmpty)
    throw ArchiveError("unknown value type");
}

bool operator==(const CVariant& a, const CVariant& b) {
  if (a.type_ != b.type_) return false;
  if (a.type_ == CVariant::kString) return compareStrings(a.string_, b.string_) == 0;
  return a.number_ == b.number_;
}

bool operator>(const CVariant& a, const CVariant& b) {
  // Mixed types give false for >, < and == alike, so a false a > b does not mean a <= b.
  if (a.type_ != b.type_) return false;
  if (a.type_ == CVariant::kString) return compareStrings(a.string_, b.string_) > 0;
  return a.number_ > b.number_;
}

bool operator<(const CVariant& a, const CVariant& b) {
  if (a.type_ != b.type_) return false;
  if (a.type_ == CVariant::kString) return compareStrings(a.string_, b.string_) < 0;
  return a.number_ < b.number_;
}

}  // namespace masks
