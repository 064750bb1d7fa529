#pragma once
// Object: the base of everything in a scene that game code may hold across frames (nodes, components).
// Handle<T>: a reference that answers "gone" once its object has been deleted (end-of-frame destruction),
// instead of dangling. Copying a handle is cheap (one shared control block per object).
#include <cstdint>
#include <memory>
#include <type_traits>

namespace engine {

struct Lifetime {
  bool alive = true;
};

class Object {
 public:
  Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  /// Unique for the whole process, never reused; 0 is never a valid id.
  uint64_t InstanceId() const { return id_; }
  /// The id the next object made will get (what a stretch of code created is the ids it used up).
  static uint64_t NextInstanceId();
  const std::shared_ptr<Lifetime>& LifetimeToken() const { return life_; }

 private:
  uint64_t id_;
  std::shared_ptr<Lifetime> life_;
};

template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* object) : ptr_(object) {
    if (object) life_ = static_cast<const Object*>(object)->LifetimeToken();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

  /// The object, or nullptr when it is gone (or the handle was never set).
  T* Get() const { return life_ && life_->alive ? ptr_ : nullptr; }
  bool IsGone() const { return Get() == nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() {
    ptr_ = nullptr;
    life_.reset();
  }
  /// Same object (gone handles to the same object still compare equal).
  template <class U>
  bool operator==(const Handle<U>& other) const {
    return static_cast<const void*>(ptr_) == static_cast<const void*>(other.Raw());
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  /// The stored pointer even when gone: for identity comparisons only, never dereference.
  T* Raw() const { return ptr_; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<const Lifetime> life_;
};

}  // namespace engine
