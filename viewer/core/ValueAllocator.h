#pragma once
// Allocator for the large value arrays of recordings. Arrays of 2 MB and
// more are mapped on their own and marked for huge pages: a recording of
// millions of samples otherwise spends most of its load time in page faults.

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

namespace viewer {

template <typename T>
class ValueAllocator {
 public:
  using value_type = T;

  ValueAllocator() noexcept = default;
  template <typename U>
  ValueAllocator(const ValueAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBytes) return static_cast<T*>(::operator new(bytes));
    const std::size_t length = mappedLength(bytes);
    void* raw =
        ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) throw std::bad_alloc();
    // Keep only a huge-page aligned window, so the kernel can back it with huge pages.
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::size_t tail = start + length + kHugePage - (aligned + length);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + length), tail);
    ::madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<T*>(aligned);
  }

  void deallocate(T* p, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargeBytes) {
      ::operator delete(p);
      return;
    }
    ::munmap(p, mappedLength(bytes));
  }

  template <typename U>
  bool operator==(const ValueAllocator<U>&) const noexcept {
    return true;
  }

 private:
  static constexpr std::size_t kHugePage = std::size_t{2} << 20;
  static constexpr std::size_t kLargeBytes = kHugePage;
  static constexpr std::size_t kPage = 4096;
  static std::size_t mappedLength(std::size_t bytes) { return (bytes + kPage - 1) & ~(kPage - 1); }
};

}  // namespace viewer
