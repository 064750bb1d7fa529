#pragma once
// ExactRay: closed-form ray tests for Bullet's box, sphere and capsule shapes, in place of the iterative
// convex cast Bullet uses for every convex shape. Internal to the physics layer (IndexedBroadphase).
//
// Bullet's cast stops once the ray point is within 1 cm of the shape: a hit may stand up to that far before
// the surface (much further along a grazing ray), and a ray passing within that distance counts as a hit.
// These tests answer for the exact surface. As Bullet's cast does, they report no hit for a ray that
// starts inside the shape, and none for a ray that only touches it in passing (its direction not against
// the surface normal there).
#include <btBulletCollisionCommon.h>

namespace engine {

class ExactRay {
 public:
  /// True when `shape` is one of the shapes answered here.
  static bool Handles(const btCollisionShape& shape);
  /// The first entry of the segment `from`..`to` (world space) into the shape standing at `pose`: its
  /// fraction along the segment (0..1) and the outward unit normal there (world space). False: no entry.
  static bool Cast(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                   const btVector3& to, btScalar& fraction, btVector3& normal);
};

}  // namespace engine
