/*
 * Claims a data folder for one process through flock() on a file inside it, and can empty that
 * folder. Acquire creates the folder, opens the file, tries the lock and only then writes the
 * process id, so a refused start leaves the holder's id intact. The returned object keeps the
 * descriptor open, and closing it in the destructor ends the claim.
 */
#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace fs = std::filesystem;

std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  const fs::path file = folder / LockFileName;
  if (ec)
    throw StorageError("storage: cannot create the data folder " + folder.string() + ": " + ec.message() +
                           ". Pass a writable folder with --data-dir.",
                       file);
  // O_CLOEXEC keeps a program started by exec from inheriting the descriptor, which would hold the
  // lock after this object is gone. There is no O_TRUNC because the file is opened before the lock
  // is won.
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0)
    throw StorageError("storage: cannot open the lock file " + file.string() + ": " + std::strerror(errno),
                       file);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved now because pread and close can overwrite errno.
    const int error = errno;
    char holder[32] = {};
    const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
    ::close(fd);
    std::string pid = n > 0 ? std::string(holder, static_cast<size_t>(n)) : std::string();
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    if (error == EWOULDBLOCK)
      throw StorageError("storage: the data folder " + folder.string() +
                             " is in use by another quorvale process" +
                             (pid.empty() ? std::string() : " (process " + pid + ")") +
                             ". Close that game first, or start this one with another --data-dir.",
                         file);
    throw StorageError("storage: cannot lock " + file.string() + ": " + std::strerror(error), file);
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 ||
      ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // Only the message of a refused second start would lack the id; the lock itself holds.
  }
  return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd, folder));
}

DataFolderLock::~DataFolderLock() {
  ::close(fd_);  // drops the lock
}

void DataFolderLock::EmptyFolder() const {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(folder_, ec)) {
    // The lock file must stay: if it were removed, another process could create and lock a new one
    // while this process still holds the old.
    if (e.path().filename() == LockFileName) continue;
    fs::remove_all(e.path(), ec);
    if (ec)
      throw std::runtime_error("cannot empty the data folder " + folder_.string() + ": " + e.path().string() +
                               ": " + ec.message());
  }
  if (ec) throw std::runtime_error("cannot empty the data folder " + folder_.string() + ": " + ec.message());
}

}  // namespace engine
