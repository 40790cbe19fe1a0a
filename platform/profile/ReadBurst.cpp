/*
 * Keeps the thread's outermost burst in a thread-local pointer that inner bursts neither replace
 * nor clear, so documents kept through current() share one map until forget() or that burst's end.
 */
#include "platform/profile/ReadBurst.h"

#include "platform/profile/ProfileDocument.h"

namespace platform::profile {
namespace {

thread_local ReadBurst* outermostBurst = nullptr;

}  // namespace

ReadBurst::ReadBurst() : outermost_(outermostBurst == nullptr) {
  if (outermost_) outermostBurst = this;
}

ReadBurst::~ReadBurst() {
  if (outermost_) outermostBurst = nullptr;
}

ReadBurst* ReadBurst::current() { return outermostBurst; }

// The pointer is borrowed: forget() or a keep() under the same name can free the document.
const ProfileDocument* ReadBurst::find(std::string_view file) const {
  const auto it = docs_.find(file);
  return it == docs_.end() ? nullptr : it->second.get();
}

void ReadBurst::keep(std::string_view file, std::shared_ptr<const ProfileDocument> doc) {
  docs_.insert_or_assign(std::string(file), std::move(doc));
}

void ReadBurst::forget() { docs_.clear(); }

}  // namespace platform::profile
