/*
 * Turns a sampled run into a checksummed byte string or base64 text, rebuilds it from either, and
 * gives the pose at any moment of the run. ToText wraps Encode; FromText undoes the base64 and
 * hands the bytes to Decode, which reads them through Cursor so that a failure carries a byte
 * position. Encode and Decode must change together, as they share the field order, the rounding to
 * centimetres and 1/1024 turns, and the running values that the deltas refer to.
 */
#include "game/replay/BestTimeRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Fnv1a.h"

namespace {

constexpr int kYawSteps = 1024;
constexpr int64_t kMaxCentimetres = 10'000'000;  // 100 km from the origin: no level is near that
constexpr const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

using engine::Fnv1a;

// Moves the sign to the lowest bit so that small negative numbers stay short as varints: 0, -1, 1,
// -2 become 0, 1, 2, 3. `v >> 63` is all ones for a negative value and flips the shifted bits.
uint64_t ZigZag(int64_t v) {
  return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
int64_t UnZigZag(uint64_t v) {
  return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// Writes seven bits a byte, lowest first, with the top bit set while more follow: 300 becomes 0xAC
// 0x02. Zero still takes one byte.
void PutVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out += static_cast<char>((v & 0x7f) | 0x80);
    v >>= 7;
  }
  out += static_cast<char>(v);
}

int64_t Centimetres(float metres) {
  return static_cast<int64_t>(std::llround(static_cast<double>(metres) * 100.0));
}

int YawSteps(float degrees) {
  const double turns = static_cast<double>(degrees) / 360.0;
  const int64_t steps = std::llround(turns * kYawSteps);
  // The double modulo brings negative headings into 0..1023: -90 degrees is -256 steps, which
  // becomes 768.
  return static_cast<int>(((steps % kYawSteps) + kYawSteps) % kYawSteps);
}

/// Reads the encoded run front to back; every failure says what and where.
class Cursor {
 public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  [[noreturn]] void Fail(const std::string& what) const {
    throw BestTimeRunError(fmt::format("best-time run: {} (at byte {} of {})", what, at_, bytes_.size()));
  }
  uint8_t Byte(const char* what) {
    if (at_ >= bytes_.size()) Fail(fmt::format("it ends inside the {}", what));
    return static_cast<uint8_t>(bytes_[at_++]);
  }
  uint64_t Varint(const char* what) {
    uint64_t v = 0;
    // Ten bytes of seven bits cover 64 bits; if the tenth still announces another byte, the loop
    // runs out and the read fails.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = Byte(what);
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    Fail(fmt::format("the {} is not a number", what));
  }
  int Int(const char* what, int64_t lo, int64_t hi) {
    const uint64_t v = Varint(what);
    // The upper bound is tested unsigned and first, so a huge value cannot turn negative in the
    // cast. `hi` must be non-negative and fit an int.
    if (v > static_cast<uint64_t>(hi) || static_cast<int64_t>(v) < lo)
      Fail(fmt::format("the {} {} is out of range", what, v));
    return static_cast<int>(v);
  }
  std::string Text(const char* what) {
    // Sixteen is also where Encode cuts the ids, so the two limits must move together.
    const int n = Int(what, 0, 16);
    if (at_ + static_cast<size_t>(n) > bytes_.size()) Fail(fmt::format("it ends inside the {}", what));
    std::string s(bytes_.substr(at_, static_cast<size_t>(n)));
    at_ += static_cast<size_t>(n);
    return s;
  }
  size_t At() const { return at_; }
  size_t Left() const { return bytes_.size() - at_; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

}  // namespace

float BestTimeRun::Duration() const {
  // The samples enclose one interval fewer than their number: 21 samples at 50 ms last 1 s.
  return samples.empty() ? 0.0f
                         : static_cast<float>(samples.size() - 1) * static_cast<float>(intervalMs) / 1000.0f;
}

BestTimeSample BestTimeRun::At(float seconds) const {
  if (samples.empty()) return {};
  const float step = static_cast<float>(intervalMs) / 1000.0f;
  // Written as a negation so that NaN also ends here and never reaches the cast to an index.
  if (!(seconds > 0.0f)) return samples.front();
  // At 50 ms, 0.12 s gives index 2.4, which is 0.4 of the way from sample 2 to sample 3.
  const float index = seconds / step;
  const size_t i = static_cast<size_t>(index);
  if (i + 1 >= samples.size()) return samples.back();
  return Between(samples[i], samples[i + 1], index - static_cast<float>(i));
}

BestTimeSample BestTimeRun::Between(const BestTimeSample& a, const BestTimeSample& b, float t) {
  BestTimeSample s;
  s.position = a.position + (b.position - a.position) * t;
  // fmod leaves less than a full turn, so one correction is enough. From 350 to 10 degrees the
  // difference -340 becomes +20; halfway the result is 360, as the heading is not wrapped back.
  float turn = std::fmod(b.yawDegrees - a.yawDegrees, 360.0f);
  if (turn > 180.0f) turn -= 360.0f;
  if (turn < -180.0f) turn += 360.0f;
  s.yawDegrees = a.yawDegrees + turn * t;
  s.state = a.state;
  return s;
}

std::string BestTimeRun::Encode() const {
  if (samples.empty()) throw BestTimeRunError("best-time run: a run without samples is not stored");
  std::string out;
  out += static_cast<char>(Version);
  PutVarint(out, static_cast<uint64_t>(std::max(0, level)));
  PutVarint(out, static_cast<uint64_t>(std::max(0, timeMs)));
  PutVarint(out, static_cast<uint64_t>(std::max(0, roleId)));
  for (const std::string* s : {&skinId, &colorId}) {
    const std::string t = s->substr(0, 16);
    PutVarint(out, t.size());
    out += t;
  }
  PutVarint(out, static_cast<uint64_t>(intervalMs));
  PutVarint(out, samples.size());
  int64_t px = 0, py = 0, pz = 0;
  int pyaw = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const BestTimeSample& s = samples[i];
    // Deltas of the rounded positions: the rounding never adds up along the run.
    const int64_t x = Centimetres(s.position.x), y = Centimetres(s.position.y), z = Centimetres(s.position.z);
    const int yaw = YawSteps(s.yawDegrees);
    const uint64_t state = static_cast<uint64_t>(std::clamp(s.state, 0, States - 1));
    if (i == 0) {
      PutVarint(out, ZigZag(x));
      PutVarint(out, ZigZag(y));
      PutVarint(out, ZigZag(z));
      PutVarint(out, (static_cast<uint64_t>(yaw) << 4) | state);
    } else {
      PutVarint(out, ZigZag(x - px));
      PutVarint(out, ZigZag(y - py));
      PutVarint(out, ZigZag(z - pz));
      int turn = yaw - pyaw;
      // Brings the change into -512..511, the range Decode accepts, so half a turn is stored as
      // -512. From step 1000 to 20 the difference -980 becomes 44; zig-zag makes that 88, and with
      // state 3 the packed value is 88 * 16 + 3 = 1411.
      if (turn >= kYawSteps / 2) turn -= kYawSteps;
      if (turn < -kYawSteps / 2) turn += kYawSteps;
      PutVarint(out, (ZigZag(turn) << 4) | state);
    }
    px = x, py = y, pz = z, pyaw = yaw;
  }
  // The sum is taken before its own four bytes are appended, because Decode hashes the bytes
  // without them.
  const uint32_t sum = Fnv1a(out);
  for (int b = 0; b < 4; ++b) out += static_cast<char>((sum >> (8 * b)) & 0xff);
  return out;
}

BestTimeRun BestTimeRun::Decode(std::string_view bytes) {
  Cursor c(bytes);
  if (bytes.size() < 5) c.Fail("it is too short to be a run");
  uint32_t stored = 0;
  for (int b = 0; b < 4; ++b)
    stored |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[bytes.size() - 4 + b])) << (8 * b);
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  // The version is judged before the checksum, so a run in another format is reported as that and
  // not as damaged.
  const uint8_t version = c.Byte("version");
  if (version != Version)
    c.Fail(fmt::format("version {} is not one this build reads ({})", version, Version));
  if (stored != Fnv1a(body)) c.Fail("the checksum does not match: the run is damaged");
  // This second cursor ends ahead of the checksum, so no field can be read out of those four
  // bytes.
  Cursor r(body);
  r.Byte("version");
  BestTimeRun run;
  run.level = r.Int("level", 0, 1'000'000);
  run.timeMs = r.Int("time", 0, MaxSeconds * 1000);
  run.roleId = r.Int("role", 0, 1'000'000);
  run.skinId = r.Text("skin");
  run.colorId = r.Text("colour");
  run.intervalMs = r.Int("sample interval", MinIntervalMs, MaxIntervalMs);
  // The interval has been checked to be at least 10, so it can divide. At 50 ms the limit is
  // 3600000 / 50 + 1 = 72001 samples.
  const int count = r.Int("sample count", 1, MaxSeconds * 1000 / run.intervalMs + 1);
  // Each sample takes at least four bytes: a count the bytes cannot hold is refused before reserving.
  if (r.Left() / 4 < static_cast<size_t>(count)) r.Fail(fmt::format("it ends before its {} samples", count));
  run.samples.reserve(static_cast<size_t>(count));
  int64_t x = 0, y = 0, z = 0;
  int yaw = 0;
  for (int i = 0; i < count; ++i) {
    // Separate initialisers run from left to right; as arguments of one call, the three reads
    // would have no fixed order.
    const int64_t dx = UnZigZag(r.Varint("x")), dy = UnZigZag(r.Varint("y")), dz = UnZigZag(r.Varint("z"));
    const uint64_t packed = r.Varint("heading");
    const int state = static_cast<int>(packed & 0xf);
    if (i == 0) {
      x = dx, y = dy, z = dz;
      if ((packed >> 4) >= static_cast<uint64_t>(kYawSteps)) r.Fail("the first heading is out of range");
      yaw = static_cast<int>(packed >> 4);
    } else {
      const int64_t turn = UnZigZag(packed >> 4);
      if (turn < -kYawSteps / 2 || turn >= kYawSteps / 2) r.Fail(fmt::format("sample {} turns too far", i));
      x += dx, y += dy, z += dz;
      // Undoes the wrap made by Encode: step 1000 plus 44 is 1044, which becomes 20.
      yaw = static_cast<int>(((yaw + turn) % kYawSteps + kYawSteps) % kYawSteps);
    }
    if (std::llabs(x) > kMaxCentimetres || std::llabs(y) > kMaxCentimetres || std::llabs(z) > kMaxCentimetres)
      r.Fail(fmt::format("sample {} lies out of any level", i));
    run.samples.push_back({engine::Vec3(static_cast<float>(x) / 100.0f, static_cast<float>(y) / 100.0f,
                                        static_cast<float>(z) / 100.0f),
                           static_cast<float>(yaw) * 360.0f / kYawSteps, state});
  }
  if (r.Left() != 0) r.Fail(fmt::format("{} bytes follow the last sample", r.Left()));
  return run;
}

std::string BestTimeRun::ToText() const {
  const std::string bytes = Encode();
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Three bytes fill 24 bits and give four characters. Bytes past the end count as zero bits and
    // their characters become '=', so four bytes give eight characters, the last two of them
    // padding.
    uint32_t n = static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
    out += kBase64[(n >> 18) & 63];
    out += kBase64[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64[n & 63] : '=';
  }
  return out;
}

BestTimeRun BestTimeRun::FromText(std::string_view text) {
  if (text.size() % 4 != 0)
    throw BestTimeRunError(fmt::format("best-time run: {} characters is not base64 text", text.size()));
  std::string bytes;
  bytes.reserve(text.size() / 4 * 3);
  for (size_t i = 0; i < text.size(); i += 4) {
    uint32_t n = 0;
    int pad = 0;
    for (size_t k = 0; k < 4; ++k) {
      const char ch = text[i + k];
      int v = 0;
      // Padding counts only in the third and fourth place of the last group, and once one '=' is
      // seen no other character may follow it.
      if (ch == '=' && i + 4 == text.size() && k >= 2) {
        ++pad;
      } else {
        // strchr would find the terminator of kBase64 for a zero character, so that one is sorted
        // out beforehand.
        const char* p = ch ? std::strchr(kBase64, ch) : nullptr;
        if (!p || pad)
          throw BestTimeRunError(fmt::format("best-time run: character {} is not base64", i + k));
        v = static_cast<int>(p - kBase64);
      }
      n = (n << 6) | static_cast<uint32_t>(v);
    }
    bytes += static_cast<char>((n >> 16) & 0xff);
    if (pad < 2) bytes += static_cast<char>((n >> 8) & 0xff);
    if (pad < 1) bytes += static_cast<char>(n & 0xff);
  }
  return Decode(bytes);
}
