#pragma once
// Log: the diagnostic log (spdlog underneath: console, and a rotating file in the data folder once the app
// shell opens it). Listeners see every line, which lets scenario tests fail on warnings.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
 public:
  using Listener = std::function<void(LogLevel, const std::string&)>;

  static void Write(LogLevel level, std::string_view message);
  template <class... Args>
  static void Debug(fmt::format_string<Args...> f, Args&&... a) {
    Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(a)...));
  }
  template <class... Args>
  static void Info(fmt::format_string<Args...> f, Args&&... a) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(a)...));
  }
  template <class... Args>
  static void Warn(fmt::format_string<Args...> f, Args&&... a) {
    Write(LogLevel::Warn, fmt::format(f, std::forward<Args>(a)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> f, Args&&... a) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(a)...));
  }

  /// Lines below this level are not written to the sinks (listeners still see them).
  static void SetLevel(LogLevel level);
  /// Adds a rotating file sink (a few files of 1 MB) at `path`. Returns false when it cannot be opened.
  static bool OpenFile(const std::string& path);
  /// Returns an id for RemoveListener.
  static int AddListener(Listener listener);
  static void RemoveListener(int id);
  /// Number of warnings and errors written since start-up.
  static int WarningCount();
};

}  // namespace engine
