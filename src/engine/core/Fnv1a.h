#pragma once
// Fnv1a: the 32-bit FNV-1a hash of a byte string. A checksum for the files and save values the game writes
// itself (replays, best runs): cheap, stable across platforms, not a defence against tampering.
#include <cstdint>
#include <string_view>

namespace engine {

inline uint32_t Fnv1a(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

}  // namespace engine
