/*
 * Keeps one run per level in the default key-value store. Offer asks Load for the run already
 * kept, so a run that does not decode or names another level counts as absent and can be
 * overwritten.
 */
#include "game/replay/BestTimeStore.h"

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/profile/GameLocalSave.h"

std::string BestTimeStore::KeyOf(int level) {
  return std::string(GameLocalSave::Key::GameLevelGhostRun) + std::to_string(level);
}

std::optional<BestTimeRun> BestTimeStore::Load(int level) {
  const std::string key = KeyOf(level);
  const engine::KeyValueStore& store = engine::KeyValueStore::Default();
  if (!store.HasKey(key)) return std::nullopt;
  const std::string text = store.GetString(key);
  try {
    BestTimeRun run = BestTimeRun::FromText(text);
    // Thrown inside the try so that a run filed under the wrong level is logged and dropped like a
    // damaged one.
    if (run.level != level)
      throw BestTimeRunError("best-time run: it is the run of level " + std::to_string(run.level));
    return run;
  } catch (const BestTimeRunError& e) {
    engine::Log::Error("save key {}: {}; no ghost runs this level until a new best run replaces it", key,
                       e.what());
    return std::nullopt;
  }
}

bool BestTimeStore::Offer(const BestTimeRun& run, int wholeSeconds, int bestBefore) {
  if (run.samples.empty() || wholeSeconds > bestBefore) return false;
  // On equal milliseconds the stored run stays.
  if (const auto stored = Load(run.level); stored && stored->timeMs <= run.timeMs) return false;
  return engine::KeyValueStore::Default().SetString(KeyOf(run.level), run.ToText());
}
