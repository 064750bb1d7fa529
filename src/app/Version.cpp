/*
 * Builds the version text from the program name and QV_VERSION, separated by a space.
 */
#include "app/Version.h"

namespace app {
std::string VersionString() {
  return std::string("quorvale ") + QV_VERSION;
}
}  // namespace app
