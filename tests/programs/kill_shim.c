/* Preloaded into the game by the kill tests: counts every write, sync and truncate of the
 * progress store (progress.db and its -wal and -shm) and, with KP_KILL_AT=N, kills the process
 * with SIGKILL just before the Nth, as a power cut would land there. KP_KILL_COUNT=FILE writes
 * the count a run reached to FILE as it ends. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <unistd.h>

static long calls;
static long killAt = -1;

static int IsStore(int fd) {
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return 0;
    target[n] = 0;
    return strstr(target, "/progress.db") != NULL;
}

static void Count(int fd) {
    if (!IsStore(fd)) return;
    if (killAt < 0) {
        const char* at = getenv("KP_KILL_AT");
        killAt = at ? atol(at) : 0;
    }
    if (++calls == killAt) raise(SIGKILL);
}

__attribute__((destructor)) static void Report(void) {
    const char* file = getenv("KP_KILL_COUNT");
    if (!file) return;
    FILE* out = fopen(file, "w");
    if (!out) return;
    fprintf(out, "%ld\n", calls);
    fclose(out);
}

#define NEXT(name) ((__typeof__(&name))dlsym(RTLD_NEXT, #name))

ssize_t write(int fd, const void* buf, size_t n) {
    Count(fd);
    return NEXT(write)(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    Count(fd);
    return NEXT(pwrite)(fd, buf, n, at);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    Count(fd);
    return NEXT(pwrite64)(fd, buf, n, at);
}
int fsync(int fd) {
    Count(fd);
    return NEXT(fsync)(fd);
}
int fdatasync(int fd) {
    Count(fd);
    return NEXT(fdatasync)(fd);
}
int ftruncate(int fd, off_t length) {
    Count(fd);
    return NEXT(ftruncate)(fd, length);
}
int ftruncate64(int fd, off64_t length) {
    Count(fd);
    return NEXT(ftruncate64)(fd, length);
}
