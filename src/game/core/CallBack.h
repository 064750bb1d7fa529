#pragma once
// CallBack: a message handler bound to one object and one of its methods. Two handlers are equal when they
// are bound to the same object and the same method; removal uses that equality.
#include <cstring>
#include <functional>
#include <typeindex>

#include "game/core/MsgValue.h"

class CallBack {
 public:
  template <class T>
  CallBack(T* object, void (T::*method)(const MsgArgs&))
      : object_(object),
        type_(typeid(T)),
        call_([object, method](const MsgArgs& a) { (object->*method)(a); }) {
    static_assert(sizeof(method) <= sizeof(methodKey_));
    std::memcpy(methodKey_, &method, sizeof(method));
  }
  /// A handler identified by an object and a key of the caller's choice (free functions, tests).
  CallBack(const void* object, int key, std::function<void(const MsgArgs&)> call)
      : object_(object), type_(typeid(void)), call_(std::move(call)) {
    std::memcpy(methodKey_, &key, sizeof(key));
  }

  void operator()(const MsgArgs& args) const { call_(args); }
  bool operator==(const CallBack& o) const {
    return object_ == o.object_ && type_ == o.type_ &&
           std::memcmp(methodKey_, o.methodKey_, sizeof(methodKey_)) == 0;
  }
  const void* Object() const { return object_; }

 private:
  const void* object_;
  std::type_index type_;
  unsigned char methodKey_[2 * sizeof(void*)] = {};
  std::function<void(const MsgArgs&)> call_;
};
