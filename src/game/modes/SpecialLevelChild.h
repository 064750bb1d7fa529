#pragma once
// SpecialLevelChild: one floor tile of a memory round. It registers its picture renderer (the child "val")
// in GameModel.SpecialList; each sub-round it takes the answer picture when it is one of the drawn correct
// tiles, else a distractor (never the answer); it flashes its picture while the runners choose, and 3 s
// after the answer is shown it stays only if it is correct: a wrong tile vanishes with everyone on it.
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Sequence.h"
#include "game/core/MonoBase.h"

namespace engine {
class MeshRenderer;
}

class SpecialLevelChild : public MonoBase {
 public:
  static constexpr float VanishDelay = 3.0f;  // seconds from the answer to the wrong tiles' fall

  /// Resource path of picture `p`.
  static std::string PicturePath(int p);
  /// A distractor for difficulty `d` and answer `t`: uniform from [0, d + 1) when t < d, else [0, d), until
  /// it differs from t.
  static int DrawDistractor(int d, int t);

  int Id() const { return _id; }
  int Picture() const { return _picture; }
  bool PictureShown() const;
  bool IsCorrect() const;

  void OnSpecialLevelNewRound(const MsgArgs& args);
  void OnSpecialLevelChildShow(const MsgArgs& args);
  void OnSpecialLevelShowResult(const MsgArgs& args);

 protected:
  void Awake() override;

 private:
  engine::Sequence KeepIfCorrect();
  void ShowPicture(bool on);

  engine::Handle<engine::MeshRenderer> _spriteRenderer;
  int _id = -1;
  int _picture = -1;
};
