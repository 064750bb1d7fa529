#pragma once
// RolePropEnum: the properties a role family has and the foster window raises. The enumerator names are
// part of the save format: they are the property part of the foster keys ("RolePropKey_Speed_2").
#include <string_view>

enum class RolePropEnum { Speed = 0, Agile = 1, Mass = 2, Jump = 3, ControlGroundTime = 4 };

/// The enumerator name of `p` ("Speed", ...); "" for a value outside the enumeration.
constexpr std::string_view RolePropName(RolePropEnum p) {
  switch (p) {
    case RolePropEnum::Speed:
      return "Speed";
    case RolePropEnum::Agile:
      return "Agile";
    case RolePropEnum::Mass:
      return "Mass";
    case RolePropEnum::Jump:
      return "Jump";
    case RolePropEnum::ControlGroundTime:
      return "ControlGroundTime";
  }
  return "";
}
