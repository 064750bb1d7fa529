#pragma once
// RenderRegistry: the enabled render components of every scene, so the render system walks flat lists
// instead of the node tree each frame. Components enter in OnEnable and leave in OnDisable (and in their
// destructor, as a safety net); the lists hold non-owning pointers that are never kept past removal.
#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class BlobShadow;
class ParticleBurst;

class RenderRegistry {
 public:
  template <class T>
  static std::vector<T*>& List() {
    static std::vector<T*> list;
    return list;
  }
  template <class T>
  static void Add(T* c) {
    auto& l = List<T>();
    if (std::find(l.begin(), l.end(), c) == l.end()) l.push_back(c);
  }
  template <class T>
  static void Remove(T* c) {
    auto& l = List<T>();
    if (auto it = std::find(l.begin(), l.end(), c); it != l.end()) l.erase(it);
  }
};

}  // namespace engine
