// The replay file: what is written reads back bit for bit, and a damaged file is refused with the file and
// the line named.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "game/replay/ReplayFile.h"

namespace {

// Builds one replay with its fields filled in, writes it to text, parses the text and compares the
// result with the original. The damage cases start from the same written text, change one spot
// and, unless told otherwise, seal it again with a matching checksum, so that the parser gets as
// far as the changed spot. The values here and the strings searched for below belong together: a
// different level, frame time or held axis in the sample means that a case no longer finds its
// text. Refusals arrive as a ReplayError whose message begins with the file name.
ReplayFile Sample() {
  ReplayFile f;
  f.level = 7;
  f.start = "again";
  f.startedInFrame = true;
  f.aiCount = 2;
  f.looks = {{4000, "001", ""}, {1002, "003", "002"}};
  // The second number has its top bit set, so reading it back through a signed 64-bit type would
  // overflow.
  f.random = {0x0123456789abcdefULL, 0xfedcba9876543211ULL};
  f.clockMs = 1798214437973;
  f.clockOffset = 28800;
  // A fraction with no exact binary form, so a write that rounds to a few decimals would change
  // its bits.
  f.clockCarryMs = 0.3333333333;
  f.physicsAccumulator = 0.0133333;
  f.timeScaled = 64.2;
  f.timeReal = 64.25;
  f.timeScale = 1.0f;
  f.screenWidth = 1920;
  f.screenHeight = 1080;
  f.roleId = 4000;
  f.skinId = "002";
  f.colorId = "";
  f.profile = {{"RolePropKey_Speed_4", 3}, {"RolePropKey_Jump_4", 39}};
  f.autoplay = true;
  f.stick = engine::Vec2(-0.25f, 1.0f);
  f.held.keys[static_cast<size_t>(engine::Key::W)] = true;
  f.held.keys[static_cast<size_t>(engine::Key::Equals)] = true;  // the last key: the mask's top bit in use
  f.held.padConnected = true;
  f.held.padButtons[static_cast<size_t>(engine::PadButton::DpadRight)] = true;
  f.held.padAxes[static_cast<size_t>(engine::PadAxis::LeftY)] = std::nextafter(0.8f, 1.0f);
  f.held.padAxes[static_cast<size_t>(engine::PadAxis::RightX)] = -1.0f;
  f.keyBindings = "MoveForward=I;Jump=Space,J";
  using K = engine::InputEvent::Kind;
  // Floats that print badly in decimal must survive: the replay is only exact if they do.
  const float awkward = std::nextafter(0.1f, 1.0f);
  // These two idle frames with the same dt become the single line "r 2 3c888889", which two damage
  // cases below search for.
  f.frames.push_back({1.0f / 60.0f, {}, {}});
  f.frames.push_back({1.0f / 60.0f, {}, {}});
  // The one busy frame: eight input events and five controls, checked by index in the round trip,
  // so their order matters. Events are filled by position, so one that needs a late field, such as
  // scroll or pad, has to pass Key::Space and false as fillers on the way there.
  f.frames.push_back(
      {0.05f,
       {{K::Down, 0, {awkward, 5.5f}},
        {K::Move, 1, {-3.0f, 2e-30f}},
        {K::Up, 0, {1, 2}},
        {K::Key, 0, {}, engine::Key::Space, true},
        {K::Scroll, 0, {10, 20}, engine::Key::Space, false, {0, -1}},
        {K::PadConnect, 0, {}, engine::Key::Space, true},
        {K::PadButton, 0, {}, engine::Key::Space, true, {}, static_cast<int>(engine::PadButton::South)},
        {K::PadAxis, 0, {}, engine::Key::Space, false, {}, static_cast<int>(engine::PadAxis::RightX), -0.3f}},
       {{ReplayControl::Kind::Stick, {awkward, -1}},
        {ReplayControl::Kind::Jump},
        {ReplayControl::Kind::StickOff},
        {ReplayControl::Kind::AutoplayOff},
        {ReplayControl::Kind::AutoplayOn}}});
  // Idle as well, but with another dt and after the busy frame, so it cannot join the run of two.
  f.frames.push_back({0.02f, {}, {}});
  // The result holds line breaks of its own, so the reader has to carry over several lines of text
  // unchanged.
  f.result = "level 7\nplacing 1\nrunner player 3f800000 00000000 00000000\n";
  return f;
}

// Gives the bits of a float, since a plain comparison would accept 0.0 for -0.0, which is not an
// exact copy.
uint32_t B(float v) {
  return std::bit_cast<uint32_t>(v);
}

TEST(ReplayFile, WhatIsWrittenReadsBackExactly) {
  const ReplayFile a = Sample();
  const std::string text = a.Write();
  const ReplayFile b = ReplayFile::Parse(text, "sample");
  // Equal text alone is not enough: a field that Write left out would be missing from both texts
  // and still match. The checks below therefore compare fields with the sample directly.
  EXPECT_EQ(b.Write(), text);
  EXPECT_EQ(b.level, 7);
  EXPECT_EQ(b.start, "again");
  EXPECT_TRUE(b.startedInFrame);
  ASSERT_EQ(b.looks.size(), 2u);
  EXPECT_EQ(b.looks[0], a.looks[0]);
  EXPECT_EQ(b.looks[1], a.looks[1]);
  EXPECT_EQ(b.random.state, a.random.state);
  EXPECT_EQ(b.random.inc, a.random.inc);
  EXPECT_EQ(std::bit_cast<uint64_t>(b.clockCarryMs), std::bit_cast<uint64_t>(a.clockCarryMs));
  EXPECT_EQ(std::bit_cast<uint64_t>(b.physicsAccumulator), std::bit_cast<uint64_t>(a.physicsAccumulator));
  EXPECT_EQ(std::bit_cast<uint64_t>(b.timeScaled), std::bit_cast<uint64_t>(a.timeScaled));
  EXPECT_EQ(b.colorId, "");
  ASSERT_EQ(b.profile.size(), 2u);
  EXPECT_EQ(b.profile[1].key, "RolePropKey_Jump_4");
  EXPECT_EQ(b.profile[1].value, 39);
  EXPECT_TRUE(b.autoplay);
  ASSERT_TRUE(b.stick.has_value());
  EXPECT_EQ(B(b.stick->x), B(-0.25f));
  EXPECT_TRUE(b.held == a.held) << "the keys, pad buttons and sticks held at the start";
  EXPECT_EQ(b.keyBindings, a.keyBindings);
  ASSERT_EQ(b.frames.size(), 4u);
  EXPECT_EQ(B(b.frames[1].dt), B(1.0f / 60.0f));
  const ReplayFrame& busy = b.frames[2];
  // Stops the test here on a wrong count, because the lines below index up to input[7].
  ASSERT_EQ(busy.input.size(), 8u);
  EXPECT_EQ(busy.input[5].kind, engine::InputEvent::Kind::PadConnect);
  EXPECT_TRUE(busy.input[5].keyDown);
  EXPECT_EQ(busy.input[6].pad, static_cast<int>(engine::PadButton::South));
  EXPECT_EQ(busy.input[7].kind, engine::InputEvent::Kind::PadAxis);
  EXPECT_EQ(B(busy.input[7].value), B(-0.3f));
  EXPECT_EQ(B(busy.input[0].position.x), B(std::nextafter(0.1f, 1.0f)));
  EXPECT_EQ(busy.input[1].finger, 1);
  EXPECT_EQ(B(busy.input[1].position.y), B(2e-30f));
  EXPECT_EQ(busy.input[3].kind, engine::InputEvent::Kind::Key);
  EXPECT_TRUE(busy.input[3].keyDown);
  EXPECT_EQ(B(busy.input[4].scroll.y), B(-1.0f));
  ASSERT_EQ(busy.controls.size(), 5u);
  EXPECT_EQ(busy.controls[0].kind, ReplayControl::Kind::Stick);
  EXPECT_EQ(busy.controls[4].kind, ReplayControl::Kind::AutoplayOn);
  EXPECT_EQ(b.result, a.result);
  // Idle frames of one frame time share a line.
  EXPECT_NE(text.find("\nr 2 3c888889\n"), std::string::npos) << text;
}

/// Replaces the first `from` in `text` by `to` and writes a fresh checksum, so the parser sees only the
/// damage under test.
std::string Damage(std::string text, const std::string& from, const std::string& to, bool resum = true) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  if (!resum) return text;
  // Searches from the back, because the same letters could occur earlier, for instance inside the
  // result text.
  const size_t end = text.rfind("end ");
  std::string body = text.substr(0, end);
  // 32-bit FNV-1a over the bytes before the "end " line; the unsigned multiplication wraps by
  // design, and the sum is written as eight hex digits.
  uint32_t h = 2166136261u;
  for (unsigned char c : body) {
    h ^= c;
    h *= 16777619u;
  }
  char sum[16];
  std::snprintf(sum, sizeof sum, "%08x", h);
  return body + "end " + sum + "\n";
}

TEST(ReplayFile, DamageIsRefusedWithTheFileAndLine) {
  const std::string good = Sample().Write();
  struct Case {
    const char* what;
    std::string text;
    const char* message;  // expected in the error, after "damaged.qvreplay:"
  };
  // Each edit is aimed at one check. Putting "12" after "physics " makes an 18-digit token where
  // 16 are expected; "held 1" adds a leading hex digit and so a bit above the last key; c0000000
  // is -2.0 in place of the held RightX of -1.0; "r 9" claims nine frames in a file of four.
  const Case cases[] = {
      {"not a replay", "hello\n", "1: expected 'quorvale-replay'"},
      {"a later version", Damage(good, "quorvale-replay 1", "quorvale-replay 2"),
       "1: version 2 is not supported"},
      {"a bad start", Damage(good, "start again", "start sideways"), "3: start is loading, next or again"},
      {"a short float", Damage(good, "physics ", "physics 12"), "9: physics: expected 16 hex digits"},
      {"an unknown event", Damage(good, " J ", " Q "), "unknown event 'Q'"},
      {"an unknown key", Damage(good, " K8,1", " K99,1"), "unknown key 99"},
      {"an unknown pad axis", Damage(good, " X2,", " X42,"), "unknown pad axis 42"},
      {"a held stick past its end", Damage(good, " bf800000 ", " c0000000 "),
       "held: pad axis 2 is outside -1..1"},
      {"a held key beyond the keys", Damage(good, "held ", "held 1"), "held: unknown key or pad button"},
      {"a zero frame time", Damage(good, "r 2 3c888889", "r 2 00000000"), "frame time 0 is outside"},
      {"a run past the count", Damage(good, "r 2 3c888889", "r 9 3c888889"), "does not fit the frame count"},
      {"a changed byte", Damage(good, "level 7", "level 8", false), "the checksum does not match"},
      {"a cut-off file", good.substr(0, good.find("result")), "the file ends early (expected 'result')"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReplayFile::Parse(c.text, "damaged.qvreplay");
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ReplayError& e) {
      const std::string msg = e.what();
      // With a start position of 0, rfind can match only at the very beginning, so this checks
      // that the message starts with the file name.
      EXPECT_EQ(msg.rfind("damaged.qvreplay:", 0), 0u) << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
  }
}

// The directory does not exist either, so the load fails on opening; the error has to carry the
// full path.
TEST(ReplayFile, AMissingFileIsNamed) {
  try {
    ReplayFile::Load("/nonexistent/dir/x.qvreplay");
    FAIL() << "loaded";
  } catch (const ReplayError& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent/dir/x.qvreplay"), std::string::npos);
  }
}

}  // namespace
