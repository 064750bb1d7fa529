/*
 * Writes a replay as plain text, with keyword lines for the starting state followed by the frames,
 * the result block and a checksum, and reads that text back. Parse asks Reader for the keywords in
 * the order Write emits them, so a line added to one must be added at the same place in the other.
 * Floating-point values travel as the hex of their bits, which brings them back exactly. Save and
 * Load put file access around the two.
 */
#include "game/replay/ReplayFile.h"

#include <fmt/format.h>

#include <bit>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/Fnv1a.h"

namespace {

constexpr const char* kMagic = "quorvale-replay";

using engine::Fnv1a;

// The bit pattern in fixed width: 1.0f is 3f800000. The argument's type picks 8 or 16 digits, and
// F32 and F64 refuse the other width, so changing a field between float and double breaks its
// reading.
std::string Bits(float f) {
  return fmt::format("{:08x}", std::bit_cast<uint32_t>(f));
}
std::string Bits(double d) {
  return fmt::format("{:016x}", std::bit_cast<uint64_t>(d));
}

// Each event becomes a space, a tag letter and comma-separated values, which ParseToken takes
// apart. Keys, pad buttons and axes go out as numbers, so renumbering their enums changes what
// stored files mean.
void WriteEvent(std::string& out, const engine::InputEvent& e) {
  using K = engine::InputEvent::Kind;
  switch (e.kind) {
    case K::Down:
    case K::Move:
    case K::Up:
      out += fmt::format(" {}{},{},{}",
                         e.kind == K::Down   ? 'D'
                         : e.kind == K::Move ? 'M'
                                             : 'U',
                         e.finger, Bits(e.position.x), Bits(e.position.y));
      break;
    case K::Key:
      out += fmt::format(" K{},{}", static_cast<int>(e.key), e.keyDown ? 1 : 0);
      break;
    case K::Scroll:
      out += fmt::format(" W{},{},{},{}", Bits(e.position.x), Bits(e.position.y), Bits(e.scroll.x),
                         Bits(e.scroll.y));
      break;
    case K::PadConnect:
      out += fmt::format(" C{}", e.keyDown ? 1 : 0);
      break;
    case K::PadButton:
      out += fmt::format(" B{},{}", e.pad, e.keyDown ? 1 : 0);
      break;
    case K::PadAxis:
      out += fmt::format(" X{},{}", e.pad, Bits(e.value));
      break;
  }
}

// Controls share the line with input events, so their letters must differ from those of
// WriteEvent. Case matters: `S` is Stick with two values, `s` is StickOff.
void WriteControl(std::string& out, const ReplayControl& c) {
  using K = ReplayControl::Kind;
  switch (c.kind) {
    case K::Stick:
      out += fmt::format(" S{},{}", Bits(c.stick.x), Bits(c.stick.y));
      break;
    case K::StickOff:
      out += " s";
      break;
    case K::Jump:
      out += " J";
      break;
    case K::AutoplayOn:
      out += " A1";
      break;
    case K::AutoplayOff:
      out += " A0";
      break;
  }
}

/// Reads one replay line by line, every failure naming the file and the line.
class Reader {
 public:
  Reader(const std::string& text, std::string name) : in_(text), name_(std::move(name)) {}

  [[noreturn]] void Fail(const std::string& what) const {
    throw ReplayError(fmt::format("{}:{}: {}", name_, line_, what));
  }
  /// The next line's words; the first must be `keyword`.
  std::vector<std::string> Next(std::string_view keyword) {
    std::string line;
    if (!std::getline(in_, line)) {
      ++line_;
      Fail(fmt::format("the file ends early (expected '{}')", keyword));
    }
    ++line_;
    auto words = Split(line, ' ');
    if (words.empty() || words[0] != keyword) Fail(fmt::format("expected '{}', got '{}'", keyword, line));
    return words;
  }
  /// The first word of the next line, without reading it.
  std::string PeekKeyword() {
    const auto at = in_.tellg();
    std::string line;
    std::getline(in_, line);
    // The peek may hit the end of the text, and seekg does nothing while the fail bit is set, so
    // the state is cleared first. `line_` stays untouched because the line will be read again.
    in_.clear();
    in_.seekg(at);
    return line.substr(0, line.find(' '));
  }
  std::string RawLine() {
    std::string line;
    if (!std::getline(in_, line)) {
      ++line_;
      Fail("the file ends inside the result block");
    }
    ++line_;
    return line;
  }
  // Spaces and commas behave differently. Repeated spaces yield no empty words, while empty parts
  // around commas are kept: "1,,2" gives three parts and "1," gives two, so a missing number
  // reaches Int as an empty word and is refused there. An empty string gives no parts.
  static std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
      if (c == sep) {
        if (!cur.empty() || sep != ' ') out.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty() || (sep != ' ' && !s.empty())) out.push_back(cur);
    return out;
  }
  template <class T>
  T Int(const std::string& w, const char* what, int base = 10) const {
    T v{};
    // from_chars skips no blanks and takes neither a plus sign nor a 0x prefix. It stops at the
    // first foreign character, so comparing `p` with the end refuses "12x"; a value too large for
    // T comes back as an error.
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v, base);
    if (ec != std::errc() || p != w.data() + w.size() || w.empty())
      Fail(fmt::format("{}: not a number: '{}'", what, w));
    return v;
  }
  float F32(const std::string& w, const char* what) const {
    if (w.size() != 8) Fail(fmt::format("{}: expected 8 hex digits, got '{}'", what, w));
    return std::bit_cast<float>(Int<uint32_t>(w, what, 16));
  }
  double F64(const std::string& w, const char* what) const {
    if (w.size() != 16) Fail(fmt::format("{}: expected 16 hex digits, got '{}'", what, w));
    return std::bit_cast<double>(Int<uint64_t>(w, what, 16));
  }
  // `n` includes the keyword, which the message leaves out. Callers index the words directly after
  // this check.
  void Words(const std::vector<std::string>& w, size_t n) const {
    if (w.size() != n) Fail(fmt::format("'{}' takes {} values, got {}", w[0], n - 1, w.size() - 1));
  }
  int Line() const { return line_; }

 private:
  std::istringstream in_;
  std::string name_;
  int line_ = 0;
};

// Turns one token of an `f` line into an input event or a control. A case returns once it has
// stored its result; one that breaks out lands on the unknown-event failure at the end. `t` must
// not be empty, which holds because Split drops empty words between spaces.
void ParseToken(Reader& r, const std::string& t, ReplayFrame& f) {
  using K = engine::InputEvent::Kind;
  const char tag = t[0];
  const auto parts = Reader::Split(t.substr(1), ',');
  auto expect = [&](size_t n) {
    if (parts.size() != n) r.Fail(fmt::format("event '{}' takes {} values", t, n));
  };
  engine::InputEvent e;
  switch (tag) {
    case 'D':
    case 'M':
    case 'U':
      expect(3);
      e.kind = tag == 'D' ? K::Down : tag == 'M' ? K::Move : K::Up;
      e.finger = r.Int<int>(parts[0], "finger");
      e.position = {r.F32(parts[1], "x"), r.F32(parts[2], "y")};
      f.input.push_back(e);
      return;
    case 'K': {
      expect(2);
      e.kind = K::Key;
      const int key = r.Int<int>(parts[0], "key");
      // The range is checked before the cast, so no number outside the enum becomes a Key.
      if (key < 0 || key >= static_cast<int>(engine::Key::Count)) r.Fail(fmt::format("unknown key {}", key));
      e.key = static_cast<engine::Key>(key);
      e.keyDown = r.Int<int>(parts[1], "key state") != 0;
      f.input.push_back(e);
      return;
    }
    case 'W':
      expect(4);
      e.kind = K::Scroll;
      e.position = {r.F32(parts[0], "x"), r.F32(parts[1], "y")};
      e.scroll = {r.F32(parts[2], "dx"), r.F32(parts[3], "dy")};
      f.input.push_back(e);
      return;
    case 'C':
      if (t != "C0" && t != "C1") break;
      e.kind = K::PadConnect;
      e.keyDown = t == "C1";
      f.input.push_back(e);
      return;
    case 'B': {
      expect(2);
      e.kind = K::PadButton;
      // `pad` holds the button number here and the axis number under `X`; `keyDown` carries the
      // pressed state.
      e.pad = r.Int<int>(parts[0], "pad button");
      if (e.pad < 0 || e.pad >= static_cast<int>(engine::PadButton::Count))
        r.Fail(fmt::format("unknown pad button {}", e.pad));
      e.keyDown = r.Int<int>(parts[1], "button state") != 0;
      f.input.push_back(e);
      return;
    }
    case 'X':
      expect(2);
      e.kind = K::PadAxis;
      e.pad = r.Int<int>(parts[0], "pad axis");
      if (e.pad < 0 || e.pad >= static_cast<int>(engine::PadAxis::Count))
        r.Fail(fmt::format("unknown pad axis {}", e.pad));
      e.value = r.F32(parts[1], "axis value");
      f.input.push_back(e);
      return;
    case 'S':
      expect(2);
      f.controls.push_back(
          {ReplayControl::Kind::Stick, {r.F32(parts[0], "stick h"), r.F32(parts[1], "stick v")}});
      return;
    case 's':
      if (t != "s") break;
      f.controls.push_back({ReplayControl::Kind::StickOff});
      return;
    case 'J':
      if (t != "J") break;
      f.controls.push_back({ReplayControl::Kind::Jump});
      return;
    case 'A':
      if (t != "A0" && t != "A1") break;
      f.controls.push_back({t == "A1" ? ReplayControl::Kind::AutoplayOn : ReplayControl::Kind::AutoplayOff});
      return;
    default:
      break;
  }
  r.Fail(fmt::format("unknown event '{}'", t));
}

}  // namespace

std::string ReplayFile::Write() const {
  std::string out = fmt::format("{} {}\n", kMagic, Version);
  out += fmt::format("level {}\n", level);
  out += fmt::format("start {}{}\n", start, startedInFrame ? " frame" : "");
  out += fmt::format("looks {} {}\n", aiCount, looks.size());
  // An empty colour is written as a dash: an empty word would vanish when Parse splits the line,
  // and the word count would no longer fit.
  for (const auto& l : looks)
    out += fmt::format("ai {} {} {}\n", l.RoleId, l.SkinId, l.ColorId.empty() ? "-" : l.ColorId);
  out += fmt::format("random {:016x} {:016x}\n", random.state, random.inc);
  out += fmt::format("clock {} {} {}\n", clockMs, clockOffset, Bits(clockCarryMs));
  out += fmt::format("physics {}\n", Bits(physicsAccumulator));
  out += fmt::format("time {} {} {}\n", Bits(timeScaled), Bits(timeReal), Bits(timeScale));
  out += fmt::format("screen {} {}\n", screenWidth, screenHeight);
  out += fmt::format("look {} {} {}\n", roleId, skinId, colorId.empty() ? "-" : colorId);
  out += fmt::format("foster {}\n", profile.size());
  for (const auto& p : profile) out += fmt::format("prop {} {}\n", p.key, p.value);
  out += fmt::format("autoplay {}\n", autoplay ? 1 : 0);
  out += stick ? fmt::format("stick {} {}\n", Bits(stick->x), Bits(stick->y)) : std::string("stick -\n");
  {
    static_assert(static_cast<size_t>(engine::Key::Count) <= 64 &&
                  static_cast<size_t>(engine::PadButton::Count) <= 64);
    uint64_t keys = 0, buttons = 0;
    // Bit k stands for key k, so keys 0 and 3 held give 9. The assertion above keeps the key and
    // button numbers within the 64 bits.
    for (size_t k = 0; k < held.keys.size(); ++k) keys |= static_cast<uint64_t>(held.keys[k]) << k;
    for (size_t b = 0; b < held.padButtons.size(); ++b)
      buttons |= static_cast<uint64_t>(held.padButtons[b]) << b;
    out += fmt::format("held {:x} {} {:x}", keys, held.padConnected ? 1 : 0, buttons);
    for (float a : held.padAxes) out += " " + Bits(a);
    out += "\n";
  }
  out += fmt::format("bindings {}\n", keyBindings.empty() ? "-" : keyBindings);
  out += fmt::format("frames {}\n", frames.size());
  // Runs of frames without events and with the same frame time take one line.
  for (size_t i = 0; i < frames.size();) {
    const ReplayFrame& f = frames[i];
    if (f.input.empty() && f.controls.empty()) {
      size_t j = i;
      // Frame times are compared by their bits, so the first frame matches itself even if its time
      // is NaN; compared by value, it would not, and `i` would never advance. Three idle frames of
      // 1/60 s become "r 3 3c888889".
      while (j < frames.size() && frames[j].input.empty() && frames[j].controls.empty() &&
             std::bit_cast<uint32_t>(frames[j].dt) == std::bit_cast<uint32_t>(f.dt))
        ++j;
      out += fmt::format("r {} {}\n", j - i, Bits(f.dt));
      i = j;
      continue;
    }
    out += "f " + Bits(f.dt);
    // Input goes out ahead of the controls. The order within each list survives, but the order
    // between the two is not recorded.
    for (const auto& e : f.input) WriteEvent(out, e);
    for (const auto& c : f.controls) WriteControl(out, c);
    out += "\n";
    ++i;
  }
  size_t resultLines = 0;
  // Only newlines are counted, so a `result` that is not empty has to end with one; otherwise the
  // end line would be glued to its last line.
  for (char c : result) resultLines += c == '\n';
  out += fmt::format("result {}\n", resultLines);
  out += result;
  // The hash is taken before this line is appended, so it covers the text up to and including the
  // newline ahead of it.
  out += fmt::format("end {:08x}\n", Fnv1a(out));
  return out;
}

ReplayFile ReplayFile::Parse(const std::string& text, const std::string& name) {
  Reader r(text, name);
  ReplayFile f;
  {
    auto w = r.Next(kMagic);
    r.Words(w, 2);
    const int version = r.Int<int>(w[1], "version");
    if (version != Version)
      r.Fail(fmt::format("version {} is not supported (this build reads {})", version, Version));
  }
  {
    auto w = r.Next("level");
    r.Words(w, 2);
    f.level = r.Int<int>(w[1], "level");
  }
  {
    auto w = r.Next("start");
    // The optional third word is taken off here, which leaves the two-word form for the check
    // below.
    if (w.size() == 3 && w[2] == "frame") {
      f.startedInFrame = true;
      w.pop_back();
    }
    r.Words(w, 2);
    if (w[1] != "loading" && w[1] != "next" && w[1] != "again")
      r.Fail("start is loading, next or again, got '" + w[1] + "'");
    f.start = w[1];
  }
  {
    auto w = r.Next("looks");
    r.Words(w, 3);
    f.aiCount = r.Int<int>(w[1], "runner count");
    const int n = r.Int<int>(w[2], "look count");
    // The two counts are separate and need not agree; both are bounded before the look count
    // drives the loop.
    if (n < 0 || n > 64 || f.aiCount < 0 || f.aiCount > 64) r.Fail("implausible runner count");
    for (int i = 0; i < n; ++i) {
      auto a = r.Next("ai");
      r.Words(a, 4);
      f.looks.push_back({r.Int<int>(a[1], "role"), a[2], a[3] == "-" ? "" : a[3]});
    }
  }
  {
    auto w = r.Next("random");
    r.Words(w, 3);
    f.random.state = r.Int<uint64_t>(w[1], "random state", 16);
    f.random.inc = r.Int<uint64_t>(w[2], "random increment", 16);
  }
  {
    auto w = r.Next("clock");
    r.Words(w, 4);
    f.clockMs = r.Int<int64_t>(w[1], "clock");
    f.clockOffset = r.Int<int>(w[2], "clock offset");
    f.clockCarryMs = r.F64(w[3], "clock carry");
  }
  {
    auto w = r.Next("physics");
    r.Words(w, 2);
    f.physicsAccumulator = r.F64(w[1], "physics");
  }
  {
    auto w = r.Next("time");
    r.Words(w, 4);
    f.timeScaled = r.F64(w[1], "scaled time");
    f.timeReal = r.F64(w[2], "real time");
    f.timeScale = r.F32(w[3], "time scale");
  }
  {
    auto w = r.Next("screen");
    r.Words(w, 3);
    f.screenWidth = r.Int<int>(w[1], "width");
    f.screenHeight = r.Int<int>(w[2], "height");
    if (f.screenWidth < 1 || f.screenHeight < 1) r.Fail("the screen size must be positive");
  }
  {
    auto w = r.Next("look");
    r.Words(w, 4);
    f.roleId = r.Int<int>(w[1], "role");
    f.skinId = w[2];
    f.colorId = w[3] == "-" ? "" : w[3];
  }
  {
    auto w = r.Next("foster");
    r.Words(w, 2);
    const int n = r.Int<int>(w[1], "foster count");
    if (n < 0 || n > 1000) r.Fail("implausible foster count");
    for (int i = 0; i < n; ++i) {
      auto p = r.Next("prop");
      r.Words(p, 3);
      f.profile.push_back({p[1], r.Int<int>(p[2], "foster level")});
    }
  }
  {
    auto w = r.Next("autoplay");
    r.Words(w, 2);
    if (w[1] != "0" && w[1] != "1") r.Fail("autoplay is 0 or 1");
    f.autoplay = w[1] == "1";
  }
  {
    auto w = r.Next("stick");
    // A lone dash means that no stick value is set, which differs from a stick at 0, 0.
    if (w.size() == 2 && w[1] == "-") {
      f.stick.reset();
    } else {
      r.Words(w, 3);
      f.stick = engine::Vec2(r.F32(w[1], "stick h"), r.F32(w[2], "stick v"));
    }
  }
  // Files written before the held input and the bindings were recorded go straight to the frames.
  if (r.PeekKeyword() == "held") {
    auto w = r.Next("held");
    // The keyword, keys, pad flag and buttons make four words, and each axis adds one.
    r.Words(w, 4 + f.held.padAxes.size());
    const auto keys = r.Int<uint64_t>(w[1], "held keys", 16);
    const auto buttons = r.Int<uint64_t>(w[3], "held pad buttons", 16);
    if (keys >> f.held.keys.size() || buttons >> f.held.padButtons.size())
      r.Fail("held: unknown key or pad button");
    for (size_t k = 0; k < f.held.keys.size(); ++k) f.held.keys[k] = (keys >> k) & 1;
    for (size_t b = 0; b < f.held.padButtons.size(); ++b) f.held.padButtons[b] = (buttons >> b) & 1;
    if (w[2] != "0" && w[2] != "1") r.Fail("held: the pad is 0 or 1");
    f.held.padConnected = w[2] == "1";
    for (size_t a = 0; a < f.held.padAxes.size(); ++a) {
      const float v = r.F32(w[4 + a], "held pad axis");
      // Written as a negation so that NaN fails as well, since eight hex digits can spell one. The
      // frame time check below does the same.
      if (!(v >= -1.0f && v <= 1.0f)) r.Fail(fmt::format("held: pad axis {} is outside -1..1", a));
      f.held.padAxes[a] = v;
    }
  }
  if (r.PeekKeyword() == "bindings") {
    auto w = r.Next("bindings");
    r.Words(w, 2);
    f.keyBindings = w[1] == "-" ? "" : w[1];
  }
  size_t count = 0;
  {
    auto w = r.Next("frames");
    r.Words(w, 2);
    count = r.Int<size_t>(w[1], "frame count");
    if (count > 10'000'000) r.Fail("implausible frame count");
  }
  auto checkDt = [&](float dt) {
    if (!(dt > 0.0f && dt <= 1.0f)) r.Fail(fmt::format("frame time {} is outside (0, 1] s", dt));
  };
  // An `f` line adds one frame and an `r` line several, so the loop goes by frames gathered, not
  // by lines. With a count of 5, an `r` of 3, an `f` and an `r` of 1 fill it.
  while (f.frames.size() < count) {
    std::string line = r.RawLine();
    auto w = Reader::Split(line, ' ');
    if (w.size() == 3 && w[0] == "r") {
      const size_t n = r.Int<size_t>(w[1], "run length");
      const float dt = r.F32(w[2], "frame time");
      checkDt(dt);
      // A run of zero frames is refused because it would add nothing; Write never produces one.
      if (n == 0 || f.frames.size() + n > count) r.Fail("the run of frames does not fit the frame count");
      f.frames.insert(f.frames.end(), n, ReplayFrame{dt, {}, {}});
    } else if (w.size() >= 2 && w[0] == "f") {
      ReplayFrame fr;
      fr.dt = r.F32(w[1], "frame time");
      checkDt(fr.dt);
      for (size_t i = 2; i < w.size(); ++i) ParseToken(r, w[i], fr);
      f.frames.push_back(std::move(fr));
    } else {
      r.Fail(fmt::format("expected a frame line ('f' or 'r'), got '{}'", line));
    }
  }
  {
    auto w = r.Next("result");
    r.Words(w, 2);
    const int n = r.Int<int>(w[1], "result lines");
    if (n < 0 || n > 1000) r.Fail("implausible result size");
    // Reading the line removed its newline; putting it back restores the text whose newlines Write
    // counted.
    for (int i = 0; i < n; ++i) f.result += r.RawLine() + "\n";
  }
  // The checksum covers everything above its line.
  const size_t endAt = text.rfind("\nend ");
  // The last match is used, so a result line that itself begins with "end " does not cut the body
  // short. The + 1 keeps the newline ahead of the end line in the hash, as Write had it.
  const size_t bodyEnd = endAt == std::string::npos ? 0 : endAt + 1;
  auto w = r.Next("end");
  r.Words(w, 2);
  const uint32_t sum = r.Int<uint32_t>(w[1], "checksum", 16);
  // Hashing the raw text also catches changes that splitting hides, such as a doubled space.
  if (sum != Fnv1a(std::string_view(text).substr(0, bodyEnd)))
    r.Fail("the checksum does not match: the file is damaged");
  return f;
}

void ReplayFile::Save(const std::filesystem::path& file) const {
  // Binary mode keeps the newlines as Write made them. Load opens the file the same way, so Parse
  // hashes the same bytes.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  const std::string text = Write();
  out << text;
  // Buffered bytes can still fail on their way to the file, so the flush comes before the test. A
  // failed open shows up there too.
  out.flush();
  if (!out) throw ReplayError("cannot write the replay " + file.string());
}

ReplayFile ReplayFile::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw ReplayError(file.string() + ": cannot open the replay");
  std::ostringstream s;
  // An empty file gives empty text, which Parse reports as ending early.
  s << in.rdbuf();
  return Parse(s.str(), file.string());
}
