#pragma once
// AttributionSdk: the local stand-in of the attribution service: every event, with its text values, goes to
// the analytics sink (source "attribution"). Main thread only.
#include <map>
#include <string>
#include <string_view>

class AttributionSdk {
 public:
  static constexpr const char* CompleteRegistration = "af_complete_registration";
  static constexpr const char* Login = "af_login";

  static void SendEvent(std::string_view name, const std::map<std::string, std::string>& values = {});
};
