#pragma once
// For tests of windows that post game messages: every message posted through MsgManager is recorded as its
// name followed by its integer arguments ("OnGetCoin 100"), in the order posted. Stop with StopRecording.
#include <string>
#include <string_view>
#include <vector>

#include "game/core/CallBack.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"

namespace testsupport {

inline void RecordPostedMessages(std::vector<std::string>& posted) {
  for (std::string_view name : MSG::All)
    MsgManager::Ins().AddMsgListen(
        name, CallBack(&posted, static_cast<int>(name.size()), [&posted, name](const MsgArgs& a) {
          std::string entry(name);
          for (const MsgValue& v : a)
            if (v.IsInt()) entry += " " + std::to_string(v.AsInt());
          posted.push_back(entry);
        }));
}

inline void StopRecording() {
  for (std::string_view name : MSG::All) MsgManager::Ins().DeleteMsgListen(name);
}

}  // namespace testsupport
