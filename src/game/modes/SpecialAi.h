#pragma once
// SpecialAi: a computer runner of the memory rounds. While the tiles flash it wanders over the grid
// (drifting back towards its middle); when the answer is shown it picks a tile, a correct one with the
// sub-round's chance in tenths (ChanceOf), else any tile, and walks there. A runner that loses its floor for
// a second stops steering for good.
#include <array>
#include <string>

#include "engine/core/Node.h"
#include "game/modes/FallRoundRunner.h"

class SpecialAi : public FallRoundRunner {
 public:
  /// Chance in tenths of heading for a correct tile, by sub-round.
  static constexpr std::array<int, 10> Chance{9, 9, 7, 7, 6, 6, 4, 4, 2, 1};
  static int ChanceOf(int round);
  /// The middle of the tile grid the wanderers drift back to (world).
  static constexpr float GridX = -28.14f, GridZ = 56.56f;

  std::string TName;  // name of the chosen node

  bool Finding() const { return _finding; }
  engine::Node* FindTarget() const { return _findTarget.Get(); }
  float CountDown() const { return _countDown; }

  void OnSpecialLevelNewRound(const MsgArgs& args);
  void OnSpecialLevelShowResult(const MsgArgs& args);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Think();
  void Execute();
  void ChooseTile();

  bool _finding = false;
  engine::Handle<engine::Node> _findTarget;
  float _countDown = 4.0f;
};
