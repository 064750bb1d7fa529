#pragma once
// MsgManager: the process-wide message bus. A post runs every handler registered for the name at once, in
// registration order, on the posting thread. The handler list is not copied for a post: a handler added to
// the name during the dispatch is reached in the same dispatch, and a handler removed during it shifts the
// ones behind it forward. A handler may post further messages (nested dispatch).
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/core/CallBack.h"

class MsgManager {
 public:
  /// The single bus, created on first use and kept for the whole process.
  static MsgManager& Ins();

  /// Appends `call` to the list of `name` (duplicates are allowed and run twice).
  void AddMsgListen(std::string_view name, const CallBack& call);
  /// Removes the first handler of `name` equal to `call`; nothing when there is none.
  void RemoveMsgListen(std::string_view name, const CallBack& call);
  /// Empties the list of `name` (the name stays known).
  void DeleteMsgListen(std::string_view name);
  void ClearAll();
  /// Dispatch. A name nobody registered does nothing. An exception in a handler ends this dispatch there
  /// and reaches the poster.
  void ExecuteMsg(std::string_view name, const MsgArgs& args = {});

  /// Handlers currently registered for `name` (tests and the console).
  size_t ListenerCount(std::string_view name) const;

 private:
  struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  // Handlers are shared so that one being called stays alive while the list grows or shrinks under it.
  std::unordered_map<std::string, std::vector<std::shared_ptr<const CallBack>>, NameHash, std::equal_to<>>
      _msgs;
};
