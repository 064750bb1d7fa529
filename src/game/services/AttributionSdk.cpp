/*
 * Passes attribution events straight to the shared analytics sink under their own source.
 */
#include "game/services/AttributionSdk.h"

#include "game/services/AnalyticsSink.h"

void AttributionSdk::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
  AnalyticsSink::Write("attribution", name, values);
}
