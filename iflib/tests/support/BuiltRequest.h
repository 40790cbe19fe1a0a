#pragma once
// A request built the way the host builds it: build 0 for the size, a
// buffer of exactly that size (so the sanitizer sees any write beyond it),
// then build 1 with the same arguments.

#include <cstdint>
#include <vector>

#include "iflib/contract/ProtoRequest.h"

namespace iflib::testing {

struct BuiltRequest {
  ProtoRequest request;
  std::vector<std::uint8_t> buffer;
  int size = 0;       // what build 0 returned
  int buildCode = 0;  // what build 1 returned

  // `builder(ProtoRequest*, int build)`.
  template <typename Builder>
  static BuiltRequest make(Builder&& builder, std::uint8_t station = 1) {
    BuiltRequest b;
    b.size = builder(&b.request, 0);
    if (b.size > 0) {
      b.buffer.resize(static_cast<std::size_t>(b.size));
      b.request.buffer = b.buffer.data();
    }
    b.buildCode = builder(&b.request, 1);
    b.request.station = station;
    return b;
  }

  template <typename T>
  void setResult(std::vector<T>& out, std::uint32_t size) {
    request.result = out.data();
    request.resultSize = size;
  }
};

}  // namespace iflib::testing
