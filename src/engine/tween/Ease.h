#pragma once
// Ease: the shape of a tween's progress over time. Every ease maps 0 to 0 and 1 to 1; the back and elastic
// kinds overshoot outside 0..1 on purpose. A tween that sets no ease uses OutQuad, like the common tween
// libraries; Linear has to be asked for.
//
// The numeric values are stable: level data stores an ease as an int ("EaseType"), and these are the
// indices designers know from the common tween libraries (0 means "not set", which is the default ease).
namespace engine {

enum class Ease : int {
  Unset = 0,  // the default ease (OutQuad)
  Linear = 1,
  InSine = 2,
  OutSine = 3,
  InOutSine = 4,
  InQuad = 5,
  OutQuad = 6,
  InOutQuad = 7,
  InCubic = 8,
  OutCubic = 9,
  InOutCubic = 10,
  InQuart = 11,
  OutQuart = 12,
  InOutQuart = 13,
  InQuint = 14,
  OutQuint = 15,
  InOutQuint = 16,
  InExpo = 17,
  OutExpo = 18,
  InOutExpo = 19,
  InCirc = 20,
  OutCirc = 21,
  InOutCirc = 22,
  InElastic = 23,
  OutElastic = 24,
  InOutElastic = 25,
  InBack = 26,
  OutBack = 27,
  InOutBack = 28,
  InBounce = 29,
  OutBounce = 30,
  InOutBounce = 31,
};

/// The ease a tween uses when none is set.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased progress for linear progress `t` (clamped to 0..1). The result may leave 0..1 for back and
/// elastic eases.
float EvaluateEase(Ease ease, float t);

/// The ease stored as an int in level data. Throws std::invalid_argument naming the value when it is not
/// one of the values above.
Ease EaseFromIndex(int index);

/// Name for logs and tools ("OutQuad").
const char* EaseName(Ease ease);

}  // namespace engine
