// Every look the game can put on a runner can be drawn: the looks of the role table, the store's items,
// the wardrobe's roles, the try-out, seven-day and watch-advert rewards and the menu runners' random draws.
// Each needs its role's model, its skin texture and (for the shop) its portrait; drawn through the GL
// renderer, each shows on screen, and the colours of one skin tint it differently.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "ShopFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RunnerModel.h"
#include "engine/resources/ResourceStore.h"
#include "game/runner/GameRoleShowCamera.h"
#include "game/runner/RegisterRunnerComponents.h"
#include "game/ui/shop/GameStoreSkinItem.h"
#include "game/ui/shop/SkinWindowRoleItem.h"
#include "support/ScreenshotSupport.h"

namespace {

// Gathers appearance ids from the config tables, two shop window templates and a fixed list into
// one map, then puts that map through two checks. The first test looks up a model, a skin texture
// and portraits for each id; the second renders each look on a hidden display and compares pixels.
// Looks() relies on SetUp() having loaded the tables and registered the components. It also raises
// storeItems while it walks the store template, so a test has to call it before reading that
// counter.
class AllLooks : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    engine::RegisterRenderComponents();
    RegisterRunnerComponents();
  }

  /// Appearance id -> where it comes from.
  std::map<std::string, std::string> Looks() {
    // emplace leaves an existing key alone, so a look found in several sources is kept once,
    // labelled with the first source that named it.
    std::map<std::string, std::string> out;
    const GameMineModel& mine = GameMineModel::Ins();
    for (const auto& [family, role] : mine.RoleDefaultProp)
      for (const auto& [look, skins] : role.AllSkins)
        for (const auto& [skinId, skin] : skins) {
          // The role number is family times 1000 plus look, and the skin id is appended as text:
          // family "1", look "0" and skin "002" give 1 * 1000 + 0 = 1000, then "1000002". The
          // leading zeros survive because the skin is never turned into a number.
          const std::string base = std::to_string(std::stoi(family) * 1000 + std::stoi(look)) + skinId;
          // A skin with colours is entered once per colour, as 1000001001 for colour "001", and
          // its bare id 1000001 is not added here.
          if (!skin.Colors)
            out.emplace(base, "role table");
          else
            for (const auto& [colourId, colour] : *skin.Colors) out.emplace(base + colourId, "role table");
        }
    for (const char* window : {"StoreWindow", "SkinWindow"}) {
      engine::Node* w = Utils::InstantiateObj(std::string("Prefab/Ui/") + window, uiRoot);
      // Passing true takes in inactive items too, so a look counts even while its panel is hidden.
      for (auto* item : w->GetComponentsInChildren<GameStoreSkinItem>(true)) {
        out.emplace(item->GetNode()->Name(), window);
        ++storeItems;
      }
      for (auto* item : w->GetComponentsInChildren<SkinWindowRoleItem>(true))
        out.emplace(item->GetNode()->Name(), window);
      engine::Node::Destroy(w);
    }
    Frames(1);
    for (const auto& [id, offer] : mine.TryUseRewardConfigs) {
      out.emplace(std::to_string(offer.Reward), "try-out " + id);
      out.emplace(std::to_string(offer.Try), "try-out " + id);
    }
    // Days of another type are skipped, since their RoleId is not taken as a look.
    for (const auto& [day, d] : mine.SevenDayActivityConfig.Days)
      if (d.Type == 2) out.emplace(d.RoleId, "seven-day " + day);
    // A RoleId of zero means the stage gives no look; without the test "0" would enter the map and
    // fail as an id.
    for (const auto& [id, stage] : mine.WatchAdActivityConfigs)
      if (stage.RoleId) out.emplace(std::to_string(stage.RoleId), "watch-advert " + id);
    // The menu runners' draws: families 1-3 in skin 001 and colours 001-003, role 1000 also in skins
    // 002-005 without a colour.
    for (int role : {1000, 1001, 1002, 2000, 3000})
      for (const char* colour : {"001", "002", "003"})
        out.emplace(std::to_string(role) + "001" + colour, "menu runners");
    for (const char* skin : {"002", "003", "004", "005"})
      out.emplace(std::string("1000") + skin, "menu runners");
    return out;
  }
  // Raised once per store item, not per distinct id, and not reset by Looks(): a second call
  // within one test would double it.
  int storeItems = 0;
};

TEST_F(AllLooks, EveryLookHasItsModelSkinTextureAndPortrait) {
  const auto looks = Looks();
  // The menu runners' draws alone give 5 * 3 + 4 = 19 ids, so reaching 24 proves that the tables
  // or templates added looks of their own.
  ASSERT_GE(looks.size(), 24u);
  // A store item that repeats an id also upsets this sum, because it raises storeItems but adds
  // nothing to the map.
  EXPECT_EQ(storeItems + 1, static_cast<int>(looks.size()))
      << "the store sells every look but the starting one";
  const auto& roles = engine::RunnerModel::DrawableRoles();
  engine::ResourceStore& store = engine::ResourceStore::Instance();
  for (const auto& [text, where] : looks) {
    SCOPED_TRACE(text + " (" + where + ")");
    // The strict parse has to succeed before the checks below dereference id, hence the ASSERT
    // that ends the test on a malformed one.
    const std::optional<AppearanceId> id = AppearanceId::ParseStrict(text);
    ASSERT_TRUE(id.has_value()) << "not an appearance id";
    EXPECT_NE(std::find(roles.begin(), roles.end(), id->RoleId), roles.end()) << "no runner model";
    EXPECT_TRUE(store.Exists(id->TexturePath())) << "no skin texture " << id->TexturePath();
    // The atlas is asked twice because the names can differ: once by the full id and once by the
    // sprite name derived from the parsed id.
    EXPECT_TRUE(ShopLook::AtlasHas("Atlas/skinAtlas", text)) << "no portrait";
    EXPECT_TRUE(ShopLook::AtlasHas("Atlas/skinAtlas", id->SpriteName())) << "no wardrobe portrait";
  }
  for (const auto& [id, offer] : GameMineModel::Ins().TryUseRewardConfigs)
    EXPECT_TRUE(ShopLook::AtlasHas("Atlas/popWindow", offer.Icon)) << "offer " << id << " has no picture";
}

TEST_F(AllLooks, EveryLookDrawsAndEachColourTintsItsSkin) {
  std::string why;
  const std::unique_ptr<engine::SdlDisplay> display = testsupport::OpenHiddenDisplay(why);
  if (!display) GTEST_SKIP() << why;
  const auto looks = Looks();
  // Its own scene, gone before the display and its GL context.
  engine::Scene s;
  engine::Node* cam = s.CreateNode("Main Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  camera->fieldOfView = 40.0f;
  cam->GetTransform().SetPosition(engine::Vec3(0, 1.0f, 4.2f));
  cam->GetTransform().LookAt(engine::Vec3(0, 0.85f, 0));
  engine::Node* sun = s.CreateNode("Sun");
  sun->AddComponent<engine::Light>()->ambient = 0.5f;
  sun->GetTransform().SetEulerAngles(engine::Vec3(50, 150, 0));
  engine::Node* stage = s.CreateNode("RoleShow");
  engine::RunnerModel::BuildAll(*stage);
  auto* show = stage->AddComponent<GameRoleShowCamera>();
  auto& rs = s.AddSystem(engine::RenderSystem::Create(engine::RenderSystem::Backend::Gl));
  rs.SetOffscreen(160, 160);
  // With all roles switched off the next picture holds only the empty stage, the reference that
  // each look is measured against.
  for (size_t i = 0; i < stage->ChildCount(); ++i) stage->Child(i)->SetActive(false);
  auto frame = [&s] { s.RunFrame(0.05f); };
  frame();
  frame();
  const auto bare = rs.ReadPixels();
  ASSERT_TRUE(bare.has_value());
  // Later colours are compared with this first picture only, not with each other: 1000001002 and
  // 1000001003 are each held against 1000001001, which the map's sorted order brings first.
  std::map<std::string, engine::Bitmap> bySkin;  // role + skin -> the first colour's picture
  for (const auto& [text, where] : looks) {
    SCOPED_TRACE(text + " (" + where + ")");
    const AppearanceId id = AppearanceId::Parse(text);
    show->ShowRole(id.RoleId, id.SkinId, id.ColorId);
    // Every picture needs the same pose, or a difference between two colours could come from the
    // turn instead of the tint.
    show->GetTransform().SetLocalEulerAngles(engine::Vec3(0, 0, 0));  // facing the camera
    frame();
    const auto picture = rs.ReadPixels();
    ASSERT_TRUE(picture.has_value());
    EXPECT_GT(testsupport::CentreDifference(*bare, *picture), 10.0) << "nothing drawn";
    // A look without a colour has nothing to be compared with, so it only has to differ from the
    // empty stage.
    if (id.ColorId.empty()) continue;
    const std::string skin = std::to_string(id.RoleId) + id.SkinId;
    if (auto it = bySkin.find(skin); it == bySkin.end())
      bySkin.emplace(skin, *picture);
    else
      EXPECT_GT(testsupport::CentreDifference(it->second, *picture), 3.0)
          << "colours of " << skin << " look alike";
  }
}

}  // namespace
