/*
 * Sends each line to a shared spdlog logger and then to the registered listeners. The logger, the
 * listeners and the warning count sit in one static object created on first use, so logging works
 * before any set-up call; the level and a file sink can be changed later.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>

namespace engine {

namespace {
struct LogState {
  std::shared_ptr<spdlog::logger> logger;
  std::map<int, Log::Listener> listeners;
  int nextId = 1;
  int warnings = 0;
  LogState() {
    logger =
        std::make_shared<spdlog::logger>("quorvale", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    logger->set_pattern("[%l] %v");
    logger->set_level(spdlog::level::info);
  }
};
LogState& State() {
  static LogState state;
  return state;
}
spdlog::level::level_enum ToSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Debug:
      return spdlog::level::debug;
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warn:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
  LogState& s = State();
  // Counted before the logger filters by level, so SetLevel does not affect WarningCount. Relies
  // on LogLevel being declared in rising severity.
  if (level >= LogLevel::Warn) ++s.warnings;
  // The message is passed as an argument, not as the format, so braces in it are printed as they
  // are.
  s.logger->log(ToSpd(level), "{}", message);
  if (!s.listeners.empty()) {
    std::string text(message);
    auto copy = s.listeners;  // a listener may remove itself
    for (auto& [id, fn] : copy) fn(level, text);
  }
}

void Log::SetLevel(LogLevel level) {
  State().logger->set_level(ToSpd(level));
}

bool Log::OpenFile(const std::string& path) {
  try {
    auto sink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path, 1024 * 1024, 3);
    sink->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    // Joins the console sink, so lines go to both from here on.
    State().logger->sinks().push_back(sink);
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    Write(LogLevel::Warn, fmt::format("log file {} cannot be opened: {}", path, e.what()));
    return false;
  }
}

int Log::AddListener(Listener listener) {
  LogState& s = State();
  // Ids only count up, so a stale id cannot remove a later listener.
  int id = s.nextId++;
  s.listeners[id] = std::move(listener);
  return id;
}

void Log::RemoveListener(int id) {
  State().listeners.erase(id);
}

int Log::WarningCount() {
  return State().warnings;
}

}  // namespace engine
