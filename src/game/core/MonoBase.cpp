/*
 * Passes registrations, removals and posts on to MsgManager, and keeps a copy of each registered
 * handler so that OnDestroy can take them off the bus again.
 */
#include "game/core/MonoBase.h"

#include "game/core/MsgManager.h"

void MonoBase::RegisterMsg(std::string_view msg, const CallBack& call) {
  if (!Message) Message.emplace();
  auto it = Message->find(msg);
  if (it == Message->end()) it = Message->emplace(std::string(msg), std::vector<CallBack>{}).first;
  it->second.push_back(call);
  MsgManager::Ins().AddMsgListen(msg, call);
}

void MonoBase::RemoveMsg(std::string_view msg, const CallBack& call) {
  MsgManager::Ins().RemoveMsgListen(msg, call);
}

void MonoBase::ExecuteMsg(std::string_view msg, const MsgArgs& args) {
  MsgManager::Ins().ExecuteMsg(msg, args);
}

void MonoBase::OnDestroy() {
  if (!Message) return;
  // A handler already taken off through RemoveMsg is still in the record; removing it again finds
  // no match and changes nothing.
  for (const auto& [name, calls] : *Message)
    for (const CallBack& call : calls) MsgManager::Ins().RemoveMsgListen(name, call);
}
