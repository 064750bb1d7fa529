#pragma once
// DataFolderLock: one process per data folder. Two games writing one save store would each keep their own
// copy of the profile in memory and overwrite the other's changes, so the second start is refused instead.
//
// The lock is an advisory flock() on the file LockFileName inside the folder, held for the lifetime of
// the object (the kernel drops it when the process ends, however it ends, so a crash never leaves a stale
// lock). The file keeps the holder's process id for the refusal message; it is never deleted.
#include <filesystem>
#include <memory>

namespace engine {

class DataFolderLock {
 public:
  static constexpr const char* LockFileName = "quorvale.lock";

  /// Takes the lock of `folder`, creating the folder when absent. Throws StorageError when another process
  /// holds it (naming the folder and the holder's process id) or when the lock file cannot be made.
  static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder);

  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

  const std::filesystem::path& Folder() const { return folder_; }
  /// Removes everything in the folder but the lock file (a fresh start on a folder this process holds).
  void EmptyFolder() const;

 private:
  DataFolderLock(int fd, std::filesystem::path folder) : fd_(fd), folder_(std::move(folder)) {}
  int fd_;
  std::filesystem::path folder_;
};

}  // namespace engine
