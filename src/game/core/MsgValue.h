#pragma once
// MsgValue: one boxed argument of a bus message (integer, boolean, text or a scene-node reference).
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Node.h"

class MsgValue {
 public:
  MsgValue(int v) : value_(v) {}
  MsgValue(bool v) : value_(v) {}
  MsgValue(std::string v) : value_(std::move(v)) {}
  MsgValue(const char* v) : value_(std::string(v)) {}
  MsgValue(engine::Node* v) : value_(engine::Handle<engine::Node>(v)) {}
  MsgValue(engine::Handle<engine::Node> v) : value_(std::move(v)) {}

  bool IsInt() const { return std::holds_alternative<int>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }
  bool IsText() const { return std::holds_alternative<std::string>(value_); }
  bool IsNode() const { return std::holds_alternative<engine::Handle<engine::Node>>(value_); }
  /// The value; reading it as another kind throws std::bad_variant_access (a poster/handler mismatch).
  int AsInt() const { return std::get<int>(value_); }
  bool AsBool() const { return std::get<bool>(value_); }
  const std::string& AsText() const { return std::get<std::string>(value_); }
  /// The node, or nullptr when it is gone.
  engine::Node* AsNode() const { return std::get<engine::Handle<engine::Node>>(value_).Get(); }

 private:
  std::variant<int, bool, std::string, engine::Handle<engine::Node>> value_;
};

/// The argument array of a message; a message without arguments carries an empty array.
using MsgArgs = std::vector<MsgValue>;
