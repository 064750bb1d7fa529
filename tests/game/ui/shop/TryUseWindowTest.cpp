// The try-out offer: a paid video puts the offer's look on for the coming round (the saved look stays),
// the Count-th video grants it, closing changes nothing; the window always runs its continue action once.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "engine/platform/RewardedVideo.h"
#include "game/match/TryUseOffer.h"
#include "game/ui/shop/TryUseWindow.h"
#include "support/ExpectErrorLog.h"

namespace {

// Plays the try-out offer through the UI tree: a test fills the offer table, opens the window,
// clicks its buttons by path and then compares what is worn, owned, saved and counted. The member
// `started` is handed to Counter as the continue action, so it shows whether the round was started
// and how often. SetUp makes a video available, and a test that needs the opposite changes that
// before opening. Offer has to run before OpenOffer, and any saved progress has to be seeded
// before it too.
constexpr const char* kPop = "TryUseWindow/mask/PopUp/";

class TryUse : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    engine::RewardedVideo::SetReadyFromText("always");
  }
  // Clears the table first, so the entry with id "0" is the only candidate and its progress sits
  // under the key that Progress reads.
  void Offer(int count, int64_t reward, int64_t tried) {
    auto& offers = GameMineModel::Ins().TryUseRewardConfigs;
    offers.clear();
    TryUseRewardConfig c;
    c.Id = "0";
    c.Count = count;
    c.Reward = reward;
    c.Try = tried;
    c.DescName = "速度达人";
    // The text holds a backslash and an n as two characters; the first test expects a real line
    // break on the label.
    c.Desc = "速度成长更快\\n轻松甩开对手";
    c.Icon = "Try2000001001";
    offers["0"] = c;
  }
  TryUseWindow* OpenOffer() {
    const bool opened = TryUseOffer::OfferBeforeRound(uiRoot, Counter(started, 7));
    EXPECT_TRUE(opened);
    Frames(8);
    return uiRoot->GetComponentInChildren<TryUseWindow>();
  }
  // The ASSERT leaves only this helper, not the calling test, so later expectations still run when
  // no video opened.
  void WatchVideo() {
    Click(std::string(kPop) + "try");
    ASSERT_TRUE(engine::RewardedVideo::IsShowing());
    engine::RewardedVideo::FinishNow();
    Frames(2);
  }
  static int Progress() { return GameLocalSave::GetInt("TryUseGetRewardCountKey_0", 0); }
  int started = 0;
};

TEST_F(TryUse, AnOfferOfOneVideoGrantsTheLookAtOnceAndStartsTheRoundInIt) {
  Offer(1, 2000001001, 2000001001);
  OpenOffer();
  EXPECT_EQ(TextAt(std::string(kPop) + "progressText"), "0/1");
  EXPECT_EQ(TextAt(std::string(kPop) + "prop/desc1"), "速度成长更快\n轻松甩开对手");
  WatchVideo();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Worn(), "2000001001") << "the round's runner is dressed from the profile";
  EXPECT_EQ(SavedLook(), "1000001001") << "the saved look stays";
  EXPECT_TRUE(Owned("2000001001"));
  EXPECT_TRUE(ShopLook::RoleOwned(2));
  EXPECT_EQ(Progress(), 1);
  EXPECT_EQ(uiRoot->GetComponentInChildren<TryUseWindow>(), nullptr);
  EXPECT_EQ(Tips().back(), "皮肤已领取,请到衣柜进行查看");
  int index = 0;
  EXPECT_FALSE(GameMineModel::Ins().SetTryUseActivity(index)) << "an owned look is not offered again";
}

TEST_F(TryUse, ProgressCarriesOverAndTheCountthVideoGrants) {
  Offer(3, 3000001001, 3000001001);
  // Two of three videos are already saved, so a single one reaches 3 and grants; the label and the
  // bar must show 2/3 before it.
  GameLocalSave::SetInt("TryUseGetRewardCountKey_0", 2);
  OpenOffer();
  EXPECT_EQ(TextAt(std::string(kPop) + "progressText"), "2/3");
  EXPECT_NEAR(uiRoot->Find(std::string(kPop) + "progress/val")->GetComponent<engine::Image>()->fillAmount,
              2.0f / 3.0f, 1e-5f);
  WatchVideo();
  EXPECT_EQ(Progress(), 3);
  EXPECT_TRUE(Owned("3000001001"));
  EXPECT_EQ(started, 1);
}

TEST_F(TryUse, AVideoShortOfTheCountOnlyLendsTheLook) {
  Offer(3, 3000001001, 3000001001);
  OpenOffer();
  WatchVideo();
  EXPECT_EQ(Progress(), 1);
  EXPECT_FALSE(Owned("3000001001"));
  EXPECT_FALSE(ShopLook::RoleOwned(3));
  EXPECT_EQ(Worn(), "3000001001");
  EXPECT_EQ(started, 1);
}

TEST_F(TryUse, ClosingStartsTheRoundInTheSavedLookAndKeepsTheProgress) {
  Offer(3, 3000001001, 3000001001);
  // A non-zero start tells "kept" apart from "never written", because Progress gives 0 for a
  // missing key.
  GameLocalSave::SetInt("TryUseGetRewardCountKey_0", 1);
  OpenOffer();
  Click(std::string(kPop) + "close");
  EXPECT_EQ(started, 1);
  EXPECT_EQ(Progress(), 1);
  EXPECT_EQ(Worn(), "1000001001");
  EXPECT_EQ(uiRoot->GetComponentInChildren<TryUseWindow>(), nullptr);
}

TEST_F(TryUse, WithoutAVideoTheWindowTipsAndWaits) {
  Offer(3, 3000001001, 3000001001);
  engine::RewardedVideo::SetReadyFromText("never");
  OpenOffer();
  Click(std::string(kPop) + "try");
  // The continue action must stay unused here, since the window is still open and can yet be
  // closed or retried.
  EXPECT_EQ(started, 0);
  EXPECT_NE(uiRoot->GetComponentInChildren<TryUseWindow>(), nullptr);
  EXPECT_EQ(Tips().back(), "网络可能不正常,请稍后再试");
}

TEST_F(TryUse, AGrantedTryLookThatDiffersFromTheShownOneEndsTheOfferToo) {
  // The offer shows the cat in cherry and lends it in sky blue.
  Offer(1, 2000001001, 2000001002);
  OpenOffer();
  WatchVideo();
  EXPECT_EQ(Worn(), "2000001002");
  EXPECT_TRUE(Owned("2000001002"));
  EXPECT_TRUE(Owned("2000001001")) << "the look the offer promised is granted with it";
  int index = 0;
  EXPECT_FALSE(GameMineModel::Ins().SetTryUseActivity(index)) << "the offer does not come back for ever";
  EXPECT_FALSE(TryUseOffer::OfferBeforeRound(uiRoot, Counter(started, 8)));
}

TEST_F(TryUse, AShortTryThatNamesNoKnownLookLendsTheShownLook) {
  // Declared ahead of the steps that log: an error line that no live scope claims fails the test,
  // and so does a scope that claimed none.
  testsupport::ExpectErrorLog unknown("tries 1001005, which the role table does not know");
  // "1001" alone keeps the shown skin and colour: 1001 + 005 + 003 is not in the role table.
  Offer(2, 1000005, 1001);
  OpenOffer();
  WatchVideo();
  EXPECT_EQ(Worn(), "1000005");
  EXPECT_EQ(started, 1);
}

TEST_F(TryUse, NoOfferIsMadeWhenEveryLookIsOwned) {
  // This is the look the other tests find saved at the start, so nothing is left to offer.
  Offer(1, 1000001001, 1000001001);
  EXPECT_FALSE(TryUseOffer::OfferBeforeRound(uiRoot, Counter(started, 9)));
  Frames(2);
  EXPECT_EQ(uiRoot->GetComponentInChildren<TryUseWindow>(), nullptr);
  EXPECT_EQ(started, 0) << "the caller starts the round itself";
}

}  // namespace
