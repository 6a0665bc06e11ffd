#include "engine/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/log.h"

DataFolderLock::DataFolderLock(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = folder + "/" + kFileName;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A read-only folder still takes a lock on a lock file already there.
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Nothing can be written there either, so nothing of another copy can be overwritten.
        Log::Warning("DataFolderLock: cannot make \"{}\"; running without it", path);
        held = true;
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        held = true;
        const std::string pid = std::to_string(::getpid()) + "\n";
        // On a full disk the id may not be written; the lock holds all the same.
        [[maybe_unused]] bool written =
            ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == static_cast<ssize_t>(pid.size());
        return;
    }
    char text[32] = {};
    if (::pread(fd, text, sizeof text - 1, 0) > 0) owner = std::atoi(text);
    ::close(fd);
    fd = -1;
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) ::close(fd);
}
