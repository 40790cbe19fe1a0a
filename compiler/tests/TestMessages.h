#pragma once
// A fixed message catalogue for the compiler tests: a few numbers with
// German words, every other number "<n>-text".

#include "compiler/core/CErrorList.h"
#include "compiler/core/Messages.h"
#include "platform/testing/FileBytes.h"

#include <string>
#include <vector>

namespace compiler::test {

class TestMessageSource : public MessageSource {
 public:
  std::optional<std::string> lookup(int number) const override {
    switch (number) {
      case 104:
        return "Zeile";
      case 211:
        return "Fehler";
      case 232:
        return "Datei nicht gefunden";
      case 233:
        return "Pfad nicht gefunden";
      default:
        return std::to_string(number) + "-text";
    }
  }
};

// The message numbers of the errors raised, in order.
inline std::vector<int> messageNumbers(const CErrorList& errors) {
  std::vector<int> out;
  for (const RawError& e : errors.raw()) out.push_back(e.message);
  return out;
}

using suite::testing::readBytes;
using suite::testing::writeBytes;

}  // namespace compiler::test
