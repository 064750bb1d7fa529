#include "game/services/ShareManager.h"

#include "game/profile/GameClock.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/SaveTransaction.h"
#include "game/services/SdkSendManager.h"
#include "game/services/SocialSdk.h"

std::string ShareManager::Description(int language) {
  switch (language) {
    case 0:
      return "冲呀！蠢萌跑酷让你笑得停不下来，最欢乐的竞技比赛快来跟我一起挑战";
    case 1:
      return "衝呀！蠢萌跑酷讓妳笑得停不下來，最歡樂的競技比賽快來跟我一起挑戰";
    default:
      return "Dash on! Silly, cute parkour that keeps you laughing: the most fun race around. Come and play "
             "with me";
  }
}

void ShareManager::Share(bool iPhonePlatform, const ShowTip& showTip) {
  if (!SocialSdk::IsInitialised()) return;
  SocialSdk::ShareContent content;
  content.link = iPhonePlatform ? IPhoneStoreLink : OtherStoreLink;
  content.title = "Quorvale";
  content.pictureLink = PictureLink;
  content.description = Description(GameLocalSave::GetInt(GameLocalSave::Key::GameLanguage, 0));
  SdkSendManager::SendPair("Share");
  SocialSdk::Share(content, [showTip](const SocialSdk::ShareResult& result) {
    if (result.cancelled) {
      if (showTip) showTip("取消分享");
    } else if (!result.error.empty()) {
      if (showTip) showTip("网络可能不正常,请稍后再试");
    } else {
      OnShareSucceeded(showTip);
    }
  });
}

bool ShareManager::OnShareSucceeded(const ShowTip& showTip) {
  // The game clock never runs backwards and counts days in one zone, so "a later day than the last paid
  // share" cannot be made true twice by moving the clock or the zone back and forth.
  SaveTransaction share;  // the day's stamp, its gems and the game clock's reading together
  const engine::DateTime now = GameClock::Now();
  const std::optional<engine::DateTime> last = GameLocalSave::GetTime(GameLocalSave::Key::ShareTime);
  const bool sameDayOrEarlier =
      last && GameClock::DayNumber(now.unixMillis) <= GameClock::DayNumber(last->unixMillis);
  // A stamp ahead of the game clock (written before it existed) stays: the day it names is not paid again.
  if (!last || now.unixMillis >= last->unixMillis) GameLocalSave::SetTime(GameLocalSave::Key::ShareTime, now);
  if (sameDayOrEarlier) {
    if (showTip) showTip("分享成功");
    return false;
  }
  if (showTip) showTip("分享成功,获得50钻石");
  GameMineModel::Ins().AddGem(DailyShareGems);
  return true;
}
