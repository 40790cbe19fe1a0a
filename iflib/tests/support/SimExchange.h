#pragma once
// Runs built requests against the in-process controller simulator, or
// against a peer that answers every telegram with one crafted reply text.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "iflib/tests/support/BuiltRequest.h"
#include "iflib/tests/support/ScriptedHost.h"
#include "tools/kvxsim/SimController.h"
#include "tools/kvxsim/SimFraming.h"

namespace iflib::testing {

using Builder = std::function<int(ProtoRequest*, int)>;

// Builds the request (build 0 then 1) and runs it against `sim`; result
// and resultSize set by the caller through `request`.
struct Exchange {
  BuiltRequest built;
  std::vector<std::string> sent;
  int code = -1;
  std::uint32_t value = 0;

  explicit Exchange(const Builder& builder) : built(BuiltRequest::make(builder)) {}
  Exchange& result(void* r, std::uint32_t size) {
    built.request.result = r;
    built.request.resultSize = size;
    return *this;
  }
  // Runs to the end; returns the result code.
  int run(tools::kvxsim::SimController& sim) {
    ScriptedHost host(built.request, [&sim](std::string_view s) { return sim.receive(s); });
    EXPECT_TRUE(host.run());
    EXPECT_FALSE(host.timerRunning());
    sent = host.sent();
    value = host.resultValue();
    return code = host.resultCode();
  }
  // Runs against a peer that acknowledges every poll and answers every
  // telegram with ACK and `replyText` framed from station 1.
  int runCrafted(const std::string& replyText) {
    ScriptedHost host(built.request, [replyText](std::string_view s) -> std::vector<std::string> {
      if (!s.empty() && s[0] == 0x05) return {std::string(1, 0x06)};
      return {std::string(1, 0x06) + tools::kvxsim::frameReply(1, replyText)};
    });
    EXPECT_TRUE(host.run());
    return code = host.resultCode();
  }
  // The telegram texts sent (polls left out).
  std::vector<std::string> telegrams() const {
    std::vector<std::string> out;
    for (const std::string& s : sent)
      if (s.size() >= 4 && s[0] == 0x02) out.push_back(s.substr(1, s.size() - 4));
    return out;
  }
};

}  // namespace iflib::testing
