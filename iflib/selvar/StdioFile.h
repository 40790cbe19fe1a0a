#pragma once
// A C stream that closes when its owner goes.

#include <cstdio>
#include <memory>

namespace iflib::selvar {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace iflib::selvar
