/*
 * Keeps one ordered handler list per message name and runs it on a post. Lookups work on the
 * caller's string_view; a std::string key is built only when a name is first registered.
 */
#include "game/core/MsgManager.h"

MsgManager& MsgManager::Ins() {
  static MsgManager bus;
  return bus;
}

void MsgManager::AddMsgListen(std::string_view name, const CallBack& call) {
  auto it = _msgs.find(name);
  if (it == _msgs.end())
    it = _msgs.emplace(std::string(name), std::vector<std::shared_ptr<const CallBack>>{}).first;
  it->second.push_back(std::make_shared<const CallBack>(call));
}

void MsgManager::RemoveMsgListen(std::string_view name, const CallBack& call) {
  auto it = _msgs.find(name);
  if (it == _msgs.end()) return;
  auto& list = it->second;
  for (auto h = list.begin(); h != list.end(); ++h)
    if (**h == call) {
      // Erasing invalidates the iterator, so the loop has to end here. A handler registered twice
      // keeps its second entry.
      list.erase(h);
      return;
    }
}

void MsgManager::DeleteMsgListen(std::string_view name) {
  auto it = _msgs.find(name);
  // Clearing keeps the vector in the map, so a dispatch running on this name reads length 0 and
  // stops after the current handler.
  if (it != _msgs.end()) it->second.clear();
}

void MsgManager::ClearAll() {
  _msgs.clear();
}

void MsgManager::ExecuteMsg(std::string_view name, const MsgArgs& args) {
  auto it = _msgs.find(name);
  if (it == _msgs.end()) return;
  // The map never erases names during a dispatch (ClearAll aside), so the list reference stays valid;
  // its length is read again before every call.
  auto& list = it->second;
  for (size_t i = 0; i < list.size(); ++i) {
    std::shared_ptr<const CallBack> handler = list[i];
    (*handler)(args);
  }
}

size_t MsgManager::ListenerCount(std::string_view name) const {
  auto it = _msgs.find(name);
  return it == _msgs.end() ? 0 : it->second.size();
}
