#include "game/services/AnalyticsSink.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

AnalyticsSink& AnalyticsSink::State() {
  static AnalyticsSink sink;
  return sink;
}

void AnalyticsSink::Open(const std::filesystem::path& dataFolder) {
  OpenFile(dataFolder / FileName);
}

void AnalyticsSink::OpenFile(const std::filesystem::path& file) {
  AnalyticsSink& s = State();
  s.out_.reset();
  s.file_ = file;
  s.failing_ = false;
}

void AnalyticsSink::Close() {
  AnalyticsSink& s = State();
  s.out_.reset();
  s.file_.clear();
  s.failing_ = false;
}

int AnalyticsSink::EventCount() {
  return State().events_;
}
int AnalyticsSink::WrittenCount() {
  return State().written_;
}

void AnalyticsSink::ReportFailure(const std::string& reason) {
  // One warning per outage: a full disk would otherwise add a line to the log for every event.
  if (!failing_)
    engine::Log::Warn("analytics: cannot write {}: {}; events go to the log only", file_.string(), reason);
  failing_ = true;
  out_.reset();  // reopened on the next event, so writing resumes once space is back
}

bool AnalyticsSink::Append(const std::string& line) {
  if (file_.empty()) return false;
  if (!out_) {
    out_.reset(std::fopen(file_.string().c_str(), "ab"));
    if (!out_) {
      ReportFailure(std::strerror(errno));
      return false;
    }
  }
  errno = 0;
  const bool ok = std::fwrite(line.data(), 1, line.size(), out_.get()) == line.size() &&
                  std::fputc('\n', out_.get()) != EOF && std::fflush(out_.get()) == 0;
  if (!ok) {
    ReportFailure(errno ? std::strerror(errno) : "write failed");
    return false;
  }
  if (failing_) engine::Log::Info("analytics: writing {} again", file_.string());
  failing_ = false;
  return true;
}

void AnalyticsSink::Write(std::string_view source, std::string_view event, const Values& values) {
  AnalyticsSink& s = State();
  try {
    const nlohmann::json line = {{"seq", ++s.events_},
                                 {"time", engine::Clock::Now().ToIso8601()},
                                 {"source", source},
                                 {"event", event},
                                 {"values", values}};
    // Invalid UTF-8 in a name is replaced rather than allowed to throw out of the game's action.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    engine::Log::Info("analytics: {}", text);
    if (s.Append(text)) ++s.written_;
  } catch (const std::exception& e) {
    engine::Log::Warn("analytics: event \"{}\" dropped: {}", event, e.what());
  }
}
