// Semantic actions of the code generator (@S(n) in the rules).

#include "compiler/core/CCodeGenerator.h"

#include "compiler/core/CErrorList.h"
#include "compiler/core/COptionSet.h"
#include "compiler/core/Exceptions.h"
#include "compiler/core/MessageNumbers.h"
#include "compiler/core/Messages.h"
#include "platform/text/Text.h"
#include "compiler/core/CharClasses.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <string>

namespace compiler {
namespace {

// IF label numbers are unique in the process and never reused.
std::atomic<long> g_ifLabelCounter{0};

// System words in the order of their index in the code.
constexpr std::array<std::string_view, 44> kSystemWords{
    "AFP1", "AFP2", "XXI1", "XXI2", "FXI1", "FXI2", "XWI1", "XWI2", "FWI1", "FWI2", "SPM1",
    "SPM2", "SPP1", "SPP2", "XX01", "XX02", "XX03", "XX04", "XX05", "XX06", "XX07", "XX08",
    "XX09", "XX10", "XX11", "XDI1", "XDI2", "XDIG", "XZI1", "XZI2", "XVI1", "XVI2", "DAW1",
    "DAW2", "DAW3", "DAW4", "ADW1", "ADW2", "ADW3", "ADW4", "ADW5", "ADW6", "ADW7", "ADW8"};

// Reads decimal digits at p; false when there is none. A source number of
// any length saturates far above every address instead of overflowing.
bool readNumber(char*& p, long& n) {
  // The cap applies after each digit, so n * 10 + 9 stays near 1.1e13 and fits a 64-bit long.
  constexpr long kCeiling = 1L << 40;
  // Without a digit both p and n stay as they were, so callers see the value they set beforehand.
  if (!isDigit(*p)) return false;
  n = 0;
  while (isDigit(*p)) n = std::min(kCeiling, n * 10 + (*p++ - '0'));
  return true;
}

// The end of the number at p: optional sign, digits, points and commas.
char* numberEnd(char* p) {
  // Returns p itself when no number starts there. A sign alone counts as one character, and the
  // order of points and commas is not checked.
  if (*p == '+' || *p == '-') ++p;
  while (isDigit(*p) || *p == '.' || *p == ',') ++p;
  return p;
}

// Stops at a stop character or the end of the text. The pointer is a copy, so callers move the
// input on by the length of the name.
std::string nameUpTo(const char* p, std::string_view stops) {
  std::string name;
  while (*p && stops.find(*p) == std::string_view::npos) name.push_back(*p++);
  return name;
}

// Bits count from 1 and repeat every eight: 1 gives 0x01, 8 gives 0x80 and 9 gives 0x01 again.
std::uint8_t bitByte(long n) { return static_cast<std::uint8_t>(1u << ((n - 1) & 7)); }

// The atomic step keeps numbers distinct even between generators that run in different threads.
long nextIfLabel() { return g_ifLabelCounter.fetch_add(1); }

}  // namespace

// Sorts the action number into its group. The groups use their default case for their last number,
// so a new number needs a case both here and in the group.
bool CCodeGenerator::action(int n, ActionContext& ctx) {
  switch (n) {
    case 0:
    case 1:
    case 2:
    case 31:
    case 32:
    case 41:
    case 42:
      return jumpAction(n, ctx);
    case 3:
    case 7:
    case 9:
    case 10:
    case 12:
    case 13:
    case 15:
    case 22:
    case 25:
    case 26:
      return valueAction(n, ctx);
    case 6:
      return systemWord(ctx);
    case 8:
      return realAtInput(ctx);
    case 11:
      return bitAddress(ctx);
    case 14:
      return bitList(ctx);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return ifAction(n, ctx);
    case 16:
    case 27:
    case 28:
    case 29:
    case 30:
      return inputAction(n, ctx);
    case 4:
    case 5:
    case 23:
    case 24:
      return symbolAction(n, ctx);
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
      return switchAction(n, ctx);
    default:
      fatal(msg::kUnknownNumber, ctx);
  }
}

bool CCodeGenerator::jumpAction(int n, ActionContext& ctx) {
  switch (n) {
    case 0: {
      // A jump target also ends at a point, while the label of action 1 runs up to the space.
      std::string name = nameUpTo(ctx.input, " .");
      ctx.input += name.size();
      addJumpRef(std::move(name), ctx);
      return true;
    }
    case 1: {
      std::string name = nameUpTo(ctx.input, " ");
      ctx.input += name.size();
      addLabel(std::move(name), ctx);
      return true;
    }
    case 2:
      jumpOffset();
      return true;
    case 31:
      // Numbers become decimal text, so a jump to 120 finds a label named "120" whichever action
      // made it.
      addJumpRef(std::to_string(ctx.x), ctx);
      return true;
    case 32:
      addLabel(std::to_string(ctx.x), ctx);
      return true;
    case 41:
      addJumpRef(std::string(ctx.token), ctx);
      return true;
    default:
      addLabel(std::string(ctx.token), ctx);
      return true;
  }
}

bool CCodeGenerator::valueAction(int n, ActionContext& ctx) {
  switch (n) {
    case 3:
      // The line number goes out in two bytes, where 65536 would come out as 0.
      if (ctx.lineNumber >= 65536) throwPlain(messages_, msg::kLineTooHigh);
      append('s', ctx.lineNumber);
      return true;
    case 7:
      // Evenness is judged over committed and pending bytes together, so one filler byte is
      // enough.
      if (codePosition() % 2) pending_.push_back(0x20);
      return true;
    case 9:
      // Only remembers the position; beginnEint later writes it into the first four bytes of the
      // code.
      headerPosition_ = static_cast<std::int64_t>(codePosition());
      return true;
    case 10:
      beginnEint();
      return true;
    case 12:
      // The zero is a placeholder that action 13 overwrites through headerByte_.
      headerByte_ = codePosition();
      pending_.push_back(0);
      return true;
    case 13:
      return halfDistance();
    case 15:
      padTo7();
      return true;
    case 22:
      pending_.push_back(bitByte(ctx.x));
      return true;
    case 25:
      appendFfp(static_cast<double>(ctx.x));
      return true;
    default:
      appendFfp(ctx.xr);
      return true;
  }
}

// Fills the byte left by action 12 with the length since the last mark, in units of two bytes:
// mark 0 and 10 pending bytes give 5. The mark then moves to the end, so the next call measures
// from there. Without an earlier action 12, headerByte_ lies outside the code and byteRef throws.
bool CCodeGenerator::halfDistance() {
  const std::size_t distance = pending_.size() - byteMark_;
  if (distance % 2) throwPlain(messages_, msg::kOddHalfDistance);
  byteRef(headerByte_) = static_cast<std::uint8_t>(distance / 2);
  byteMark_ = pending_.size();
  return true;
}

// Adds nothing when the position is already a multiple of 7; position 16 gets five zeros and ends
// at 21.
void CCodeGenerator::padTo7() {
  while (codePosition() % 7) pending_.push_back(0);
}

// The start of the word lies before the input, so the word is pieced together from both sides.
// After AD or SP it takes two characters back and two ahead, otherwise one back and three ahead.
// For SPM1 the input stands at "M1", and index 10 is emitted.
bool CCodeGenerator::systemWord(ActionContext& ctx) {
  const char* in = ctx.input;
  // The count of characters before the input guards the reads at in[-2] and in[-1] near the line
  // start.
  const std::size_t before = static_cast<std::size_t>(in - ctx.lineStart);
  const bool adOrSp = before >= 2 && ((in[-2] == 'A' && in[-1] == 'D') || (in[-2] == 'S' && in[-1] == 'P'));
  const std::size_t back = adOrSp ? 2 : std::min<std::size_t>(before, 1);
  const std::size_t take = adOrSp ? 2 : 3;
  char word[4];
  std::size_t n = 0;
  for (std::size_t i = back; i > 0; --i) word[n++] = *(in - i);
  for (std::size_t i = 0; i < take && in[i] && n < sizeof word; ++i) word[n++] = in[i];
  const std::string_view w(word, n);
  for (std::size_t i = 0; i < kSystemWords.size(); ++i) {
    if (kSystemWords[i] != w) continue;
    // Only the characters ahead are consumed; those before the input were already passed.
    ctx.input += take;
    append('s', static_cast<std::int64_t>(i));
    return true;
  }
  throwPlain(messages_, msg::kUnknownSystemWord);
}

bool CCodeGenerator::realAtInput(ActionContext& ctx) {
  char* end = numberEnd(ctx.input);
  // The commas are changed in the line itself, so later readers of this text see points.
  for (char* p = ctx.input; p < end; ++p)
    if (*p == ',') *p = '.';
  double value = 0;
  std::size_t used = 0;
  if (platform::text::scanDouble(std::string_view(ctx.input, static_cast<std::size_t>(end - ctx.input)),
                                 value, &used))
    ctx.input += used;
  appendFfp(static_cast<float>(value));
  return true;
}

// The letter just before the input selects the form, and two bytes result: a byte address and a
// bit mask. "A2.10" gives 4 + 9 / 8 = 5 and mask 0x02; "M17" gives 2 and 0x01. When no form fits,
// nothing is emitted and the input stays put, yet the action succeeds.
bool CCodeGenerator::bitAddress(ActionContext& ctx) {
  if (ctx.input == ctx.lineStart) return true;
  const char letter = ctx.input[-1];
  char* p = ctx.input;
  long a = 0;
  long b = 0;
  if ((letter == 'A' || letter == 'E') && isDigit(p[0]) && p[1]) {
    a = p[0] - '0';
    // Steps over the digit and one separator, whatever character that is.
    p += 2;
    readNumber(p, b);
    pending_.push_back(static_cast<std::uint8_t>(((a - 1) * 4 + (b - 1) / 8) % 256));
    pending_.push_back(bitByte(b));
  } else if (letter == 'K' && isDigit(p[0])) {
    a = *p++ - '0';
    pending_.push_back(0);
    pending_.push_back(bitByte(a));
  } else if (letter == 'M' && readNumber(p, b)) {
    pending_.push_back(static_cast<std::uint8_t>((b - 1) / 8));
    pending_.push_back(bitByte(b));
  }
  ctx.input = p;
  return true;
}

// Collects bit numbers 1 to 6, separated by commas and closed by a space: "1,3,6 " gives 1 + 4 +
// 32 = 0x25. A repeated number sets its bit once but counts twice towards the limit.
bool CCodeGenerator::bitList(ActionContext& ctx) {
  constexpr int kMaxBits = 6;
  unsigned mask = 0;
  int count = 0;
  int error = 0;
  char* p = ctx.input;
  for (;;) {
    long n = 0;
    if (!readNumber(p, n)) {
      error = msg::kExpectedOther;
      break;
    }
    if (++count > kMaxBits) {
      error = msg::kBitListTooLong;
      break;
    }
    // The range test must come before the shift, since a saturated number would shift far beyond
    // the mask.
    if (n < 1 || n > kMaxBits) {
      error = msg::kOutOfRange;
      break;
    }
    mask |= 1u << (n - 1);
    if (*p == ',') {
      ++p;
      continue;
    }
    if (*p != ' ') error = msg::kExpectedOther;
    break;
  }
  // The two bytes are emitted even after an error; the false result tells the caller that the
  // action failed.
  append('s', mask);
  const std::size_t at = ctx.lineOffset + static_cast<std::size_t>(p - ctx.lineStart);
  ctx.input = p;
  if (error) rawError(ctx, error, at);
  return error == 0;
}

bool CCodeGenerator::ifAction(int n, ActionContext& ctx) {
  const std::size_t at = ctx.inputOffset();
  switch (n) {
    case 17:
      // Parent and depth are taken from the old top before the push, so an outermost IF gets
      // parent -1 and depth 1.
      ifEntries_.push_back({ifTop_, ifDepth() + 1, false, nextIfLabel()});
      ifTop_ = static_cast<int>(ifEntries_.size()) - 1;
      return true;
    case 18: {
      if (ifTop_ < 0 || ifEntries_[static_cast<std::size_t>(ifTop_)].elseSeen) {
        rawError(ctx, msg::kElseWithoutIf, at);
        return false;
      }
      // Must be a copy, because push_back may move the entries. ELSE keeps parent, depth and
      // label, so the local jumps and labels of both branches share one name.
      const IfEntry open = ifEntries_[static_cast<std::size_t>(ifTop_)];
      ifEntries_.push_back({open.parent, open.depth, true, open.label});
      ifTop_ = static_cast<int>(ifEntries_.size()) - 1;
      return true;
    }
    case 19:
      if (ifTop_ < 0) {
        rawError(ctx, msg::kEndifWithoutIf, at);
        return false;
      }
      // The entry stays in the list, so older snapshots can still point to it. With IF as 0, a
      // nested IF as 1 and its ELSE as 2, ENDIF goes back to 0.
      ifTop_ = ifEntries_[static_cast<std::size_t>(ifTop_)].parent;
      return true;
    case 20:
      // Checks that an IF without ELSE is open, and changes nothing.
      if (ifTop_ >= 0 && !ifEntries_[static_cast<std::size_t>(ifTop_)].elseSeen) return true;
      rawError(ctx, msg::kNoOpenIf, at);
      return false;
    default:
      return ifLevel0(ctx.lineNumber);
  }
}

bool CCodeGenerator::inputAction(int n, ActionContext& ctx) {
  switch (n) {
    case 16:
      rawError(ctx, msg::kExpectedOther, ctx.inputOffset());
      return false;
    case 27:
      for (char *p = ctx.input, *end = numberEnd(ctx.input); p < end; ++p)
        if (*p == ',') *p = '.';
      return true;
    case 28:
      // Refuses to step back beyond the start of the line.
      if (static_cast<std::size_t>(ctx.input - ctx.lineStart) < ctx.literalLength) return false;
      ctx.input -= ctx.literalLength;
      return true;
    case 29:
      ctx.savedInput = ctx.input;
      return true;
    default:
      if (!ctx.savedInput) fatal(msg::kNoSavedInput, ctx);
      ctx.input = ctx.savedInput;
      return true;
  }
}

bool CCodeGenerator::ifLevel0(int line) {
  if (ifTop_ < 0) return true;
  rawLineError(line, msg::kIfOpen);
  options_.linkError = true;
  quiet_ = true;
  // Dropping the open IFs after one report keeps the next check from reporting them again.
  ifTop_ = -1;
  return false;
}

}  // namespace compiler
