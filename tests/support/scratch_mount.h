#pragma once
// Disks that fail on purpose: a small tmpfs mounted over a test's folder inside a mount namespace
// of the test process alone (as root, or in an unprivileged user namespace), so a read-only
// folder or a full disk can be made without touching the machine's own. Programs the test
// starts afterwards see the same mounts.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

namespace testing_support {

// Answers false with `why` when this system allows no mount namespace (the test then skips).
inline bool EnterOwnMountNamespace(std::string& why) {
    static bool entered = false;
    if (entered) return true;
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) {
        why = std::string("no mount namespace: ") + std::strerror(errno);
        return false;
    }
    if (uid != 0) {
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Nothing mounted here reaches the machine's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        why = std::string("cannot make the mounts private: ") + std::strerror(errno);
        return false;
    }
    entered = true;
    return true;
}

// A tmpfs of `bytes` over `dir`; `readOnly` remounts it so.
inline bool MountScratch(const std::string& dir, long bytes, std::string& why) {
    std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (mount("kp-scratch", dir.c_str(), "tmpfs", 0, options.c_str()) != 0) {
        why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return false;
    }
    return true;
}

inline bool RemountScratch(const std::string& dir, bool readOnly, long bytes) {
    std::string options = "size=" + std::to_string(bytes);
    return mount("kp-scratch", dir.c_str(), "tmpfs", MS_REMOUNT | (readOnly ? MS_RDONLY : 0), options.c_str()) == 0;
}

inline void UnmountScratch(const std::string& dir) { umount2(dir.c_str(), MNT_DETACH); }

// Fills the file system holding `dir` to the last byte; remove the file to free it again.
inline void FillDisk(const std::string& file) {
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    static const std::string block(65536, 'f');
    for (size_t chunk = block.size(); chunk > 0;) {
        if (::write(fd, block.data(), chunk) < 0) chunk /= 2;
    }
    ::close(fd);
}

}  // namespace testing_support
