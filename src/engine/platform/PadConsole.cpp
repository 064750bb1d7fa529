/*
 * Carries out one gamepad command given as words, the first being the verb. Input verbs are
 * checked in full and then injected into Input as if a pad had sent them; focus and selectables
 * only query the scene's FocusNavigator. Success returns a line or list to print, and failure
 * throws a standard exception whose text tells the script's author what was expected.
 */
#include "engine/platform/PadConsole.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

namespace {

// On an unknown name the error lists the valid ones, built by walking the enum from 0 up to Count,
// so the button values must be contiguous with Count after them.
PadButton ButtonNamed(const std::string& word) {
  PadButton b;
  if (Input::PadButtonFromName(word, b)) return b;
  std::string names;
  for (size_t i = 0; i < static_cast<size_t>(PadButton::Count); ++i)
    names +=
        std::string(names.empty() ? "" : " ") + std::string(Input::PadButtonName(static_cast<PadButton>(i)));
  throw std::invalid_argument("unknown button \"" + word + "\" (buttons: " + names + ")");
}

PadAxis AxisNamed(const std::string& word) {
  PadAxis a;
  if (Input::PadAxisFromName(word, a)) return a;
  std::string names;
  for (size_t i = 0; i < static_cast<size_t>(PadAxis::Count); ++i)
    names += std::string(names.empty() ? "" : " ") + std::string(Input::PadAxisName(static_cast<PadAxis>(i)));
  throw std::invalid_argument("unknown axis \"" + word + "\" (axes: " + names + ")");
}

// The count n includes the verb itself: button NAME down|up expects 3.
void Expect(const std::vector<std::string>& args, size_t n, const char* usage) {
  if (args.size() != n) throw std::invalid_argument(std::string("expected ") + usage);
}

}  // namespace

std::string PadConsole::Run(Scene& scene, const std::vector<std::string>& args) {
  if (args.empty())
    throw std::invalid_argument(
        "expected connect, disconnect, button NAME down|up, tap NAME, axis NAME VALUE or focus");
  const std::string& verb = args[0];
  if (verb == "connect" || verb == "disconnect") {
    Expect(args, 1, verb.c_str());
    Input::InjectPadConnected(verb == "connect");
    // The suffix completes the verb: connect becomes connected.
    return "pad: " + verb + "ed";
  }
  if (verb == "button") {
    Expect(args, 3, "button NAME down|up");
    const PadButton b = ButtonNamed(args[1]);
    // Checked before anything is injected, so that a misspelt state is refused instead of being
    // taken for a release.
    if (args[2] != "down" && args[2] != "up")
      throw std::invalid_argument("expected down or up, got \"" + args[2] + "\"");
    Input::InjectPadButton(b, args[2] == "down");
    return "pad: " + std::string(Input::PadButtonName(b)) + " " + args[2];
  }
  if (verb == "tap") {
    Expect(args, 2, "tap NAME");
    const PadButton b = ButtonNamed(args[1]);
    // Press and release are injected back to back, with no frame between them.
    Input::InjectPadButton(b, true);
    Input::InjectPadButton(b, false);
    return "pad: " + std::string(Input::PadButtonName(b)) + " tapped";
  }
  if (verb == "axis") {
    Expect(args, 3, "axis NAME VALUE");
    const PadAxis a = AxisNamed(args[1]);
    const std::string& w = args[2];
    float v = 0;
    // from_chars ignores the locale and stops at the first character it cannot use. The check of
    // end therefore refuses 0.5x, which would otherwise pass as 0.5, and isfinite refuses inf and
    // nan, which from_chars does accept.
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    const bool trigger = a == PadAxis::TriggerLeft || a == PadAxis::TriggerRight;
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v))
      throw std::invalid_argument("VALUE is not a number: \"" + w + "\"");
    // Triggers run from 0 to 1 and the other axes from -1 to 1: -0.5 is fine for a stick but
    // refused for a trigger. Values out of range are an error and are not clamped.
    if (v > 1.0f || v < (trigger ? 0.0f : -1.0f))
      throw std::invalid_argument("" + args[1] + " must lie in " + (trigger ? "0..1" : "-1..1") + ", got " +
                                  w);
    Input::InjectPadAxis(a, v);
    return "pad: " + std::string(Input::PadAxisName(a)) + " " + w;
  }
  if (verb == "focus") {
    if (args.size() > 2) throw std::invalid_argument("expected focus [PATH]");
    const FocusNavigator* nav = scene.GetSystem<FocusNavigator>();
    const Node* f = nav ? nav->Focused() : nullptr;
    // Without a navigator or a focused node the path reads none, so the command focus none checks
    // that nothing has the focus.
    const std::string path = f ? f->Path() : std::string("none");
    // With a path it is a check: scripts fail here when the focus went elsewhere.
    const std::string tail = "/" + (args.size() == 2 ? args[1] : std::string());
    // Matches whole trailing path segments, thanks to the leading slash in tail: for a focus on
    // Menu/Panel/Play, both Play and Panel/Play match but lay does not. The size test comes first
    // because the subtraction would wrap around on a shorter path.
    const bool ends =
        path.size() > tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0;
    // The full path is compared separately, since the suffix test needs something in front of the
    // slash.
    if (args.size() == 2 && path != args[1] && !ends)
      throw std::logic_error("the focus is on " + path + ", expected " + args[1]);
    return "pad focus: " + path;
  }
  if (verb == "selectables") {
    Expect(args, 1, "selectables");
    FocusNavigator* nav = scene.GetSystem<FocusNavigator>();
    if (!nav) return "pad: no focus navigator";
    std::string out;
    // The draw list is built afresh for this call, so the candidates reflect the scene as it is
    // now. Positions and sizes are printed rounded to whole numbers.
    for (const auto& s : nav->Candidates(UiDrawList::Build(scene)))
      out += fmt::format("{} at {:.0f},{:.0f} size {:.0f}x{:.0f}\n", s.node->Path(), s.rect.x, s.rect.y,
                         s.rect.width, s.rect.height);
    return out.empty() ? "pad: nothing to select" : out;
  }
  throw std::invalid_argument("unknown \"" + verb +
                              "\" (connect, disconnect, button, tap, axis, focus, selectables)");
}

}  // namespace engine
