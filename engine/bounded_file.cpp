#include "engine/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace BoundedFile {
bool Read(const std::string& path, size_t maxBytes, std::string& out, std::string& error) {
    out.clear();
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) error = std::strerror(errno);
    else if (S_ISDIR(st.st_mode)) ok = false, error = "is a folder, not a file";
    else if (!S_ISREG(st.st_mode)) ok = false, error = "is not a regular file";
    else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        ok = false, error = "is " + std::to_string(st.st_size) + " bytes, more than the " + std::to_string(maxBytes) + " allowed";
    // The size may change while reading: the cap holds whatever the file does.
    char buffer[1 << 16];
    while (ok) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false, error = std::strerror(errno);
        if (n <= 0) break;
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ok = false;
            error = "grew past the " + std::to_string(maxBytes) + " bytes allowed while it was read";
            break;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (!ok) out.clear();
    return ok;
}
}  // namespace BoundedFile
