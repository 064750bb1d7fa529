#pragma once
// MonoBase: the base of every behaviour of the game. Handlers it registers on the bus are removed in its
// removal hook, so a component's registrations live exactly as long as the component.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/core/CallBack.h"
#include "game/core/MsgValue.h"

class MonoBase : public engine::Behaviour {
 public:
  /// Records the handler and adds it to the bus.
  void RegisterMsg(std::string_view msg, const CallBack& call);
  template <class T>
  void RegisterMsg(std::string_view msg, void (T::*method)(const MsgArgs&)) {
    RegisterMsg(msg, CallBack(static_cast<T*>(this), method));
  }

 protected:
  /// Removes the handler from the bus only; this component's own record keeps it.
  void RemoveMsg(std::string_view msg, const CallBack& call);
  template <class T>
  void RemoveMsg(std::string_view msg, void (T::*method)(const MsgArgs&)) {
    RemoveMsg(msg, CallBack(static_cast<T*>(this), method));
  }
  void ExecuteMsg(std::string_view msg, const MsgArgs& args = {});

  /// Removal hook: takes every recorded handler off the bus. Subclasses call it first.
  void OnDestroy() override;

  /// Handlers this component registered, by message name; absent until the first registration.
  std::optional<std::map<std::string, std::vector<CallBack>, std::less<>>> Message;
};
