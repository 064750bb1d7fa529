#pragma once
#include <string>

namespace app {
/// The program's version, as `quorvale --version` prints it.
std::string VersionString();
}  // namespace app
