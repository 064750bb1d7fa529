/*
 * Solves for where a segment first enters a box, sphere or capsule. Cast brings both endpoints
 * into the shape's local frame, picks a solver by shape type and turns the resulting normal back
 * to world space. The solvers share one convention: `p` is the start and `d` the whole segment,
 * not a unit direction, so the `t` they find is already the fraction along it. Handles and Cast
 * switch over the same three types and must stay in step.
 */
#include "engine/physics/ExactRay.h"

#include <cmath>

namespace engine {

namespace {

// Entry of the ray p + t d (t in 0..1) into the sphere of radius r at c; the ray starts outside.
bool SphereEntry(const btVector3& p, const btVector3& d, const btVector3& c, btScalar r, btScalar& t) {
  const btVector3 m = p - c;
  const btScalar a = d.dot(d);
  const btScalar b = m.dot(d);
  const btScalar k = m.dot(m) - r * r;
  if (k <= 0 || b >= 0) return false;  // inside, or heading away
  // Roots of a t² + 2b t + k = 0. With p = (-3,0,0), d = (4,0,0), r = 1 at the origin: a = 16, b =
  // -12, k = 8, disc = 16, so t = (12 - 4) / 16 = 0.5, at x = -1. A zero-length segment has b = 0
  // and returned above, before the division by a.
  const btScalar disc = b * b - a * k;
  if (disc <= 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  return t >= 0 && t <= 1;
}

bool Box(const btVector3& h, const btVector3& p, const btVector3& d, btScalar& t, btVector3& n) {
  // Both start outside 0..1, so a slab that leaves them untouched cannot pass for a hit.
  btScalar enter = -1, exit = 2;
  int axis = -1;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (p[i] < -h[i] || p[i] > h[i]) inside = false;
    // Parallel to this slab: it either rules out the whole segment or sets no limit, and 1 / d[i]
    // must not be computed.
    if (d[i] == 0) {
      if (p[i] < -h[i] || p[i] > h[i]) return false;
      continue;
    }
    const btScalar inv = 1 / d[i];
    btScalar t0 = (-h[i] - p[i]) * inv, t1 = (h[i] - p[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    if (t0 > enter) {
      enter = t0;
      axis = i;
    }
    if (t1 < exit) exit = t1;
  }
  if (inside || axis < 0 || enter > exit || enter < 0 || enter > 1) return false;
  t = enter;
  n = btVector3(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

bool Sphere(btScalar r, const btVector3& p, const btVector3& d, btScalar& t, btVector3& n) {
  if (!SphereEntry(p, d, btVector3(0, 0, 0), r, t)) return false;
  n = (p + d * t).normalized();
  return true;
}

// A capsule: the points within `r` of the segment from -hh to +hh along `axis`.
bool Capsule(btScalar r, btScalar hh, int axis, const btVector3& p, const btVector3& d, btScalar& t,
             btVector3& n) {
  // Inside: within r of the segment.
  const btScalar along = std::max(-hh, std::min(hh, p[axis]));
  btVector3 q(0, 0, 0);
  q[axis] = along;
  if ((p - q).length2() <= r * r) return false;
  bool found = false;
  // Beyond any valid fraction, so the first entry found wins.
  btScalar best = 2;
  // The side: the infinite cylinder, where the entry lies between the end circles.
  btVector3 pp = p, dd = d;
  pp[axis] = 0;
  dd[axis] = 0;
  const btScalar a = dd.dot(dd);
  // Zero when the segment runs along the axis; only the caps can be entered then.
  if (a > 0) {
    const btScalar b = pp.dot(dd);
    const btScalar k = pp.dot(pp) - r * r;
    const btScalar disc = b * b - a * k;
    if (k > 0 && b < 0 && disc > 0) {
      const btScalar tc = (-b - std::sqrt(disc)) / a;
      const btScalar y = p[axis] + d[axis] * tc;
      if (tc >= 0 && tc <= 1 && y >= -hh && y <= hh) {
        found = true;
        best = tc;
        btVector3 c(0, 0, 0);
        c[axis] = y;
        n = (p + d * tc - c).normalized();
      }
    }
  }
  // The end caps.
  for (int s = -1; s <= 1; s += 2) {
    btVector3 c(0, 0, 0);
    c[axis] = s * hh;
    btScalar ts;
    if (!SphereEntry(p, d, c, r, ts) || ts >= best) continue;
    const btVector3 at = p + d * ts;
    if (s * (at[axis] - c[axis]) < 0) continue;  // on the cap's inner half: the side answers there
    found = true;
    best = ts;
    n = (at - c).normalized();
  }
  if (!found) return false;
  t = best;
  return true;
}

}  // namespace

bool ExactRay::Handles(const btCollisionShape& shape) {
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
    case SPHERE_SHAPE_PROXYTYPE:
    case CAPSULE_SHAPE_PROXYTYPE:
      return true;
    default:
      return false;
  }
}

bool ExactRay::Cast(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                    const btVector3& to, btScalar& fraction, btVector3& normal) {
  const btVector3 p = pose.invXform(from);
  const btVector3 d = pose.invXform(to) - p;
  btVector3 n;
  bool hit = false;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE:
      hit = Box(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), p, d, fraction, n);
      break;
    case SPHERE_SHAPE_PROXYTYPE:
      hit = Sphere(static_cast<const btSphereShape&>(shape).getRadius(), p, d, fraction, n);
      break;
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& c = static_cast<const btCapsuleShape&>(shape);
      hit = Capsule(c.getRadius(), c.getHalfHeight(), c.getUpAxis(), p, d, fraction, n);
      break;
    }
    default:
      return false;
  }
  // The negated comparison also rejects a NaN normal. `fraction` may already be overwritten when
  // this returns false.
  if (!hit || !(n.dot(d) < 0)) return false;
  normal = pose.getBasis() * n;
  return true;
}

}  // namespace engine
