// Audio: clips load from the resource store, the backend is chosen by what the machine has, sources play,
// stop and follow volume and mute, and every sound the game names exists.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <cstdlib>

#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RegisterAudioComponents.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Builds small WAV files in memory to test the clip parser, then plays the game's own sounds
// through an AudioSystem. The builder writes a 44-byte header followed by silence, and the parser
// tests damage its output in chosen places. The playback tests add the system to a scene, give a
// node its sources and step frames until a sound ends, once with the silent backend and once with
// the mixer on SDL's dummy driver. That driver is picked through an environment variable, which
// holds for the whole process.
std::vector<uint8_t> Wav(int rate, int channels, int bits, size_t frames) {
  const uint32_t data = static_cast<uint32_t>(frames * channels * bits / 8);
  std::vector<uint8_t> b;
  auto put = [&](const void* p, size_t n) {
    b.insert(b.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
  };
  // Copies the number as it lies in memory, which matches the little-endian WAV format on a
  // little-endian machine.
  auto u32 = [&](uint32_t v) { put(&v, 4); };
  auto u16 = [&](uint16_t v) { put(&v, 2); };
  put("RIFF", 4);
  // The RIFF size leaves out its own 8 bytes of tag and size: 44 - 8 = 36, plus the samples.
  u32(36 + data);
  put("WAVEfmt ", 8);
  u32(16);
  // Format tag 1 is PCM. It lands at byte 20, where the test below overwrites it.
  u16(1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate * channels * bits / 8));
  u16(static_cast<uint16_t>(channels * bits / 8));
  u16(static_cast<uint16_t>(bits));
  put("data", 4);
  u32(data);
  // Silence is the middle of the range: 128 for unsigned 8-bit samples, 0 for signed 16-bit ones.
  b.resize(b.size() + data, bits == 8 ? 128 : 0);
  return b;
}

TEST(AudioClipWav, ParsesPcmAndRejectsWhatItCannotPlayWithTheReason) {
  const auto clip = AudioClip::FromWav("beep", Wav(22050, 1, 16, 11025));
  EXPECT_EQ(clip->SampleRate(), 22050);
  EXPECT_EQ(clip->Channels(), 1);
  // 11025 frames at 22050 a second last half a second. The stereo clip below has 4000 frames at
  // 8000 a second, so its length must count frames and not single samples.
  EXPECT_NEAR(clip->Length(), 0.5, 1e-9);
  EXPECT_NEAR(AudioClip::FromWav("st8", Wav(8000, 2, 8, 4000))->Length(), 0.5, 1e-9);

  std::vector<uint8_t> notPcm = Wav(22050, 1, 16, 10);
  notPcm[20] = 3;  // IEEE float
  std::vector<uint8_t> truncated = Wav(22050, 1, 16, 100);
  // 100 mono 16-bit frames take 200 bytes after the header. Cutting the file to 60 leaves 16 of
  // them, while the header still promises 200.
  truncated.resize(60);
  const struct {
    std::vector<uint8_t> bytes;
    const char* why;
  } bad[] = {{{'n', 'o', 'p', 'e'}, "RIFF"},
             {notPcm, "not PCM"},
             {truncated, "truncated"},
             {Wav(22050, 3, 16, 10), "channels"}};
  for (const auto& c : bad) {
    try {
      AudioClip::FromWav("bad.wav", c.bytes);
      ADD_FAILURE() << "accepted a clip that should fail with: " << c.why;
    } catch (const std::runtime_error& e) {
      // The message must name the clip as well as the reason, so that a bad asset can be found
      // from the log.
      EXPECT_NE(std::string(e.what()).find("bad.wav"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
    }
  }
}

TEST(AudioClipStore, EverySoundAndMusicTheGameNamesExistsAndIsShortOrLoops) {
  const char* effects[] = {"GameJump", "GameCollide", "GameTumble",  "GameRelife", "GameShoot", "Win",
                           "uiButton", "CountDown",   "CountDownGo", "GameFail",   "Coin"};
  for (const char* name : effects) {
    const auto clip = AudioClip::Load(std::string("Audios/Audio/") + name);
    // Load returns null for a missing clip, as the last check shows, so the test must stop here
    // before it reads the length.
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->Length(), 0.05) << name;
    EXPECT_LT(clip->Length(), 2.5) << name << " is an effect: short";
  }
  for (const char* name : {"GameMain", "Gaming", "Gaming2", "GhostMusic", "GameWin"}) {
    const auto clip = AudioClip::Load(std::string("Audios/Music/") + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GT(clip->Length(), 5.0) << name << " is a music loop";
  }
  EXPECT_EQ(AudioClip::Load("Audios/Audio/NoSuchSound"), nullptr);
}

TEST(AudioBackendChoice, TheDummyDriverOpensTheMixerAndNoDeviceFallsBackToSilence) {
  // ctest sets SDL_AUDIODRIVER=dummy; set it here too so the program behaves the same when run by hand.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  {
    // SDL looks at the variable when its audio starts, so the braces end this system before the
    // next driver name is set.
    auto sys = AudioSystem::Create(AudioSystem::Mode::Device);
    EXPECT_EQ(sys->Backend().Name(), "sdl_mixer");
  }
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  {
    auto sys = AudioSystem::Create(AudioSystem::Mode::Device);
    EXPECT_TRUE(sys->IsSilent());
  }
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The driver works again here, so the silence comes from the mode asked for and not from a
  // failed device.
  EXPECT_TRUE(AudioSystem::Create(AudioSystem::Mode::Silent)->IsSilent());
}

struct SourceCase {
  const char* name;
  AudioSystem::Mode mode;
};

// Holds both backends to the same playback rules, so a run without sound behaves like one with it.
class AudioSourcePlayback : public ::testing::TestWithParam<SourceCase> {};

TEST_P(AudioSourcePlayback, PlaysUntilTheClipEndsLoopsUntilStoppedAndFollowsVolume) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Scene scene;
  // The system goes in before anything plays, because a source in a scene without one does not
  // start.
  scene.AddSystem(AudioSystem::Create(GetParam().mode));
  Node* n = scene.CreateNode("player");
  auto* fx = n->AddComponent<AudioSource>();
  auto* music = n->AddComponent<AudioSource>();
  fx->SetClipPath("Audios/Audio/GameJump");
  ASSERT_NE(fx->Clip(), nullptr);
  fx->Play();
  EXPECT_TRUE(fx->IsPlaying());
  music->SetClipPath("Audios/Music/Gaming");
  music->loop = true;
  music->Play();
  // A voice identifies one playback, not the source, so the number kept here goes stale at the
  // next Play.
  const int firstVoice = music->Voice();
  music->Play();  // playing again restarts it on a new voice
  EXPECT_NE(music->Voice(), firstVoice);
  music->mute = true;
  EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0.0f);
  music->mute = false;
  n->AddComponent<AudioListener>()->volume = 0.5f;
  music->SetVolume(0.8f);
  // The listener scales the source's own volume: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(music->EffectiveVolume(), 0.4f);
  // Jump is 0.32 s; after a second of frames it has ended, the loop has not.
  for (int i = 0; i < 60 && fx->IsPlaying(); ++i) {
    scene.RunFrame(1.0f / 60);
    // The mixer plays in real time, so each frame has to last about its 1/60 s. The silent backend
    // ends its clips by frame time and needs no wait: 0.32 s is about 20 frames.
    if (GetParam().mode != AudioSystem::Mode::Silent) SDL_Delay(17);
  }
  EXPECT_FALSE(fx->IsPlaying());
  EXPECT_TRUE(music->IsPlaying());
  music->Stop();
  EXPECT_FALSE(music->IsPlaying());
  // Disabling a source stops it.
  music->Play();
  music->SetEnabled(false);
  EXPECT_FALSE(music->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Backends, AudioSourcePlayback,
                         ::testing::Values(SourceCase{"silent", AudioSystem::Mode::Silent},
                                           SourceCase{"mixer", AudioSystem::Mode::Device}),
                         [](const ::testing::TestParamInfo<SourceCase>& p) {
                           return std::string(p.param.name);
                         });

TEST(AudioComponents, AreRegisteredAndAPlayWithoutASystemIsHarmless) {
  RegisterAudioComponents();
  EXPECT_NE(ComponentRegistry::Find("AudioSource"), nullptr);
  EXPECT_NE(ComponentRegistry::Find("AudioListener"), nullptr);
  Scene scene;
  auto* src = scene.CreateNode("n")->AddComponent<AudioSource>();
  src->SetClipPath("Audios/Audio/Coin");
  src->Play();
  // With no audio system in the scene, Play returns normally and the source simply stays stopped.
  EXPECT_FALSE(src->IsPlaying());
}

}  // namespace
}  // namespace engine
