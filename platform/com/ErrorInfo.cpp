/*
 * Routes error information through a replaceable pair of functions; until another store is
 * attached, they use a thread-local slot of this copy, where a newer set overwrites an untaken
 * one.
 */
#include "platform/com/ErrorInfo.h"

#include <atomic>
#include <utility>

namespace platform::com {
namespace {

thread_local std::optional<ErrorInfo> tLastError;

void localSet(ErrorInfo info) { tLastError = std::move(info); }
std::optional<ErrorInfo> localTake() { return std::exchange(tLastError, std::nullopt); }

constexpr ErrorInfoStore kLocalStore{&localSet, &localTake};
std::atomic<const ErrorInfoStore*> gStore{&kLocalStore};

}  // namespace

void setErrorInfo(ErrorInfo info) { gStore.load()->set(std::move(info)); }

std::optional<ErrorInfo> takeErrorInfo() { return gStore.load()->take(); }

const ErrorInfoStore* errorInfoStore() { return gStore.load(); }

// Only the pointer is kept, so the store must outlive its use; null restores the local one.
void attachErrorInfoStore(const ErrorInfoStore* store) { gStore = store ? store : &kLocalStore; }

}  // namespace platform::com
