// The message bus: dispatch order, nested dispatch, changes during a dispatch, duplicates, removal on
// destroy.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "game/core/MSG.h"
#include "game/core/MonoBase.h"
#include "game/core/MsgManager.h"

namespace {

// Handlers write their names into this list as they run, so each test compares it with the order
// in which the bus should have called them. Listeners are components that register when they wake
// and are unregistered when their node is destroyed. Other callbacks are handed to the bus
// directly under an owner and a key, and the test that adds them has to take them off again. The
// bus is a single shared object that outlives each test's scene, so a callback left behind would
// run in later tests.
std::vector<std::string> g_calls;

// Each handler leaves a different mark: the plain id for OnGameWin, and the id with a suffix for
// the two messages added by RegisterMore. One entry in g_calls thus tells both who ran and for
// which message.
class Listener : public MonoBase {
 public:
  std::string id;
  std::vector<MsgArgs> received;
  void OnGameWin(const MsgArgs& a) {
    g_calls.push_back(id);
    received.push_back(a);
  }
  void OnOther(const MsgArgs&) { g_calls.push_back(id + ":other"); }
  void OnThird(const MsgArgs&) { g_calls.push_back(id + ":third"); }
  void Awake() override { RegisterMsg(MSG::OnGameWin, &Listener::OnGameWin); }
  void RegisterMore() {
    RegisterMsg(MSG::OnClearMap, &Listener::OnOther);
    RegisterMsg(MSG::OnBeginLevel, &Listener::OnThird);
  }
  // Removal names the same message and method as the registration in Awake; that pair is what the
  // bus matches.
  void UnregisterWinByHand() { RemoveMsg(MSG::OnGameWin, &Listener::OnGameWin); }
  void Post(std::string_view m) { ExecuteMsg(m); }
};

// The call list is global, so it is emptied before each test. Make returns a listener that is
// already registered for OnGameWin, which means the order of Make calls is the order of dispatch.
struct BusFixture : ::testing::Test {
  engine::Scene scene;
  void SetUp() override { g_calls.clear(); }
  Listener* Make(const std::string& id) {
    auto* l = new Listener();  // ownership moves to the node below
    l->id = id;
    return static_cast<Listener*>(
        scene.CreateNode(id)->AddComponentObject(std::unique_ptr<engine::Component>(l)));
  }
};

TEST_F(BusFixture, AllHandlersRunInRegistrationOrderWithTheSameArray) {
  std::vector<Listener*> ls;
  for (int i = 0; i < 10; ++i) ls.push_back(Make(std::to_string(i)));
  MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, {1000});
  ASSERT_EQ(g_calls.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(g_calls[i], std::to_string(i));
    ASSERT_EQ(ls[i]->received.size(), 1u);
    EXPECT_EQ(ls[i]->received[0][0].AsInt(), 1000);
  }
}

TEST_F(BusFixture, RemovalHookUnregistersEverythingAndToleratesHandRemoval) {
  Listener* l = Make("a");
  l->RegisterMore();
  // One of the three registrations is gone before the node is destroyed, so the removal hook meets
  // an entry that no longer exists and must still clear the other two.
  l->UnregisterWinByHand();
  engine::Node::Destroy(l->GetNode());
  scene.FlushDestroyed();
  for (auto m : {MSG::OnGameWin, MSG::OnClearMap, MSG::OnBeginLevel}) {
    // Posting comes before counting: a handler left behind would show up in g_calls as well as in
    // the count.
    MsgManager::Ins().ExecuteMsg(m);
    EXPECT_EQ(MsgManager::Ins().ListenerCount(m), 0u) << m;
  }
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(BusFixture, HandlerAddedDuringDispatchIsReachedInTheSameDispatch) {
  Make("first");
  const int key = 1;
  // Owner and key identify a callback, not its function; that is why the removal at the end can
  // pass nullptr in place of the lambda.
  MsgManager::Ins().AddMsgListen(MSG::OnGameWin, CallBack(this, key, [this](const MsgArgs&) {
                                   g_calls.push_back("opener");
                                   // The new listener registers in Awake, while the dispatch is
                                   // still running, and lands at the end of the list, where the
                                   // walk reaches it third. The check for an existing window keeps
                                   // the opener from making a second one.
                                   if (scene.FindNode("window") == nullptr) Make("window");
                                 }));
  MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, {1});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "opener", "window"}));
  MsgManager::Ins().RemoveMsgListen(MSG::OnGameWin, CallBack(this, key, nullptr));
}

TEST_F(BusFixture, HandlerRemovedDuringDispatchShiftsTheOthersForward) {
  // x removes itself while it runs: y moves into its place, so the walking index skips y this time.
  const int self = 0;
  auto& bus = MsgManager::Ins();
  // The three callbacks share one owner and differ only by key, so x can remove itself without
  // touching y or z. After index 0 has run, the list is y, z, and index 1 is z.
  bus.AddMsgListen(MSG::OnOpenGameUiMun, CallBack(&self, 3, [&self](const MsgArgs&) {
                     g_calls.push_back("x");
                     MsgManager::Ins().RemoveMsgListen(MSG::OnOpenGameUiMun, CallBack(&self, 3, nullptr));
                   }));
  bus.AddMsgListen(MSG::OnOpenGameUiMun, CallBack(&self, 4, [](const MsgArgs&) { g_calls.push_back("y"); }));
  bus.AddMsgListen(MSG::OnOpenGameUiMun, CallBack(&self, 5, [](const MsgArgs&) { g_calls.push_back("z"); }));
  bus.ExecuteMsg(MSG::OnOpenGameUiMun);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"x", "z"}));
  g_calls.clear();
  // Nothing is removed this time, so y, now at index 0, is called again.
  bus.ExecuteMsg(MSG::OnOpenGameUiMun);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"y", "z"}));
  // This drops the message's whole list at once, y and z together, without naming owner or key.
  bus.DeleteMsgListen(MSG::OnOpenGameUiMun);
  EXPECT_EQ(bus.ListenerCount(MSG::OnOpenGameUiMun), 0u);
}

TEST_F(BusFixture, DuplicatesRunTwiceAndOneRemovalTakesOne) {
  Listener* a = Make("a");
  // Awake has already registered this method, so the list now holds it twice; the bus does not
  // merge equal entries.
  a->RegisterMsg(MSG::OnGameWin, &Listener::OnGameWin);
  MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, {0});
  EXPECT_EQ(g_calls.size(), 2u);
  a->UnregisterWinByHand();
  g_calls.clear();
  MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, {0});
  EXPECT_EQ(g_calls.size(), 1u);
}

TEST_F(BusFixture, NestedPostsAreDispatchedInsideTheOuterOne) {
  Listener* a = Make("a");
  // Without this the listener would not hear OnClearMap, and the nested post would leave no trace.
  a->RegisterMore();
  const int key = 7;
  MsgManager::Ins().AddMsgListen(MSG::OnGameWin,
                                 CallBack(this, key, [a](const MsgArgs&) { a->Post(MSG::OnClearMap); }));
  Make("b");
  MsgManager::Ins().ExecuteMsg(MSG::OnGameWin, {5});
  // The inner dispatch runs to its end before the outer one goes on, so a:other comes before b,
  // although b was waiting for the outer message.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "a:other", "b"}));
  MsgManager::Ins().RemoveMsgListen(MSG::OnGameWin, CallBack(this, key, nullptr));
}

TEST_F(BusFixture, AThrowingHandlerEndsTheDispatchAndReachesThePoster) {
  const int key = 8;
  MsgManager::Ins().AddMsgListen(MSG::OnBeginLevel,
                                 CallBack(this, key, [](const MsgArgs&) { throw std::runtime_error("x"); }));
  // It registers behind the throwing callback, so it would be the next one called if the dispatch
  // carried on after the exception.
  Make("after")->RegisterMore();
  EXPECT_THROW(MsgManager::Ins().ExecuteMsg(MSG::OnBeginLevel), std::runtime_error);
  EXPECT_TRUE(std::find(g_calls.begin(), g_calls.end(), "after:third") == g_calls.end());
  // The throw does not unregister the callback; left in place, it would throw again at the next
  // OnBeginLevel.
  MsgManager::Ins().RemoveMsgListen(MSG::OnBeginLevel, CallBack(this, key, nullptr));
}

TEST(BusNames, UnknownOrEmptyNamesReturnAtOnceAndNamesAreTheirOwnValues) {
  MsgManager::Ins().ExecuteMsg("OnNobodyListens");
  MsgManager::Ins().DeleteMsgListen(MSG::OnNetErrorDebug);
  MsgManager::Ins().ExecuteMsg(MSG::OnNetErrorDebug, {});
  // Removing from a message nobody has registered for, even with a null owner, must do nothing.
  MsgManager::Ins().RemoveMsgListen("OnNobodyListens", CallBack(nullptr, 0, nullptr));
  EXPECT_EQ(MSG::OnLoadNewMap, "OnLoadNewMap");
  // The count is fixed here, so adding or dropping a message name means changing this number too.
  EXPECT_EQ(MSG::All.size(), 58u);
  for (auto name : MSG::All) EXPECT_EQ(name.substr(0, 2), "On");
}

}  // namespace
