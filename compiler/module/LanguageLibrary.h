#pragma once
// The module's language: one library of message texts for every compiler
// object in the process. Loading, freeing and every lookup hold one lock, so
// a lookup on a compile thread never sees a half-changed library.

#include "compiler/core/Messages.h"
#include "platform/res/ResourceLibrary.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

namespace ostrel {

class LanguageLibrary : public compiler::MessageSource {
 public:
  // The process's one instance and the messages read through it.
  static LanguageLibrary& instance();
  static const compiler::Messages& messages();

  std::optional<std::string> lookup(int number) const override;
  // 7 German, 9 English, 0 none loaded.
  std::int32_t language() const;
  // Loads the library of language v from the program folder, where the
  // module lies; the failure text, or nothing on success.
  std::optional<std::string> select(std::int32_t v);

 private:
  mutable std::mutex lock_;
  platform::res::ResourceLibrary library_;
  std::int32_t language_ = 0;
};

}  // namespace ostrel
