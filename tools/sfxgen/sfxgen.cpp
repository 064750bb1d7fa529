// sfxgen: synthesises every sound effect and music loop of the game into WAV files (22.05 kHz, mono,
// 16 bit). Deterministic: the same source gives byte-identical files, so the committed assets can be
// checked against a fresh run.
//
//   g++ -std=c++20 -O2 tools/sfxgen/sfxgen.cpp -o build/sfxgen && build/sfxgen assets/Audios
//
// Writes <out>/Audio/<name>.wav (effects) and <out>/Music/<name>.wav (loops that wrap seamlessly).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Builds each sound as a buffer of doubles: a function reserves silence with Seconds, mixes notes
// into it with AddNote, may add an Echo, and WriteWav scales the result and stores it. Notes are
// summed without a limit, as the level is settled only at writing. Music follows the same path
// from a Song description, with wrapping notes so that tails at the end run on into the start of
// the loop. Noise and melody draw from seeded Lcg generators, so changing a seed or the order of
// draws changes the files.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Buffer = std::vector<double>;

// A tiny deterministic generator for noise (no library randomness: identical on every machine).
struct Lcg {
  uint32_t s;
  explicit Lcg(uint32_t seed) : s(seed) {}
  // The unsigned product wraps at 32 bits, which the generator relies on. The low 8 bits, the
  // least random ones, are dropped; the remaining 24 give a value from -1 to just below 1.
  double Next() {  // -1..1
    s = s * 1664525u + 1013904223u;
    return static_cast<double>(s >> 8) / 8388608.0 - 1.0;
  }
};

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880. Fractions are allowed.
double Midi(double note) {
  return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// The voices below are filled by position, so a field inserted or moved here silently shifts their
// values. f0 and f1 must be positive, since the sweep raises their ratio to a power.
struct Voice {
  Wave wave = Wave::Sine;
  double f0 = 440, f1 = 440;  // frequency sweeps exponentially from f0 to f1 over the note
  // Attack, decay and release are seconds; sustain is a level relative to the attack's peak.
  double attack = 0.005, decay = 0.1, sustain = 0.6, release = 0.08;
  double gain = 0.5;
  double vibratoHz = 0, vibratoDepth = 0;  // depth in semitones
  // Share of the period spent high, read by the square wave only.
  double duty = 0.5;
  // Depth is the largest share of the level taken away: 0.5 swings between full and half.
  double tremoloHz = 0, tremoloDepth = 0;
};

// Adds a note of `length` seconds (plus release) starting at `start` seconds. With `wrap`, samples past the
// end continue at the start (music loops).
void AddNote(Buffer& buf, double start, double length, const Voice& v, uint32_t seed = 1, bool wrap = false) {
  // A fresh generator for each note: equal seeds repeat the same noise, so layers and drum hits
  // pass their own.
  Lcg rng(seed);
  const int n = static_cast<int>((length + v.release) * kRate);
  const int s0 = static_cast<int>(start * kRate);
  double phase = 0;
  double lp = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    const double k = std::min(1.0, t / std::max(length, 1e-6));
    // Equal time steps give equal ratios: a sweep from 280 to 900 Hz stands near 502 halfway. As k
    // stops at 1, the release stays on f1.
    double f = v.f0 * std::pow(v.f1 / v.f0, k);
    if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth * std::sin(2 * kPi * v.vibratoHz * t) / 12.0);
    // The phase is accumulated instead of computed from f * t, so a changing frequency causes no
    // jumps in the wave.
    phase += f / kRate;
    phase -= std::floor(phase);
    double x = 0;
    switch (v.wave) {
      case Wave::Sine:
        x = std::sin(2 * kPi * phase);
        break;
      case Wave::Square:
        x = phase < v.duty ? 0.7 : -0.7;
        break;
      case Wave::Triangle:
        x = 4.0 * std::abs(phase - 0.5) - 1.0;
        break;
      case Wave::Saw:
        x = 2.0 * phase - 1.0;
        break;
      case Wave::Noise:
        // For noise the frequency steers a one-pole low-pass. From 3675 Hz (22050 / 6) upwards the
        // factor is capped at 1 and the noise passes unfiltered; without the cap the filter could
        // overshoot.
        lp += (rng.Next() - lp) * std::min(1.0, f / kRate * 6.0);
        x = lp * 1.5;
        break;
    }
    // A zero attack or decay never enters its branch, so neither can divide by zero. The release
    // falls in a straight line from the sustain level and is held at 0.
    double env;
    if (t < v.attack)
      env = t / v.attack;
    else if (t < v.attack + v.decay)
      env = 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
    else if (t < length)
      env = v.sustain;
    else
      env = v.sustain * std::max(0.0, 1.0 - (t - length) / std::max(v.release, 1e-6));
    if (v.tremoloDepth > 0) env *= 1.0 - v.tremoloDepth * (0.5 + 0.5 * std::sin(2 * kPi * v.tremoloHz * t));
    int idx = s0 + i;
    // Wrapping needs a non-empty buffer because of the modulo. Without it, samples past the end
    // are dropped, so an effect's buffer has to leave room for the release.
    if (wrap) idx %= static_cast<int>(buf.size());
    if (idx >= 0 && idx < static_cast<int>(buf.size())) buf[idx] += x * env * v.gain;
  }
}

void Echo(Buffer& buf, double delay, double feedback, bool wrap = false) {
  const int d = static_cast<int>(delay * kRate);
  if (wrap) {
    for (int pass = 0; pass < 2; ++pass)
      for (size_t i = 0; i < buf.size(); ++i)
        buf[(i + d) % buf.size()] += buf[i] * feedback * (pass == 0 ? 1.0 : 0.0);
    return;
  }
  // Reads samples that already carry earlier echoes, so one pass makes a fading series: feedback
  // 0.3 gives 0.3, 0.09, 0.027. A delay longer than the buffer leaves it unchanged.
  for (size_t i = d; i < buf.size(); ++i) buf[i] += buf[i - d] * feedback;
}

void WriteWav(const std::filesystem::path& path, Buffer buf, double peak = 0.85) {
  // The tiny start value keeps a silent buffer from dividing by zero.
  double m = 1e-9;
  for (double x : buf) m = std::max(m, std::abs(x));
  const double g = peak / m;
  std::vector<int16_t> pcm(buf.size());
  for (size_t i = 0; i < buf.size(); ++i) {
    // Soft clip keeps the mix round when voices stack.
    const double x = std::tanh(buf[i] * g * 1.1) / std::tanh(1.1);
    // The curve lifts the loudest sample a little: a peak of 0.85 comes out near 0.92. Scaling by
    // 32000 stays below the 16-bit limit of 32767.
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(x, -1.0, 1.0) * 32000.0));
  }
  std::filesystem::create_directories(path.parent_path());
  FILE* f = std::fopen(path.string().c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "sfxgen: cannot write %s\n", path.string().c_str());
    std::exit(1);
  }
  // Both write the host's byte order, while WAV numbers are little-endian, so the tool relies on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data
  // header make 36, plus the samples.
  u32(36 + dataBytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  // Format chunk: 16 bytes long, PCM, one channel; the byte rate and block size below follow from
  // 2 bytes a sample and must change with them.
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(dataBytes);
  std::fwrite(pcm.data(), 2, pcm.size(), f);
  std::fclose(f);
  std::printf("%s (%.2f s)\n", path.string().c_str(), static_cast<double>(pcm.size()) / kRate);
}

Buffer Seconds(double s) {
  return Buffer(static_cast<size_t>(s * kRate), 0.0);
}

// ---- effects ----

Buffer Jump() {
  // The main note lasts 0.2 + 0.08 = 0.28 s, so its release fits into the 0.32 s.
  Buffer b = Seconds(0.32);
  Voice v{Wave::Square, 280, 900, 0.004, 0.08, 0.5, 0.08, 0.45};
  v.duty = 0.3;
  AddNote(b, 0, 0.2, v);
  Voice s{Wave::Sine, 560, 1800, 0.002, 0.1, 0.3, 0.05, 0.3};
  AddNote(b, 0.01, 0.18, s);
  return b;
}

Buffer Collide() {
  Buffer b = Seconds(0.4);
  AddNote(b, 0, 0.25, Voice{Wave::Sine, 150, 45, 0.002, 0.1, 0.5, 0.1, 0.9});
  AddNote(b, 0, 0.08, Voice{Wave::Noise, 2500, 600, 0.001, 0.05, 0.3, 0.05, 0.6}, 7);
  return b;
}

Buffer Tumble() {
  Buffer b = Seconds(0.6);
  Voice v{Wave::Triangle, 700, 180, 0.005, 0.1, 0.7, 0.1, 0.6};
  v.vibratoHz = 14;
  v.vibratoDepth = 1.2;
  AddNote(b, 0, 0.45, v);
  return b;
}

Buffer Relife() {
  Buffer b = Seconds(0.9);
  // A rising C major arpeggio. The last note starts at 0.28 s and is over at 0.68, which leaves
  // the rest of the buffer to the echo.
  const double notes[] = {72, 76, 79, 84, 88};
  for (int i = 0; i < 5; ++i) {
    Voice v{Wave::Sine, Midi(notes[i]), Midi(notes[i]), 0.003, 0.15, 0.3, 0.25, 0.35};
    AddNote(b, i * 0.07, 0.15, v);
    Voice o = v;
    o.f0 = o.f1 = Midi(notes[i] + 12);
    o.gain = 0.12;
    AddNote(b, i * 0.07, 0.1, o);
  }
  Echo(b, 0.09, 0.3);
  return b;
}

Buffer Shoot() {
  Buffer b = Seconds(0.3);
  AddNote(b, 0, 0.05, Voice{Wave::Noise, 4000, 1500, 0.001, 0.04, 0.2, 0.03, 0.7}, 3);
  Voice v{Wave::Square, 900, 160, 0.001, 0.05, 0.4, 0.06, 0.4};
  v.duty = 0.25;
  AddNote(b, 0, 0.18, v);
  AddNote(b, 0, 0.15, Voice{Wave::Sine, 120, 60, 0.001, 0.05, 0.5, 0.05, 0.6});
  return b;
}

Buffer WinJingle() {
  Buffer b = Seconds(1.5);
  // Pairs of MIDI note and start time in seconds.
  const double seq[][2] = {{72, 0.0}, {76, 0.12}, {79, 0.24}, {84, 0.36}, {79, 0.56}, {84, 0.68}};
  for (auto& n : seq) {
    // Note 84 occurs twice; the start time picks out the final one, which is held for 0.6 s
    // instead of 0.12.
    AddNote(b, n[1], n[0] == 84 && n[1] > 0.6 ? 0.6 : 0.12,
            Voice{Wave::Square, Midi(n[0]), Midi(n[0]), 0.005, 0.05, 0.6, 0.1, 0.25, 0, 0, 0.5});
    AddNote(b, n[1], 0.12,
            Voice{Wave::Triangle, Midi(n[0] - 12), Midi(n[0] - 12), 0.005, 0.05, 0.7, 0.1, 0.35});
  }
  Echo(b, 0.12, 0.25);
  return b;
}

Buffer UiButton() {
  Buffer b = Seconds(0.09);
  AddNote(b, 0, 0.03, Voice{Wave::Sine, 1400, 900, 0.001, 0.02, 0.4, 0.03, 0.8});
  AddNote(b, 0, 0.01, Voice{Wave::Noise, 6000, 6000, 0.0005, 0.008, 0.1, 0.005, 0.2}, 11);
  return b;
}

Buffer Beep(double note, double len) {
  // The extra 0.15 s holds the 0.1 s release of both voices.
  Buffer b = Seconds(len + 0.15);
  AddNote(b, 0, len, Voice{Wave::Square, Midi(note), Midi(note), 0.003, 0.05, 0.7, 0.1, 0.35, 0, 0, 0.5});
  AddNote(b, 0, len, Voice{Wave::Sine, Midi(note + 12), Midi(note + 12), 0.003, 0.05, 0.5, 0.1, 0.2});
  return b;
}

Buffer Fail() {
  Buffer b = Seconds(1.8);
  const double notes[] = {67, 66, 65, 64};
  for (int i = 0; i < 4; ++i) {
    // The first three notes keep their pitch; the last slides down a semitone, from 64 to 63, and
    // wobbles.
    Voice v{Wave::Saw, Midi(notes[i]), Midi(notes[i] - (i == 3 ? 1.0 : 0.0)), 0.02, 0.1, 0.7, 0.15, 0.35};
    if (i == 3) {
      v.vibratoHz = 6;
      v.vibratoDepth = 0.4;
    }
    AddNote(b, i * 0.32, i == 3 ? 0.8 : 0.26, v);
  }
  return b;
}

Buffer Coin() {
  Buffer b = Seconds(0.4);
  Voice v{Wave::Square, Midi(83), Midi(83), 0.002, 0.04, 0.6, 0.05, 0.3};
  v.duty = 0.25;
  AddNote(b, 0, 0.07, v);
  // Same voice five semitones higher, starting when the first note begins its release, so the two
  // overlap briefly.
  v.f0 = v.f1 = Midi(88);
  AddNote(b, 0.07, 0.22, v);
  return b;
}

// ---- music: a small step sequencer over a chord progression ----

struct Song {
  double bpm;
  int root;                              // MIDI note of the key
  // The first tone must be the chord's root, as the bass builds its fifth on it, and at least two
  // tones are needed because the melody starts from the second.
  std::vector<std::vector<int>> chords;  // per bar: chord tones as semitones above the root
  std::vector<int> scale;                // melody scale degrees (semitones)
  Wave lead;
  // Delay of the off-beat hats as a fraction of a beat: 0.08 at 120 bpm is 40 ms.
  double swing;
  bool spooky;
  uint32_t seed;
};

Buffer Music(const Song& s) {
  const double beat = 60.0 / s.bpm;
  const int bars = static_cast<int>(s.chords.size());
  // The buffer is exactly the bars long, four beats each: eight bars at 120 bpm make 16 s. Tails
  // get no extra room, since they wrap.
  Buffer b = Seconds(bars * 4 * beat);
  Lcg rng(s.seed);
  for (int bar = 0; bar < bars; ++bar) {
    const auto& ch = s.chords[bar];
    const double t0 = bar * 4 * beat;
    // Bass: root on the beat, fifth on the off-beat.
    for (int q = 0; q < 8; ++q) {
      // Two octaves below the key; odd eighths add 7 semitones for the fifth.
      const int note = s.root - 24 + ch[0] + (q % 2 ? 7 : 0);
      AddNote(b, t0 + q * beat / 2, beat * 0.4,
              Voice{Wave::Triangle, Midi(note), Midi(note), 0.005, 0.05, 0.8, 0.04, 0.5}, 1, true);
    }
    // Chord stabs on 2 and 4 (or a tremolo pad for the ghost tune).
    if (s.spooky) {
      for (int tone : ch) {
        Voice pad{Wave::Sine, Midi(s.root + tone), Midi(s.root + tone), 0.2, 0.3, 0.6, 0.3, 0.12};
        pad.tremoloHz = 5;
        pad.tremoloDepth = 0.5;
        // The hold stops 0.3 s short of the bar so that the 0.3 s release ends on the bar line.
        AddNote(b, t0, 4 * beat - 0.3, pad, 1, true);
      }
    } else {
      for (int q : {1, 3})
        for (int tone : ch)
          AddNote(b, t0 + q * beat, beat * 0.3,
                  Voice{Wave::Square, Midi(s.root + tone), Midi(s.root + tone), 0.004, 0.06, 0.4, 0.05, 0.06,
                        0, 0, 0.25},
                  1, true);
    }
    // Drums: kick on 1 and 3, snare (noise) on 2 and 4, hats on eighths.
    for (int q = 0; q < 4; ++q) {
      if (q % 2 == 0)
        AddNote(b, t0 + q * beat, 0.12, Voice{Wave::Sine, 140, 45, 0.001, 0.08, 0.3, 0.05, 0.7}, 1, true);
      else
        AddNote(b, t0 + q * beat, 0.08, Voice{Wave::Noise, 3000, 1800, 0.001, 0.06, 0.2, 0.05, 0.35}, 5 + q,
                true);
      for (int e = 0; e < 2; ++e)
        AddNote(b, t0 + q * beat + e * beat / 2 + (e ? s.swing * beat : 0), 0.02,
                Voice{Wave::Noise, 9000, 9000, 0.0005, 0.015, 0.1, 0.01, 0.12}, 17 + e, true);
    }
    // Melody: chord tones on strong steps, scale steps between, a rest now and then.
    int prev = ch[1];
    for (int step = 0; step < 8; ++step) {
      // The draw stands first so that it happens on every step; swapping the operands would change
      // the whole tune. Only odd steps can rest, at a chance of about 22 percent.
      if (rng.Next() < -0.55 && step % 2) continue;
      int note;
      if (step % 2 == 0)
        note = ch[static_cast<size_t>(std::abs(static_cast<int>(rng.Next() * 3))) % ch.size()] + 12;
      else
        note =
            s.scale[static_cast<size_t>(std::abs(static_cast<int>(rng.Next() * 100))) % s.scale.size()] + 12;
      // Folds a leap of more than 9 semitones by one octave towards the previous note; 8 and 9
      // stay. From 4 to 19 is a leap of 15, so 19 becomes 7.
      if (std::abs(note - prev) > 7) note -= 12 * ((note > prev) ? 1 : -1) * (std::abs(note - prev) > 9);
      prev = note;
      // The last step starts at beat 3.5 and is held 0.9, so it crosses the bar line; in the final
      // bar it wraps to the loop's start.
      const double len = step == 7 ? beat * 0.9 : beat * 0.42;
      Voice v{s.lead, Midi(s.root + note), Midi(s.root + note), 0.006, 0.08, 0.55, 0.08, 0.22, 5.5, 0.1, 0.5};
      AddNote(b, t0 + step * beat / 2, len, v, 1, true);
    }
  }
  Echo(b, beat * 0.75, 0.18, true);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path out = argc > 1 ? argv[1] : "assets/Audios";
  const std::filesystem::path fx = out / "Audio", mu = out / "Music";
  WriteWav(fx / "GameJump.wav", Jump());
  WriteWav(fx / "GameCollide.wav", Collide());
  WriteWav(fx / "GameTumble.wav", Tumble());
  WriteWav(fx / "GameRelife.wav", Relife());
  WriteWav(fx / "GameShoot.wav", Shoot());
  WriteWav(fx / "Win.wav", WinJingle());
  WriteWav(fx / "uiButton.wav", UiButton(), 0.6);
  WriteWav(fx / "CountDown.wav", Beep(76, 0.14), 0.7);
  WriteWav(fx / "CountDownGo.wav", Beep(88, 0.4), 0.75);
  WriteWav(fx / "GameFail.wav", Fail());
  WriteWav(fx / "Coin.wav", Coin(), 0.7);

  const std::vector<int> major = {0, 2, 4, 7, 9, 12}, minor = {0, 3, 5, 7, 10, 12};
  // Semitones above the song's root, not note numbers, so one chord serves songs in different
  // keys.
  const std::vector<int> I = {0, 4, 7}, vi = {9, 12, 16}, IV = {5, 9, 12}, V = {7, 11, 14}, ii = {2, 5, 9};
  const std::vector<int> i = {0, 3, 7}, VI = {8, 12, 15}, III = {3, 7, 10}, VII = {10, 14, 17};
  WriteWav(mu / "GameMain.wav",
           Music({120, 60, {I, vi, IV, V, I, vi, ii, V}, major, Wave::Square, 0.08, false, 11}), 0.7);
  WriteWav(mu / "Gaming.wav", Music({140, 62, {I, IV, V, I}, major, Wave::Square, 0.0, false, 23}), 0.7);
  WriteWav(mu / "Gaming2.wav",
           Music({150, 65, {I, V, vi, IV, I, V, IV, V}, major, Wave::Saw, 0.0, false, 37}), 0.7);
  WriteWav(mu / "GhostMusic.wav",
           Music({108, 57, {i, VI, III, VII, i, VI, VII, VII}, minor, Wave::Triangle, 0.1, true, 41}), 0.7);
  WriteWav(mu / "GameWin.wav", Music({128, 67, {I, IV, V, I}, major, Wave::Square, 0.05, false, 53}), 0.7);
  return 0;
}
