/*
 * Gives the automation console its commands as one table of name, usage, help text and handler. A
 * handler checks its arguments, calls the game or engine layer and prints the result, or refuses
 * with a ConsoleError, whose optional second value is an exit code: 3 marks a failed expectation.
 * Commands that need frames to pass do not block. They leave a HoldWhile callback that returns
 * true while the game must run on, and keep their progress in shared_ptrs because the handler has
 * returned by then. The console and the app must outlive the registered handlers, which hold plain
 * pointers to them.
 */
#include "app/ConsoleCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>

#include "app/QuorvaleApp.h"
#include "engine/animation/RigPoser.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Console.h"
#include "engine/platform/PadConsole.h"
#include "engine/platform/SceneDump.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/Templates.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/MSG.h"
#include "game/core/MsgManager.h"
#include "game/core/ViewBase.h"
#include "game/match/GameModel.h"
#include "game/match/GameRoot.h"
#include "game/match/MatchConsole.h"
#include "game/modes/GhostConsole.h"
#include "game/profile/GameLanguageModel.h"
#include "game/profile/GameLocalSave.h"
#include "game/profile/GameMineModel.h"
#include "game/profile/ProfileConsole.h"
#include "game/profile/SaveTransaction.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/runner/GameRoleContorll.h"
#include "game/runner/RunnerConsole.h"
#include "game/services/AdsConsole.h"
#include "game/ui/common/BackAction.h"
#include "game/ui/menus/ComingSoon.h"

namespace app {

namespace {

using engine::Console;
using engine::ConsoleError;
using Args = Console::Args;

// Both bounds are inclusive, so equal bounds demand an exact count. Handlers call this before they
// index args, which is what keeps args[0] and its neighbours in range.
void ExpectArgs(const Args& a, size_t min, size_t max, const char* usage) {
  if (a.size() < min || a.size() > max) throw ConsoleError(std::string("expected: ") + usage);
}

// The whole string must be the number: "1.5" passes, while "1.5s", " 1.5", "+1.5" and an empty
// string are refused. from_chars ignores the locale, so the decimal sign is a point on every
// machine.
float ParseFloat(const std::string& s, const char* what) {
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars also reads "inf" and "nan". Both stop here, so callers can test bounds with plain
  // comparisons; a NaN would pass a check such as x < 0 || x > max.
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
    throw ConsoleError(std::string(what) + " must be a number, got '" + s + "'");
  return v;
}

// Decimal digits with an optional '-'. A value outside int, such as 3000000000, is refused rather
// than wrapped, and "12.5" is refused because parsing stops at the point.
int ParseInt(const std::string& s, const char* what) {
  int v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size())
    throw ConsoleError(std::string(what) + " must be an integer, got '" + s + "'");
  return v;
}

/// Runs a profile-layer call, turning its refusals into console errors.
template <class Fn>
void Report(Console* c, Fn&& fn) {
  // invalid_argument derives from logic_error, so its handler has to come first; in the other
  // order a bad argument would also end with code 1. A runtime_error is not caught here and
  // travels on to the caller.
  try {
    // The text is complete before any of it is printed, so a call that refuses leaves no
    // half-written report.
    std::string text = fn();
    // Ends a report with a newline unless it has one already. An empty report stays empty and
    // prints no blank line.
    if (!text.empty() && text.back() != '\n') text += '\n';
    c->Out() << text << std::flush;
  } catch (const std::invalid_argument& e) {
    throw ConsoleError(e.what());
  } catch (const std::logic_error& e) {
    throw ConsoleError(e.what(), 1);
  }
}

// Streaming the float keeps the message short: 2.5 reads "2.5 s of game time", where
// std::to_string would give "2.500000".
std::string args_seconds(float s) {
  std::ostringstream out;
  out << s << " s of game time";
  return out.str();
}

/// The arguments as one string, for the layers that parse their own.
std::string Joined(const Args& args) {
  // Joins with single spaces: "wait" and "5" become "wait 5", and no arguments give an empty
  // string. Quoting is lost, so one argument "a b" and two arguments "a" and "b" look the same to
  // the receiving parser.
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

/// Console coordinates are window pixels from the top-left corner (as in a screenshot); input uses the
/// bottom-left corner.
engine::Vec2 ToScreen(float x, float y) {
  // With a screen height of 720, y = 100 from the top becomes 620. The height is read when the
  // command runs, and points outside the screen are passed on unclamped.
  return {x, static_cast<float>(engine::Input::ScreenHeight()) - y};
}

/// The node at a path under the UI root ("ShowLogo/background/Image").
engine::Node* UiNode(QuorvaleApp& app, const std::string& path) {
  // Returns a node or throws, so callers need no null test. The path is relative to the UI root,
  // whose own name is not part of it.
  engine::Node* root = app.UiRoot();
  if (!root) throw ConsoleError("there is no UI root");
  engine::Node* n = root->Find(path);
  // An empty path is refused whatever Find returns for it, so no command can act on the UI root by
  // accident.
  if (!n || path.empty()) throw ConsoleError("no UI node at '" + path + "' under the UI root");
  return n;
}

// Does not ask whether the node is active, so the label of a hidden window can be read as well.
// The reference points into the live component: use it at once and do not keep it across frames.
engine::Text& UiText(QuorvaleApp& app, const std::string& path) {
  engine::Node* n = UiNode(app, path);
  auto* text = n->GetComponent<engine::Text>();
  if (!text) throw ConsoleError("the UI node '" + path + "' has no Text");
  return *text;
}

// Walks the tree depth first and indents two spaces per level, so a node at depth 2 starts after
// four. The mark uses the node's own flag: under an inactive parent, a child that is itself
// switched on carries no mark.
void DumpUi(const engine::Node& node, int depth, std::ostream& out) {
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << node.Name()
      << (node.ActiveSelf() ? "" : " [inactive]");
  if (auto* text = node.GetComponent<engine::Text>()) out << " \"" << text->text << "\"";
  out << "\n";
  for (size_t i = 0; i < node.ChildCount(); ++i) DumpUi(*node.Child(i), depth + 1, out);
}

/// Taps a touch down now and up in the next frame at a screen point (bottom-left origin).
void TapAt(Console* c, engine::Vec2 p) {
  // The touch goes down right away, and the callback left behind does the rest. The flag is shared
  // because the callback may be copied, and each copy must see that the release has happened.
  engine::Input::InjectTouchDown(0, p);
  auto released = std::make_shared<bool>(false);
  // Down in the first frame, up in the second: a real tap spans frames too.
  c->HoldWhile([p, released]() {
    // The call that releases the touch still returns true, so a frame runs with the release in it
    // before the next command starts. Only the call after that ends the hold.
    if (*released) return false;
    engine::Input::InjectTouchUp(0, p);
    *released = true;
    return true;
  });
}

// Handles the three forms of the replay command. "cost" and "save" finish at once, while "play"
// loads the file and then holds the console until the replayed round is over.
void ReplayCommand(Console& c, QuorvaleApp& app, const Args& args) {
  if (args.size() == 1 && args[0] == "cost") {
    const auto& rec = ReplayRecorder::Ins();
    // Before the first recorded frame the count is 0, and the mean is set to 0 instead of dividing
    // by it.
    const double perFrame =
        rec.FramesSeen() ? rec.SecondsSpent() / static_cast<double>(rec.FramesSeen()) : 0.0;
    // Seconds are scaled to microseconds and compared with the frame's length: 0.000002 s per
    // frame at 1/60 s prints as 2.000 us and 0.0120 %.
    c.Out() << fmt::format("replay cost: {} recorded frames, {:.3f} us per frame ({:.4f} % of {:.2f} ms)\n",
                           rec.FramesSeen(), perFrame * 1e6, perFrame / app.FrameTime() * 100.0,
                           app.FrameTime() * 1000.0)
            << std::flush;
    return;
  }
  // "cost" followed by further words also ends here, since the branch above takes it only when it
  // stands alone.
  if (args.size() != 2 || (args[0] != "save" && args[0] != "play"))
    throw ConsoleError("expected: replay save FILE | play FILE | cost");
  if (args[0] == "save") {
    const ReplayFile* last = ReplayRecorder::Ins().LastRound();
    if (!last) throw ConsoleError("no round has ended yet: nothing to save", 1);
    try {
      last->Save(args[1]);
    } catch (const ReplayError& e) {
      throw ConsoleError(e.what(), 1);
    }
    c.Out() << "replay: saved level " << last->level << ", " << last->frames.size() << " frames to "
            << args[1] << "\n"
            << std::flush;
    return;
  }
  ReplayFile file;
  try {
    // The file is read before the hold begins, so an unreadable replay is refused with code 2 at
    // once and not after waiting for the scene.
    file = ReplayFile::Load(args[1]);
  } catch (const ReplayError& e) {
    throw ConsoleError(e.what(), 2);
  }
  // Owns a copy of the file because the handler has returned by the time it runs. It moves that
  // copy into Begin, so it must run only once; the started flag below sees to that.
  auto start = [&c, &app, file]() mutable {
    Report(&c, [&] { return ReplayPlayer::Ins().Begin(std::move(file), app.GetScene()); });
    // Installed after Begin has succeeded: if Begin refuses through Report, the exception skips
    // this line and live frame times stay in force. From here on the player is asked for the
    // length of each frame.
    app.Shell().SetFrameTimeFilter([](float live) { return ReplayPlayer::Ins().FrameTime(live); });
  };
  auto started = std::make_shared<bool>(false);
  auto frames = std::make_shared<int>(0);
  Console* con = &c;
  // Runs in three stages: wait for the scene to be ready, start the replay once, then feed it
  // until BeforeFrame returns false and the result can be judged.
  c.HoldWhile([con, start, started, frames]() mutable {
    if (!*started) {
      // Right at start-up the scene root publishes the window root before its first frame but listens for
      // the round's messages only from it (a round asked for by "next" or "again" starts by a message):
      // wait for both.
      if (!GameModel::Ins().UiRoot || engine::Time::FrameCount() < 1) {
        // Limits the wait to 120 calls, about two seconds at 60 frames a second, so a scene that
        // never becomes ready fails the command and does not hang the script.
        if (++*frames > 120) throw ConsoleError("the scene root never published the window root", 1);
        return true;
      }
      // Loads the profile only if nothing has done so yet, as a script can reach this point
      // without the title screen.
      if (!GameMineModel::Ins().Initialised()) GameMineModel::Ins().InitData();
      start();
      *started = true;
    }
    // The call that starts the replay falls through to here, so the player is already asked before
    // the first frame that follows Begin.
    if (ReplayPlayer::Ins().BeforeFrame()) return true;
    const std::string report = ReplayPlayer::Ins().Report();
    // On a mismatch the report becomes the text of the error, with code 3. It goes to the normal
    // output only when the round matched.
    if (!ReplayPlayer::Ins().Matched()) throw ConsoleError(report, 3);
    con->Out() << report << std::flush;
    return false;
  });
}

/// The round report: the match's lines, then those of the mode being played.
std::string RoundText() {
  // The newline keeps the first mode line off the end of the last match line; expect-round relies
  // on each field having a line of its own. Outside that mode the second report is empty and adds
  // nothing.
  std::string text = MatchConsole::Round();
  if (std::string ghost = GhostConsole::Round(); !ghost.empty()) text += "\n" + ghost;
  return text;
}

// Bounds of the commands that run the game on: a script that asks for more is a typo, not a plan.
constexpr float kMaxWaitSeconds = 3600.0f;
// Bounds the frames command only. The wait and drag commands are bounded in seconds, so their
// frame count depends on the frame time.
constexpr int kMaxFrames = 216000;  // an hour at 60 frames a second
constexpr float kMaxTimeScale = 100.0f;
constexpr int kMaxStrengthSpends = 1000;

// Rounds to the nearest frame and never returns less than 1: at 1/60 s, 0.5 s gives 30 frames and
// 0.001 s gives 1. Callers check the upper bound themselves.
int FramesFor(QuorvaleApp& app, float seconds) {
  return std::max(1, static_cast<int>(std::lround(seconds / app.FrameTime())));
}

}  // namespace

// The two local pointers exist so that the handlers can capture them by value. Capturing these
// locals by reference would leave the handlers dangling once this function returns.
void RegisterConsoleCommands(Console& console, QuorvaleApp& app) {
  Console* c = &console;
  QuorvaleApp* a = &app;
  std::vector<Console::Command> table = {
      {"help", "", "List the commands",
       [c](const Args&) { c->Out() << "commands:\n"
                                   << c->HelpText() << std::flush; }},
      {"wait", "SECONDS", "Let the game run for this many seconds of frames",
       [c, a](const Args& args) {
         ExpectArgs(args, 1, 1, "wait SECONDS");
         float s = ParseFloat(args[0], "SECONDS");
         if (s < 0 || s > kMaxWaitSeconds)
           throw ConsoleError("SECONDS must be from 0 to " +
                              std::to_string(static_cast<int>(kMaxWaitSeconds)) + ", got '" + args[0] + "'");
         // "wait 0" is valid and does nothing. Without this test FramesFor would turn it into one
         // frame.
         if (s > 0) c->HoldFrames(FramesFor(*a, s));
       }},
      {"frames", "N", "Let the game run N frames",
       [c](const Args& args) {
         ExpectArgs(args, 1, 1, "frames N");
         int n = ParseInt(args[0], "N");
         if (n < 0 || n > kMaxFrames)
           throw ConsoleError("N must be from 0 to " + std::to_string(kMaxFrames) + ", got '" + args[0] +
                              "'");
         // Zero is accepted and lets no frame run, so a script can compute N without treating 0 as
         // a special case.
         if (n > 0) c->HoldFrames(n);
       }},
      {"tap", "X Y", "Touch and release at window pixel (X, Y) from the top-left corner",
       [c](const Args& args) {
         ExpectArgs(args, 2, 2, "tap X Y");
         TapAt(c, ToScreen(ParseFloat(args[0], "X"), ParseFloat(args[1], "Y")));
       }},
      {"click", "UIPATH", "Tap the centre of the UI node at UIPATH (under the UI root), as a finger would",
       [c, a](const Args& args) {
         ExpectArgs(args, 1, 1, "click UIPATH");
         engine::Node* n = UiNode(*a, args[0]);
         // The whole chain of parents must be active, not just the node, since a touch could not
         // reach a button in a hidden window.
         if (!n->ActiveInHierarchy()) throw ConsoleError("the UI node '" + args[0] + "' is not active");
         engine::UiRect r = engine::RectTransform::Of(*n).ScreenRect();
         // A rectangle at x = 100 with width 200 is tapped at x = 200. The rectangle is used as it
         // is, without ToScreen, because it already counts from the bottom-left corner. The touch
         // goes in as input and is not handed to the node itself.
         TapAt(c, engine::Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
       }},
      {"dump-ui", "", "Print the open windows as a tree of node names, inactive flags and texts",
       [c, a](const Args& args) {
         ExpectArgs(args, 0, 0, "dump-ui");
         engine::Node* root = a->UiRoot();
         if (!root) throw ConsoleError("there is no UI root");
         // Only the top level is filtered: windows that are switched off, or are on their way out
         // but still listed as children, are left out. Inside an open window, inactive nodes are
         // printed with their mark.
         for (size_t i = 0; i < root->ChildCount(); ++i)
           if (root->Child(i)->ActiveSelf() && !root->Child(i)->IsDestroying())
             DumpUi(*root->Child(i), 0, c->Out());
         c->Out() << std::flush;
       }},
      {"text", "UIPATH", "Print the text of the label at UIPATH",
       [c, a](const Args& args) {
         ExpectArgs(args, 1, 1, "text UIPATH");
         c->Out() << UiText(*a, args[0]).text << "\n" << std::flush;
       }},
      {"expect-text", "UIPATH TEXT", "Fail with exit code 3 unless the label at UIPATH shows TEXT",
       [a](const Args& args) {
         // TEXT is a single argument, so a text with spaces has to be quoted. The comparison is
         // exact and made at once; a script must let the frames that change the label pass first.
         ExpectArgs(args, 2, 2, "expect-text UIPATH TEXT");
         const std::string& shown = UiText(*a, args[0]).text;
         if (shown != args[1])
           throw ConsoleError("'" + args[0] + "' shows \"" + shown + "\", expected \"" + args[1] + "\"", 3);
       }},
      {"expect-node", "UIPATH|/SCENEPATH active|inactive|absent",
       "Fail with exit code 3 unless the UI node (or, with a leading '/', the scene node) is in that state",
       [a](const Args& args) {
         ExpectArgs(args, 2, 2, "expect-node UIPATH|/SCENEPATH active|inactive|absent");
         const std::string& want = args[1];
         // The wanted state is checked before the node is looked up, so a misspelt state is a bad
         // argument and not a failed expectation with code 3.
         if (want != "active" && want != "inactive" && want != "absent")
           throw ConsoleError("the state must be active, inactive or absent, got '" + want + "'");
         engine::Node* root = a->UiRoot();
         engine::Node* n = nullptr;
         // "/Level/Goal" is searched from the scene as "Level/Goal", and a path without the slash
         // from the UI root. With no UI root the node counts as absent, which lets a script test
         // for that without an error.
         if (!args[0].empty() && args[0][0] == '/')
           n = a->GetScene().FindPath(std::string_view(args[0]).substr(1));
         else
           n = root ? root->Find(args[0]) : nullptr;
         // A node being destroyed counts as absent although it can still be found. One that is
         // switched on below an inactive parent counts as inactive.
         std::string state = !n || n->IsDestroying()  ? "absent"
                             : n->ActiveInHierarchy() ? "active"
                                                      : "inactive";
         if (state != want) throw ConsoleError("'" + args[0] + "' is " + state + ", expected " + want, 3);
       }},
      {"open", "WINDOW", "Open the window template Prefab/Ui/WINDOW under the UI root",
       [c, a](const Args& args) {
         ExpectArgs(args, 1, 1, "open WINDOW");
         // Refusing '/' keeps the argument to a plain name, so the path built below cannot lead
         // into another folder.
         if (args[0].find('/') != std::string::npos)
           throw ConsoleError("WINDOW is a template name under Prefab/Ui/, without '/'");
         engine::Node* root = a->UiRoot();
         if (!root) throw ConsoleError("there is no UI root in the scene");
         const std::string path = "Prefab/Ui/" + args[0];
         // Asked before the test for a template, so a window listed here gets its tip even when no
         // template of that name exists.
         if (const ComingSoon::Feature* f = ComingSoon::Find(path)) {
           ComingSoon::Open(path, root);
           c->Out() << args[0] << " is not built yet; its buttons show the tip \"" << ComingSoon::TipText(*f)
                    << "\"\n"
                    << std::flush;
           return;
         }
         // Comes before the profile is loaded, so a misspelt window name is refused without that
         // side effect.
         if (!engine::ResourceStore::Instance().Exists(path))
           throw ConsoleError("no window template " + path);
         // Menu windows read the profile; a script that opens one without passing the title screen gets it
         // loaded.
         if (!GameMineModel::Ins().Initialised()) GameMineModel::Ins().InitData();
         engine::Node* n = engine::Templates::Instantiate(path, root);
         c->Out() << "opened " << n->Path() << "\n" << std::flush;
       }},
      {"back", "", "The back action (Escape): the topmost window's close action",
       [c, a](const Args& args) {
         ExpectArgs(args, 0, 0, "back");
         c->Out() << "back: " << BackAction::Run(a->UiRoot()) << "\n" << std::flush;
       }},
      {"screenshot", "FILE", "Write a PNG of the next drawn frame (needs the window)",
       [a](const Args& args) {
         ExpectArgs(args, 1, 1, "screenshot FILE");
         if (a->Options().headless)
           throw ConsoleError("headless runs draw nothing: run with a window (xvfb-run)");
         a->RequestScreenshot(args[0]);
       }},
      {"wheel", "X Y NOTCHES",
       "Turn the mouse wheel over (X, Y): NOTCHES > 0 away from the user (scrolls up)",
       [](const Args& args) {
         // The scroll is vertical only, with 0 for the horizontal part. NOTCHES may be negative or
         // a fraction.
         ExpectArgs(args, 3, 3, "wheel X Y NOTCHES");
         engine::Input::InjectScroll(ToScreen(ParseFloat(args[0], "X"), ParseFloat(args[1], "Y")),
                                     engine::Vec2(0.0f, ParseFloat(args[2], "NOTCHES")));
       }},
      {"drag", "X1 Y1 X2 Y2 SECONDS", "Touch at (X1, Y1), move to (X2, Y2) over SECONDS, release",
       [c, a](const Args& args) {
         ExpectArgs(args, 5, 5, "drag X1 Y1 X2 Y2 SECONDS");
         engine::Vec2 from = ToScreen(ParseFloat(args[0], "X1"), ParseFloat(args[1], "Y1"));
         engine::Vec2 to = ToScreen(ParseFloat(args[2], "X2"), ParseFloat(args[3], "Y2"));
         float seconds = ParseFloat(args[4], "SECONDS");
         if (seconds < 0 || seconds > kMaxWaitSeconds)
           throw ConsoleError("SECONDS must be from 0 to " +
                              std::to_string(static_cast<int>(kMaxWaitSeconds)) + ", got '" + args[4] + "'");
         int steps = std::max(1, FramesFor(*a, seconds));
         engine::Input::InjectTouchDown(0, from);
         auto i = std::make_shared<int>(0);
         // At 1/60 s a drag of 0.05 s has 3 steps: calls 1 to 3 move the touch to 1/3, 2/3 and the
         // full distance, call 4 releases it, and call 5 ends the hold. With 0 seconds there is
         // one step, straight to the end point.
         c->HoldWhile([=]() {
           ++*i;
           if (*i <= steps) {
             engine::Input::InjectTouchMove(0, from + (to - from) * (static_cast<float>(*i) / steps));
             return true;
           }
           if (*i == steps + 1) {
             engine::Input::InjectTouchUp(0, to);
             return true;
           }
           return false;
         });
       }},
      {"dump-scene", "[PATH]", "Print the scene tree (or the subtree at PATH) with components and fields",
       [c, a](const Args& args) {
         ExpectArgs(args, 0, 1, "dump-scene [PATH]");
         engine::RigPoser::PoseAll(a->GetScene());  // the runner rigs' joints as a drawn frame shows them
         if (args.empty()) {
           c->Out() << engine::SceneDump::Scene(a->GetScene()) << std::flush;
           return;
         }
         engine::Node* n = a->GetScene().FindPath(args[0]);
         if (!n) throw ConsoleError("no node at '" + args[0] + "'");
         c->Out() << engine::SceneDump::Subtree(*n) << std::flush;
       }},
      {"instantiate", "TEMPLATE [X Y Z]", "Create the template at the top level of the scene (at X Y Z)",
       [c, a](const Args& args) {
         // Spelled out instead of using ExpectArgs, because only 1 or 4 arguments make sense and a
         // range would let 2 and 3 through.
         if (args.size() != 1 && args.size() != 4)
           throw ConsoleError("expected: instantiate TEMPLATE [X Y Z]");
         engine::Vec3 at{};
         // The coordinates are read before the template is created, so a bad number leaves no node
         // behind in the scene.
         if (args.size() == 4)
           at = {ParseFloat(args[1], "X"), ParseFloat(args[2], "Y"), ParseFloat(args[3], "Z")};
         engine::Node* n = nullptr;
         // A console error raised inside passes through as it is, keeping its text and exit code.
         // Anything else derived from std::exception is turned into a console error.
         try {
           if (!engine::ResourceStore::Instance().Exists(args[0]))
             throw ConsoleError("no template " + args[0]);
           n = engine::Templates::Instantiate(args[0], a->GetScene());
         } catch (const ConsoleError&) {
           throw;
         } catch (const std::exception& e) {
           throw ConsoleError(e.what());  // a path the console refuses, like any other bad argument
         }
         // Without coordinates the node keeps the position that the template gave it.
         if (args.size() == 4) n->GetTransform().SetPosition(at);
         c->Out() << "instantiated " << n->Path() << "\n" << std::flush;
       }},
      {"dump-physics", "", "Print the physics world: bodies, colliders, layers, the last step's contacts",
       [c, a](const Args& args) {
         ExpectArgs(args, 0, 0, "dump-physics");
         // A scene without this system is reported as a line of text, not as an error, so a script
         // carries on.
         auto* world = a->GetScene().GetSystem<engine::PhysicsWorld>();
         c->Out() << (world ? world->Describe() : std::string("no physics world in the scene")) << "\n"
                  << std::flush;
       }},
      {"dump-navmesh", "", "Print the navigation mesh: polygon and vertex counts, bounds",
       [c, a](const Args& args) {
         ExpectArgs(args, 0, 0, "dump-navmesh");
         auto* mesh = a->GetScene().GetSystem<engine::NavMesh>();
         c->Out() << (mesh ? mesh->Describe() : std::string("no navigation mesh in the scene")) << "\n"
                  << std::flush;
       }},
      {"timescale", "X", "Set the time scale (0 pauses scaled time)",
       [](const Args& args) {
         ExpectArgs(args, 1, 1, "timescale X");
         float x = ParseFloat(args[0], "X");
         if (x < 0 || x > kMaxTimeScale)
           throw ConsoleError("X must be from 0 to " + std::to_string(static_cast<int>(kMaxTimeScale)) +
                              ", got '" + args[0] + "'");
         // The wait command counts frames, not scaled seconds, so it still ends while the scale is
         // 0.
         engine::Time::SetTimeScale(x);
       }},
      {"pref-get", "KEY", "Print a saved key as TYPE VALUE (int, float or string), or 'absent'",
       [c](const Args& args) {
         ExpectArgs(args, 1, 1, "pref-get KEY");
         auto& store = engine::KeyValueStore::Default();
         // The kind is asked first because the store has a separate getter for each type. A
         // missing key has no kind and prints "absent" without failing.
         auto kind = store.KindOf(args[0]);
         if (!kind) {
           c->Out() << "absent\n" << std::flush;
         } else if (*kind == engine::KeyValueStore::Kind::Int) {
           c->Out() << "int " << store.GetInt(args[0]) << "\n" << std::flush;
         } else if (*kind == engine::KeyValueStore::Kind::Float) {
           c->Out() << "float " << store.GetFloat(args[0]) << "\n" << std::flush;
         } else {
           c->Out() << "string " << store.GetString(args[0]) << "\n" << std::flush;
         }
       }},
      {"expect-pref", "KEY int|float|string|absent [VALUE]",
       "Fail with exit code 3 unless the saved key holds that",
       [](const Args& args) {
         ExpectArgs(args, 1, 3, "expect-pref KEY int|float|string|absent [VALUE]");
         // "absent" must come with exactly two arguments and every other type with three, so "KEY
         // int" and "KEY absent 5" are both refused. This also guarantees that args[2] exists in
         // the branches below.
         if (args.size() < 2 || (args[1] == "absent") != (args.size() == 2))
           throw ConsoleError("usage: expect-pref KEY int|float|string VALUE, or expect-pref KEY absent");
         auto& store = engine::KeyValueStore::Default();
         const auto kind = store.KindOf(args[0]);
         // Held and wanted values are both built as "TYPE VALUE" text and compared as such, so the
         // type counts: an int 1 does not match a string "1".
         std::string held = "absent";
         if (kind == engine::KeyValueStore::Kind::Int)
           held = "int " + std::to_string(store.GetInt(args[0]));
         else if (kind == engine::KeyValueStore::Kind::Float)
           held = "float " + std::to_string(store.GetFloat(args[0]));
         else if (kind)
           held = "string " + store.GetString(args[0]);
         // Numbers are parsed and printed again, so spelling does not matter: "007" matches the
         // int 7, and "1.5" becomes "1.500000" on both sides. Floats therefore compare to six
         // decimals.
         std::string want = args[1];
         if (args[1] == "int")
           want += " " + std::to_string(ParseInt(args[2], "VALUE"));
         else if (args[1] == "float")
           want += " " + std::to_string(ParseFloat(args[2], "VALUE"));
         else if (args[1] == "string")
           want += " " + args[2];
         else if (args[1] != "absent")
           throw ConsoleError("the type must be int, float, string or absent, got '" + args[1] + "'");
         if (held != want) throw ConsoleError(args[0] + " holds " + held + ", expected " + want, 3);
       }},
      {"pref-set", "KEY int|float|string VALUE", "Write a saved key (committed at once)",
       [](const Args& args) {
         ExpectArgs(args, 3, 3, "pref-set KEY int|float|string VALUE");
         auto& store = engine::KeyValueStore::Default();
         // Each branch either sets this from the store's answer or throws. A false answer is a
         // failed write and ends with code 1, unlike a bad argument.
         bool ok = false;
         if (args[1] == "int")
           ok = store.SetInt(args[0], ParseInt(args[2], "VALUE"));
         else if (args[1] == "float")
           ok = store.SetFloat(args[0], ParseFloat(args[2], "VALUE"));
         else if (args[1] == "string")
           ok = store.SetString(args[0], args[2]);
         else
           throw ConsoleError("the type must be int, float or string, got '" + args[1] + "'");
         if (!ok) throw ConsoleError("the save database refused the write of " + args[0], 1);
       }},
      {"profile", "", "Print the player profile, one 'Name: value' line per field",
       [c](const Args& args) {
         ExpectArgs(args, 0, 0, "profile");
         Report(c, [] { return ProfileConsole::Profile(); });
       }},
      {"expect-profile", "NAME VALUE...",
       "Fail with exit code 3 unless the 'profile' line NAME reads VALUE (words joined by spaces)",
       [](const Args& args) {
         if (args.size() < 2) throw ConsoleError("usage: expect-profile NAME VALUE...");
         std::string want;
         // The remaining words are joined by single spaces, so a value of several words needs no
         // quotes.
         for (size_t i = 1; i < args.size(); ++i) want += (i > 1 ? " " : "") + args[i];
         std::istringstream lines(ProfileConsole::Profile());
         // The colon and space belong to the prefix, so asking for "Coin" does not match a line
         // that begins "CoinTotal: ".
         std::string line, prefix = args[0] + ": ";
         while (std::getline(lines, line)) {
           // rfind with position 0 tests only the start of the line. The first line that matches
           // decides, and later ones are not looked at.
           if (line.rfind(prefix, 0) != 0) continue;
           std::string value = line.substr(prefix.size());
           if (value != want)
             throw ConsoleError("profile " + args[0] + " is \"" + value + "\", expected \"" + want + "\"", 3);
           return;
         }
         // Reached when no line carries the name. It is refused as a bad argument, without code 3,
         // so a misspelt name does not look like a wrong value.
         throw ConsoleError("the profile has no field '" + args[0] + "'");
       }},
      {"use-strength", "[TIMES]", "Spend one round's strength (TIMES times), as a level card does",
       [c](const Args& args) {
         ExpectArgs(args, 0, 1, "use-strength [TIMES]");
         // No argument means one spend. That default is always within the bounds, so the message
         // below uses args[0] only when there is one.
         int times = args.empty() ? 1 : ParseInt(args[0], "TIMES");
         if (times < 1 || times > kMaxStrengthSpends)
           throw ConsoleError("TIMES must be from 1 to " + std::to_string(kMaxStrengthSpends) + ", got '" +
                              args[0] + "'");
         auto& model = GameMineModel::Ins();
         if (!model.Initialised()) model.InitData();
         SaveTransaction spends;  // the lot as one commit, not one sync per spend
         for (int i = 0; i < times; ++i) model.UseHp();
         c->Out() << "strength: " << model.Strength << "\n" << std::flush;
       }},
      {"clock", "set ISO-8601 | advance SECONDS",
       "Set or advance the wall clock (day changes, strength recovery)",
       [c](const Args& args) {
         ExpectArgs(args, 2, 2, "clock set ISO-8601 | clock advance SECONDS");
         // Both calls parse their own argument. Report turns an invalid_argument from them into a
         // console error, so a malformed date or number is refused like any other.
         if (args[0] == "set")
           Report(c, [&] { return ProfileConsole::ClockSet(args[1]); });
         else if (args[0] == "advance")
           Report(c, [&] { return ProfileConsole::ClockAdvance(args[1]); });
         else
           throw ConsoleError("expected 'set' or 'advance', got '" + args[0] + "'");
       }},
      {"lang", "zh-Hans|zh-Hant|en", "Choose the language (saved) and re-render the texts",
       [](const Args& args) {
         ExpectArgs(args, 1, 1, "lang zh-Hans|zh-Hant|en");
         // Stays at -1 unless one of the three codes matches exactly, including upper and lower
         // case.
         int index = -1;
         if (args[0] == "zh-Hans") index = GameLanguageModel::SimplifiedChinese;
         if (args[0] == "zh-Hant") index = GameLanguageModel::TraditionalChinese;
         if (args[0] == "en") index = GameLanguageModel::English;
         if (index < 0) throw ConsoleError("unknown language '" + args[0] + "' (zh-Hans, zh-Hant or en)");
         // Saved first and announced second, so a listener that reads the saved language finds the
         // new one.
         GameLocalSave::SetLanguage(GameLocalSave::Key::GameLanguage, index);
         MsgManager::Ins().ExecuteMsg(MSG::OnChangeLanguage);
       }},
      {"level", "N", "Start level N as a level card would: loading screen, load, opening camera, countdown",
       [c](const Args& args) {
         ExpectArgs(args, 1, 1, "level N");
         // Scripts may skip the title screen, whose tap loads the profile and the tables.
         if (!GameMineModel::Ins().Initialised()) GameMineModel::Ins().InitData();
         std::string level = args[0];
         // Takes the pointer and the level text by value, since it may run frames later, when args
         // is gone. The text is passed on unparsed, and a refusal comes back through Report.
         auto start = [c, level] { Report(c, [&] { return MatchConsole::Level(level); }); };
         // With the window root in place the level starts inside this command. The hold below
         // serves only scripts that ask for a level before the first frame.
         if (GameModel::Ins().UiRoot) {
           start();
           return;
         }
         // Right at start-up the scene root publishes the window root in its first frame: wait for it.
         auto frames = std::make_shared<int>(0);
         c->HoldWhile([c, start, frames]() {
           if (!GameModel::Ins().UiRoot) {
             // The same limit of 120 calls as for a replay, so a root that never appears ends the
             // script instead of stalling it.
             if (++*frames > 120) throw ConsoleError("the scene root never published the window root", 1);
             return true;
           }
           // The hold ends as soon as the level has been asked for, not when it has loaded. A
           // script that needs the round itself follows with wait-round.
           start();
           return false;
         });
       }},
      {"post", "MESSAGE [INT]",
       "Post a message on the bus (e.g. OnCloseMainUi), with an optional integer argument",
       [c](const Args& args) {
         ExpectArgs(args, 1, 2, "post MESSAGE [INT]");
         // The name must be in the list of messages, so a misspelt one is reported instead of
         // being posted to nobody.
         const auto known = std::find(MSG::All.begin(), MSG::All.end(), args[0]);
         if (known == MSG::All.end()) throw ConsoleError("no message named '" + args[0] + "'");
         MsgArgs payload;
         // Without INT the payload stays empty, which is not the same as a payload of 0.
         if (args.size() == 2) payload.emplace_back(ParseInt(args[1], "INT"));
         MsgManager::Ins().ExecuteMsg(*known, payload);
         c->Out() << "posted " << args[0] << "\n" << std::flush;
       }},
      {"round", "", "Print the round state, one 'Name: value' line per field, and the outcome",
       [c](const Args& args) {
         ExpectArgs(args, 0, 0, "round");
         Report(c, [] { return RoundText(); });
       }},
      {"wait-round", "SECONDS",
       "Let the game run until the round under way (or about to load) is decided, at most SECONDS; exit code "
       "3 if it is not",
       [c, a](const Args& args) {
         ExpectArgs(args, 1, 1, "wait-round SECONDS");
         const float s = ParseFloat(args[0], "SECONDS");
         if (s <= 0) throw ConsoleError("SECONDS must be positive");
         auto left = std::make_shared<int>(FramesFor(*a, s));
         auto running = std::make_shared<bool>(false);  // a round asked for just now has not loaded yet
         // An outcome other than "running" counts only after "running" has been seen. Until then
         // it is taken for the result of an earlier round or for none, and the wait goes on while
         // the new round loads.
         c->HoldWhile([left, running, s]() {
           const std::string& outcome = GameRoot::LastOutcome();
           if (outcome == "running")
             *running = true;
           else if (*running)
             return false;
           // With 60 frames left, 60 calls let the game run on and the 61st fails with code 3. The
           // outcome is tested first, so a round decided on the last frame still passes.
           if (--*left < 0) throw ConsoleError("the round was not decided within " + args_seconds(s), 3);
           return true;
         });
       }},
      {"expect-round", "NAME VALUE", "Fail with exit code 3 unless the 'round' line NAME reads VALUE",
       [](const Args& args) {
         // Unlike expect-profile, VALUE is one argument here, so a value with spaces needs quotes.
         ExpectArgs(args, 2, 2, "expect-round NAME VALUE");
         std::istringstream lines(RoundText());
         std::string line, prefix = args[0] + ": ";
         while (std::getline(lines, line)) {
           // The same search as for the profile: the name must begin the line and be followed by a
           // colon and a space.
           if (line.rfind(prefix, 0) != 0) continue;
           std::string value = line.substr(prefix.size());
           if (value != args[1])
             throw ConsoleError("round " + args[0] + " is \"" + value + "\", expected \"" + args[1] + "\"",
                                3);
           return;
         }
         throw ConsoleError("the round has no field '" + args[0] + "'");
       }},
      {"race-stats", "[on | wait SECONDS]",
       "Record rounds from their go (on), wait until the recorded round ends, or print its record",
       [c, a](const Args& args) {
         if (args.size() == 2 && args[0] == "wait") {
           const float s = ParseFloat(args[1], "SECONDS");
           if (s < 0) throw ConsoleError("SECONDS must not be negative");
           auto left = std::make_shared<int>(FramesFor(*a, s));
           // Running out of time is no error here, unlike in wait-round: the hold just ends and
           // the script goes on. FramesFor gives at least 1, so even 0 seconds lets one frame run
           // if the race has not ended.
           c->HoldWhile([left] { return --*left >= 0 && !MatchConsole::RaceEnded(); });
           return;
         }
         // The other forms go on as text. Without arguments that text is empty, which is the form
         // that prints the record.
         Report(c, [&] { return MatchConsole::RaceStats(Joined(args)); });
       }},
      {"stick", "H V | off", "Hold the movement stick at a direction (-1..1 each), or let it go",
       [c](const Args& args) {
         // If the arguments are refused, Report throws and nothing is noted for the replay, so a
         // recording holds only controls that took effect.
         Report(c, [&] { return RunnerConsole::Stick(Joined(args)); });
         // The stick is read back after the call instead of being parsed again here, so the replay
         // notes the direction that is really held, or its release when there is none.
         const auto held = GameRoleContorll::HeldStick();
         ReplayRecorder::Ins().NoteControl(held ? ReplayControl{ReplayControl::Kind::Stick, *held}
                                                : ReplayControl{ReplayControl::Kind::StickOff});
       }},
      {"jump", "", "Press the jump button once",
       [c](const Args& args) {
         ExpectArgs(args, 0, 0, "jump");
         // Pressed first and noted second, so a refused jump never enters the recording.
         Report(c, [] { return RunnerConsole::Jump(); });
         ReplayRecorder::Ins().NoteControl({ReplayControl::Kind::Jump});
       }},
      {"key", "NAME down|up", "Press or release a key (W A S D Up Down Left Right Space Escape Return F11)",
       [c](const Args& args) { Report(c, [&] { return RunnerConsole::Key(Joined(args)); }); }},
      {"pad", "connect|disconnect | button NAME down|up | tap NAME | axis NAME VALUE | focus | selectables",
       "Play the game controller (south east start dpadup ...; leftx lefty rightx righty), or print its "
       "focus",
       [c, a](const Args& args) { Report(c, [&] { return engine::PadConsole::Run(a->GetScene(), args); }); }},
      {"autoplay", "on|off", "Let the player's runner steer itself toward the goal",
       [c](const Args& args) {
         Report(c, [&] { return RunnerConsole::Autoplay(Joined(args)); });
         // Notes the state in force after the call, not the word that was typed, so recording and
         // game cannot disagree.
         ReplayRecorder::Ins().NoteControl({GameRoleContorll::Autoplay() ? ReplayControl::Kind::AutoplayOn
                                                                         : ReplayControl::Kind::AutoplayOff});
       }},
      {"replay", "save FILE | play FILE | cost",
       "Save the last finished round as a replay, play a replay back (holds until its round ends; exit code "
       "3 "
       "when it ends differently), or print what recording costs per frame",
       [c, a](const Args& args) { ReplayCommand(*c, *a, args); }},
      {"camera", "", "Print the active camera's pose",
       [c, a](const Args& args) {
         ExpectArgs(args, 0, 0, "camera");
         Report(c, [&] { return RunnerConsole::Camera(a->GetScene()); });
       }},
      {"ads", "[state | ready always|never|RATE | show | close | finish | late | repeat | clip SECONDS]",
       "The rewarded-video stand-in: its state, its ready setting, and playing a video through",
       [c](const Args& args) { Report(c, [&] { return AdsConsole::Run(args); }); }},
      {"expect-log", "warning|error TEXT",
       "Declare that log lines of that level containing TEXT belong to this run (a scripted run fails on any "
       "other warning or error, and on a declared line that never comes)",
       [a](const Args& args) {
         // At least a level and one word of text are needed. There is no upper limit, because
         // everything after the level belongs to the text.
         if (args.size() < 2) throw ConsoleError("expected: expect-log warning|error TEXT");
         engine::LogLevel level;
         // The level has no value until ParseLevel succeeds, so it must not be used before this
         // test.
         if (!engine::LogWatch::ParseLevel(args[0], level))
           throw ConsoleError("the level must be 'warning' or 'error', got '" + args[0] + "'");
         // The words after the level are joined by single spaces; a text that contains a run of
         // spaces has to be quoted to keep it.
         a->Logs().Expect(level, Joined(Args(args.begin() + 1, args.end())));
       }},
      {"quit", "[CODE]", "End the program with exit code CODE (default 0)",
       [c](const Args& args) {
         ExpectArgs(args, 0, 1, "quit [CODE]");
         // CODE is parsed before Quit is called, so a malformed code is refused and does not end
         // the program with some other number.
         c->Quit(args.empty() ? 0 : ParseInt(args[0], "CODE"));
       }},
  };
  // Each entry is moved out of the table, which is then discarded; nothing may read the table
  // after this loop.
  for (auto& cmd : table) console.Register(std::move(cmd));
}

}  // namespace app
