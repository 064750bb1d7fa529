// The automation console: parsing of scripts, holding frames, and how failures end the run.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/Scene.h"
#include "engine/platform/AppShell.h"
#include "engine/platform/Console.h"
#include "support/ExpectCheck.h"

using namespace engine;

namespace {

// Feeds script text to a Console and checks which commands ran, how many frames they let through
// and which exit code came out. The fixture registers four small commands whose lambdas act on the
// fixture itself: say appends to seen, while hold and quit call back into the console that is
// running them. RunFrames steps that console without a scene, and the last test hands the same
// console to a real AppShell. The two streams are declared before the console because its
// constructor receives them.
struct ConsoleFixture : ::testing::Test {
  std::ostringstream out, err;
  Console console{out, err};
  std::vector<Console::Args> seen;
  void SetUp() override {
    console.Register(
        {"say", "WORDS...", "records its arguments", [this](const Console::Args& a) { seen.push_back(a); }});
    console.Register({"hold", "N", "holds N frames",
                      [this](const Console::Args& a) { console.HoldFrames(std::stoi(a.at(0))); }});
    console.Register(
        {"fail", "", "fails", [](const Console::Args&) { throw ConsoleError("it went wrong", 3); }});
    console.Register({"quit", "", "quits", [this](const Console::Args&) { console.Quit(0); }});
  }
  /// Runs the console like the headless shell does; returns the number of frames it let run.
  int RunFrames(int limit = 1000) {
    // The exit test sits between BeforeFrame and the count, so the call in which the script runs
    // out or quits is not counted as a frame.
    int frames = 0;
    while (frames < limit) {
      bool frame = console.BeforeFrame();
      if (console.QuitCode() || console.Exhausted() || !frame) break;
      ++frames;
    }
    return frames;
  }
};

TEST_F(ConsoleFixture, SplitsOnSemicolonsAndLinesKeepsQuotesAndDropsComments) {
  console.Queue(
      "say a b; say \"two words\" 'x'\n# a comment line\nsay \"a;b#c\"  # trailing\n\n say   spaced  ");
  RunFrames();
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], (Console::Args{"a", "b"}));
  EXPECT_EQ(seen[1], (Console::Args{"two words", "'x'"}));
  EXPECT_EQ(seen[2], (Console::Args{"a;b#c"}));
  EXPECT_EQ(seen[3], (Console::Args{"spaced"}));
  EXPECT_FALSE(console.QuitCode());
}

TEST_F(ConsoleFixture, HoldingCommandsLetExactlyTheirFramesRun) {
  // The two holds give 3 + 2 = 5 frames. The says take none of their own, and the last one runs in
  // the call that finds the script exhausted.
  console.Queue("say 1; hold 3; say 2; hold 2; say 3");
  EXPECT_EQ(RunFrames(), 5);
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(ConsoleFixture, FailuresEndTheRunWithTheirExitCodeAndAMessage) {
  struct Case {
    const char* script;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"say ok; nonsense 1 2; say never", 2, "unknown command 'nonsense'"},
      {"fail; say never", 3, "error: fail: it went wrong"},
      {"say \"unclosed", 2, "unclosed quote"},
  };
  for (const Case& c : cases) {
    // A fresh console and fresh streams per case keep one script's exit code and message from
    // reaching the next.
    std::ostringstream o, e;
    Console con(o, e);
    int said = 0;
    con.Register({"say", "", "", [&](const Console::Args& a) {
                    if (!a.empty() && a[0] == "never") ADD_FAILURE() << c.script;
                    ++said;
                  }});
    con.Register({"fail", "", "", [](const Console::Args&) { throw ConsoleError("it went wrong", 3); }});
    con.Queue(c.script);
    // The body is empty because BeforeFrame does the work; a failing command ends the loop through
    // its return value or through the exhausted script.
    while (con.BeforeFrame() && !con.Exhausted()) {
    }
    ASSERT_TRUE(con.QuitCode()) << c.script;
    EXPECT_EQ(*con.QuitCode(), c.code) << c.script;
    EXPECT_NE(e.str().find(c.message), std::string::npos) << e.str();
  }
}

TEST_F(ConsoleFixture, RegisteringANameTwiceIsRefusedAndHelpListsEveryCommand) {
  EXPECT_CHECK_FAILS(console.Register({"say", "", "", nullptr}), "console command 'say' registered twice");
  std::string help = console.HelpText();
  for (const char* name : {"say WORDS...", "hold N", "fail", "quit"})
    EXPECT_NE(help.find(name), std::string::npos);
}

TEST_F(ConsoleFixture, HeadlessShellRunsTheHeldFramesThenEnds) {
  Scene scene;
  // Four held frames are all the scene should see, since say and quit add none.
  console.Queue("hold 4; say done; quit");
  AppShell shell(scene, console, AppShellConfig{true, 0.5f});
  EXPECT_EQ(shell.Run(), 0);
  EXPECT_EQ(scene.FramesRun(), 4);
  EXPECT_EQ(seen.size(), 1u);
}

}  // namespace
