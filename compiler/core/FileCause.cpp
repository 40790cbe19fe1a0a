/*
 * Maps a Windows error code to one of the file exception causes by searching a constant table of
 * code ranges. The rows are grouped by cause and not sorted by code, which is why the search is
 * linear. The resulting cause also selects the text shown to the user, message 230 + cause.
 */
#include "compiler/core/FileCause.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace compiler::cause {
namespace {

// One row of the table: a span of error codes that share a cause.
struct Range {
  int first;
  // Inclusive; equal to first when the row covers a single code.
  int last;
  // One of the constants of FileCause.h, 0 to 14.
  int cause;
};

// Windows error code ranges and the cause each one reports.
constexpr std::array kTable{
    Range{0, 0, kNone},
    Range{2, 2, kFileNotFound},
    Range{6, 6, kFileNotFound},
    Range{18, 18, kFileNotFound},
    Range{107, 107, kFileNotFound},
    Range{3, 3, kBadPath},
    Range{15, 15, kBadPath},
    Range{17, 17, kBadPath},
    Range{34, 34, kBadPath},
    Range{52, 53, kBadPath},
    Range{55, 55, kBadPath},
    Range{67, 67, kBadPath},
    Range{70, 70, kBadPath},
    Range{85, 85, kBadPath},
    Range{111, 111, kBadPath},
    Range{123, 125, kBadPath},
    Range{144, 144, kBadPath},
    Range{154, 154, kBadPath},
    Range{161, 161, kBadPath},
    Range{206, 206, kBadPath},
    Range{208, 208, kBadPath},
    Range{267, 267, kBadPath},
    Range{4, 4, kTooManyOpenFiles},
    Range{36, 36, kTooManyOpenFiles},
    Range{68, 68, kTooManyOpenFiles},
    Range{113, 113, kTooManyOpenFiles},
    Range{5, 5, kAccessDenied},
    Range{12, 12, kAccessDenied},
    Range{19, 19, kAccessDenied},
    Range{29, 29, kAccessDenied},
    Range{54, 54, kAccessDenied},
    Range{58, 58, kAccessDenied},
    Range{64, 65, kAccessDenied},
    Range{71, 71, kAccessDenied},
    Range{80, 80, kAccessDenied},
    Range{82, 82, kAccessDenied},
    Range{86, 86, kAccessDenied},
    Range{170, 170, kAccessDenied},
    Range{183, 183, kAccessDenied},
    Range{999, 999, kAccessDenied},
    Range{11, 11, kInvalidFile},
    Range{26, 26, kInvalidFile},
    Range{60, 60, kInvalidFile},
    Range{66, 66, kInvalidFile},
    Range{114, 114, kInvalidFile},
    Range{182, 182, kInvalidFile},
    Range{191, 191, kInvalidFile},
    Range{193, 193, kInvalidFile},
    Range{16, 16, kRemoveCurrentDir},
    Range{145, 145, kRemoveCurrentDir},
    Range{62, 62, kDirectoryFull},
    Range{24, 25, kBadSeek},
    Range{27, 27, kBadSeek},
    Range{30, 30, kBadSeek},
    Range{131, 132, kBadSeek},
    Range{20, 23, kHardIo},
    Range{57, 57, kHardIo},
    Range{59, 59, kHardIo},
    Range{88, 88, kHardIo},
    Range{117, 117, kHardIo},
    Range{995, 997, kHardIo},
    Range{32, 32, kSharingViolation},
    Range{33, 33, kLockViolation},
    Range{108, 108, kLockViolation},
    Range{167, 167, kLockViolation},
    Range{39, 39, kDiskFull},
    Range{112, 112, kDiskFull},
    Range{38, 38, kEndOfFile},
};

}  // namespace

// The first matching row wins. The rows do not overlap, so their order has no effect now; a new
// row that overlaps an earlier one would be hidden by it. Code 53 falls into the row 52 to 53 and
// gives kBadPath, 3, whose text is message 233.
int fromWinError(int winError) {
  const auto it = std::find_if(kTable.begin(), kTable.end(), [winError](const Range& r) {
    return winError >= r.first && winError <= r.last;
  });
  // A code in no row, such as 31 or a negative one, becomes kGeneric. The end test has to come
  // first, since the end iterator must not be dereferenced.
  return it == kTable.end() ? kGeneric : it->cause;
}

}  // namespace compiler::cause
