#pragma once
// KeyValueStore: the persistent key-value store all saved player state lives in, on SQLite 3.
//
// Values are 32-bit signed integers, 32-bit floats or UTF-8 texts under text keys. Each key holds one value
// of one kind; writing a key with another kind replaces it. Reading a key that is absent, or that holds a
// value of another kind, returns the caller's default.
//
// Durability: every Set/Delete is its own transaction and is committed when the call returns. The file is in
// WAL journal mode with synchronous=FULL, so a committed write survives a crash of the process and also a
// power loss (one sync of the log per write, about a millisecond on an SSD; the game writes a handful of
// keys per action, never in a frame loop).
//
// Failures: opening a file that is not a readable store (not a database, corrupt, another program's
// schema) throws StorageError naming the file and how to recover; the file is never emptied or rewritten.
// A write or read that fails later (disk full, file damaged while running) is logged as an error naming
// the file and the key; reads then return the default and writes return false, so the game keeps running.
//
// Threading: one store is used from the main thread only. Ownership: the store owns its SQLite connection.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// A store that cannot be opened. what() names the file, the reason and how to recover.
class StorageError : public std::runtime_error {
 public:
  StorageError(std::string message, std::filesystem::path file)
      : std::runtime_error(std::move(message)), file_(std::move(file)) {}
  const std::filesystem::path& File() const { return file_; }

 private:
  std::filesystem::path file_;
};

class KeyValueStore {
 public:
  /// File name of the store inside the data folder.
  static constexpr const char* FileName = "profile.sqlite3";
  /// Milliseconds a write waits for another connection holding the file before it fails.
  static constexpr int BusyTimeoutMs = 2000;

  /// Opens (creating when absent) the store at `file`. Throws StorageError when the file exists but is not
  /// a readable store, or cannot be opened at all.
  static std::unique_ptr<KeyValueStore> OpenFile(const std::filesystem::path& file);
  /// Opens `folder`/FileName, creating the folder when absent. Throws StorageError as OpenFile.
  static std::unique_ptr<KeyValueStore> OpenInFolder(const std::filesystem::path& folder);
  /// A store that lives in memory only (tests, and the default before the app installs its own).
  static std::unique_ptr<KeyValueStore> OpenMemory();

  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;
  ~KeyValueStore();

  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  /// Each write is committed on return; false (and an error in the log) when it could not be.
  bool SetInt(std::string_view key, int value);
  bool SetFloat(std::string_view key, float value);
  bool SetString(std::string_view key, std::string_view value);

  enum class Kind { Int = 0, Float = 1, Text = 2 };
  /// Presence of the key, whatever the kind of its value.
  bool HasKey(std::string_view key) const;
  /// The kind of value stored under the key, or nullopt when it is absent (tools and the console).
  std::optional<Kind> KindOf(std::string_view key) const;
  bool DeleteKey(std::string_view key);
  bool DeleteAll();

  /// The file of the store; empty for a store in memory.
  const std::filesystem::path& File() const { return file_; }

  /// The process-wide store that game code reads and writes. Until the app installs one it is a store in
  /// memory. The reference is valid until the next SetDefault.
  static KeyValueStore& Default();
  /// Installs the process-wide store (nullptr: a fresh store in memory). The previous one is closed.
  static void SetDefault(std::unique_ptr<KeyValueStore> store);

 private:
  struct Statements;

  KeyValueStore(sqlite3* db, std::filesystem::path file);
  void Prepare();
  // Runs the get statement; true when the key exists with `kind`. Leaves the row for the caller to read.
  bool FindValue(std::string_view key, Kind kind) const;
  bool Write(std::string_view key, Kind kind, sqlite3_stmt* bound, const char* what);
  void ReportFailure(const char* action, std::string_view key, int rc) const;
  std::string Where() const;

  sqlite3* db_;
  std::filesystem::path file_;
  std::unique_ptr<Statements> stmts_;
};

}  // namespace engine
