#include "engine/core/Object.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace engine {

namespace {
uint64_t g_nextInstanceId = 1;

#if !defined(__SANITIZE_ADDRESS__)
// Every object makes a lifetime token, freed with the last handle to it: the token blocks go to a free list
// instead of back to the heap, so a scene that keeps making and dropping objects stops allocating them once
// it has warmed up. Per thread, as handles may be dropped off the main thread. (The sanitizer build keeps
// plain blocks, to catch a handle used after its block was freed.)
constexpr size_t kTokenBlock = 32;
struct FreeBlock {
  FreeBlock* next;
};
thread_local FreeBlock* t_freeTokens = nullptr;

template <class T>
struct TokenAllocator {
  using value_type = T;
  TokenAllocator() = default;
  template <class U>
  TokenAllocator(const TokenAllocator<U>&) {}
  T* allocate(size_t n) {
    static_assert(sizeof(T) <= kTokenBlock && alignof(T) <= alignof(std::max_align_t));
    if (n == 1 && t_freeTokens) {
      FreeBlock* block = t_freeTokens;
      t_freeTokens = block->next;
      return reinterpret_cast<T*>(block);
    }
    return static_cast<T*>(::operator new(std::max(n * sizeof(T), kTokenBlock)));
  }
  void deallocate(T* p, size_t n) {
    if (n != 1) {
      ::operator delete(p);
      return;
    }
    auto* block = reinterpret_cast<FreeBlock*>(p);
    block->next = t_freeTokens;
    t_freeTokens = block;
  }
  template <class U>
  bool operator==(const TokenAllocator<U>&) const {
    return true;
  }
};

std::shared_ptr<Lifetime> NewToken() {
  return std::allocate_shared<Lifetime>(TokenAllocator<Lifetime>());
}
#else
std::shared_ptr<Lifetime> NewToken() {
  return std::make_shared<Lifetime>();
}
#endif
}  // namespace

Object::Object() : id_(g_nextInstanceId++), life_(NewToken()) {}

Object::~Object() {
  life_->alive = false;
}

uint64_t Object::NextInstanceId() {
  return g_nextInstanceId;
}

}  // namespace engine
