#pragma once
// BeeLevelRoot: the root of a hive-fall level. At creation it builds the hive: level 2000 keeps the
// template's layers as they are; 2001 and 2002 put one of the three random floor shapes ("Map1/shape1" to
// "Map1/shape3") on every layer and knock tiles out of each group (a = 20, or 41, 42, ... on 2002; a tile can
// be drawn twice, so at most a go). It opens the round ("OnBeeLevelStart": both control flags on, the start
// platform gone) and stops it ("OnGameWin").
#include <vector>

#include "engine/core/Node.h"
#include "game/core/MonoBase.h"

class BeeLevelRoot : public MonoBase {
 public:
  engine::Handle<engine::Node> StartObj;              // start platform/barrier, hidden when the round opens
  std::vector<engine::Handle<engine::Node>> Llist;    // hive layers, top to bottom
  std::vector<engine::Handle<engine::Node>> BeeList;  // tile groups (filled at creation)
  int a = 0;                                          // tiles knocked out of a group

  /// Tiles knocked out of group `index` (0-based) on `level`: 0 on 2000, 20 on 2001, 41 + index on 2002.
  static int KnockOuts(int level, int index);
  /// The resource path of shape `n` (1..3).
  static std::string ShapePath(int n);

  void VisitFields(engine::FieldVisitor& v) override;

  void OnBeeLevelStart(const MsgArgs& args);
  void OnGameWin(const MsgArgs& args);

 protected:
  void Awake() override;

 private:
  void BuildRandomHive(int level);
};
