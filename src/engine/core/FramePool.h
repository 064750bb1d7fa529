#pragma once
// FramePool: recycled memory for small, short-lived blocks of a few fixed sizes, the coroutine frames of
// timed sequences above all (a runner's jump starts one every time it jumps). Blocks are kept per size
// class on a free list of their thread and never go back to the system: the pool is as large as the most
// blocks alive at once. Sanitizer builds allocate plainly, so a use after free is still caught.
#include <cstddef>
#include <new>

namespace engine {

class FramePool {
 public:
  /// Blocks above this size come from the global allocator.
  static constexpr std::size_t kLargest = 2048;
  static constexpr std::size_t kGranule = 64;

  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size) noexcept;
};

/// A standard allocator on the pool (for std::allocate_shared of the small records sequences share).
template <class T>
struct FramePoolAllocator {
  using value_type = T;
  FramePoolAllocator() = default;
  template <class U>
  FramePoolAllocator(const FramePoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(FramePool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FramePool::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const FramePoolAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine
