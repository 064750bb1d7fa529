#pragma once
// AnalyticsSink: where the stand-ins of the social and attribution services deliver events. Each event is
// one JSON object on its own line of analytics.jsonl in the data folder, and one line of the log:
//   {"seq":1,"time":"2026-06-15T12:00:00+08:00","source":"social","event":"Share T","values":{}}
// "time" is engine::Clock's local time; "seq" counts the events of this process from 1.
//
// A sink that cannot write (folder missing or not writable, disk full) logs a warning, once until writing
// works again, and carries on: analytics never stops the game. Each line is flushed when written, so a
// crash loses at most the event being written. Until Open() is called events go to the log only.
// Main thread only.
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class AnalyticsSink {
 public:
  static constexpr const char* FileName = "analytics.jsonl";
  using Values = std::map<std::string, std::string>;

  /// Appends to `dataFolder`/analytics.jsonl from now on (the folder must exist; it is not created).
  static void Open(const std::filesystem::path& dataFolder);
  /// Appends to `file` itself (tests).
  static void OpenFile(const std::filesystem::path& file);
  /// Back to the log only; the file is closed.
  static void Close();

  /// Delivers one event. Never throws.
  static void Write(std::string_view source, std::string_view event, const Values& values = {});

  /// Events delivered by this process (written or not), and those that reached the file.
  static int EventCount();
  static int WrittenCount();

 private:
  static AnalyticsSink& State();
  bool Append(const std::string& line);
  void ReportFailure(const std::string& reason);

  std::filesystem::path file_;
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> out_{nullptr, &std::fclose};
  bool failing_ = false;
  int events_ = 0;
  int written_ = 0;
};
