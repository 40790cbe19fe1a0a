#pragma once
// Message texts taken from one of the compiler's language libraries.

#include "compiler/core/Messages.h"

namespace platform::res {
class ResourceLibrary;
}

namespace compiler {

class LibraryMessageSource : public MessageSource {
 public:
  explicit LibraryMessageSource(const platform::res::ResourceLibrary& lib) : lib_(lib) {}
  std::optional<std::string> lookup(int number) const override;

 private:
  const platform::res::ResourceLibrary& lib_;
};

}  // namespace compiler
