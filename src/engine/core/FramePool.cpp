#include "engine/core/FramePool.h"

#include <array>
#include <cstddef>

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

struct FreeBlock {
  FreeBlock* next;
};

constexpr std::size_t kClasses = FramePool::kLargest / FramePool::kGranule;
// An empty free list is refilled with this many blocks at once: a round whose jumps and timers overlap a
// little more than before costs one allocation, not one per block.
constexpr std::size_t kBlocksPerSlab = 16;

// A slab's header sits in front of its blocks; the slabs of a thread are chained for the thread's end.
struct alignas(std::max_align_t) Slab {
  Slab* next;
};

struct FreeLists {
  std::array<FreeBlock*, kClasses> heads{};
  Slab* slabs = nullptr;
  ~FreeLists() {
    while (slabs) {
      Slab* next = slabs->next;
      ::operator delete(slabs);
      slabs = next;
    }
  }
};

FreeLists& Lists() {
  thread_local FreeLists lists;
  return lists;
}

std::size_t ClassOf(std::size_t size) {
  return (size + FramePool::kGranule - 1) / FramePool::kGranule - 1;
}

}  // namespace

void* FramePool::Allocate(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  FreeBlock*& head = Lists().heads[c];
  if (!head) {
    const std::size_t blockSize = (c + 1) * kGranule;
    auto* slab = static_cast<Slab*>(::operator new(sizeof(Slab) + kBlocksPerSlab * blockSize));
    slab->next = Lists().slabs;
    Lists().slabs = slab;
    auto* first = reinterpret_cast<std::byte*>(slab + 1);
    for (std::size_t i = kBlocksPerSlab; i-- > 0;) {
      auto* b = reinterpret_cast<FreeBlock*>(first + i * blockSize);
      b->next = head;
      head = b;
    }
  }
  FreeBlock* b = head;
  head = b->next;
  return b;
}

void FramePool::Free(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (!kPooled || size == 0 || size > kLargest) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  FreeBlock*& head = Lists().heads[ClassOf(size)];
  b->next = head;
  head = b;
}

}  // namespace engine
