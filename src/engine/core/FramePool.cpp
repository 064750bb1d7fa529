#include "engine/core/FramePool.h"

#include <array>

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

struct FreeLists {
  std::array<FreeBlock*, kClasses> heads{};
  ~FreeLists() {
    for (FreeBlock* head : heads)
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
  }
};

FreeLists& Lists() {
  thread_local FreeLists lists;
  return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + FramePool::kGranule - 1) / FramePool::kGranule - 1; }

}  // namespace

void* FramePool::Allocate(std::size_t size) {
  if (!kPooled || size == 0 || size > kLargest) return ::operator new(size);
  const std::size_t c = ClassOf(size);
  FreeBlock*& head = Lists().heads[c];
  if (FreeBlock* b = head) {
    head = b->next;
    return b;
  }
  return ::operator new((c + 1) * kGranule);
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
