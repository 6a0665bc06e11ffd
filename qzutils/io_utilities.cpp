/*
 * Reads, writes, appends and deletes files through calls that report failure by their result
 * rather than by an exception from the file system. Text is turned into bytes by Encode and then
 * takes the same path as binary data: whole files go through a temporary file and a rename,
 * appends go straight to the target under a lock kept for each path. The file-system queries use
 * the error_code overloads, so a query that fails counts as a plain no.
 */
#include "qzutils/io_utilities.h"

#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <unordered_map>

#include "qzutils/editor_debug.h"

namespace fs = std::filesystem;

namespace QZUtils {

namespace {
// Guards the table only, not the files: it is held for a lookup, so appends to different files
// don't wait for each other.
std::mutex writesOpenMutex;
std::unordered_map<std::string, std::unique_ptr<std::mutex>>& WritesOpen() {
    static std::unordered_map<std::string, std::unique_ptr<std::mutex>> table;
    return table;
}

// The returned reference outlives the table lock. That works because entries are not erased and
// each mutex sits in its own heap block. The key is the path text as given, so callers share a
// lock only when they spell the path alike.
std::mutex& LockFor(const std::string& path) {
    std::lock_guard lock(writesOpenMutex);
    auto& slot = WritesOpen()[path];
    if (!slot) slot = std::make_unique<std::mutex>();
    return *slot;
}

bool EnsureParentDirectory(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare name such as "notes.txt" has no parent and lands in the current directory, so there
    // is nothing to create.
    if (parent.empty()) return true;
    std::error_code ec;
    fs::create_directories(parent, ec);
    if (ec) {
        EditorDebug::LogError("FAILED - cannot create the folder \"" + parent.string() + "\": " + ec.message());
        return false;
    }
    return true;
}

// write may take fewer bytes than it was offered, so the loop goes on from where it stopped: of
// 10000 bytes with 4096 taken, the next call offers 5904.
bool WriteAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool IsOlderThan(const fs::path& p, IOUtilities::TimeSpan timespan) {
    std::error_code ec;
    auto written = fs::last_write_time(p, ec);
    // A file whose time can't be read counts as young, so the clean-up keeps it.
    if (ec) return false;
    // The cast is needed because the file clock may tick in another unit than TimeSpan. With a
    // span of one hour, a file written at 12:00 is older only after 13:00.
    return written + std::chrono::duration_cast<fs::file_time_type::duration>(timespan) < fs::file_time_type::clock::now();
}
}  // namespace

bool IOUtilities::DoesFileExist(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IOUtilities::DoesDirectoryExist(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool IOUtilities::GetDataAtPath(const std::string& path, Bytes& data) {
    std::ifstream in(path, std::ios::binary);
    // The stream alone is not enough of a test, since opening a folder for reading can succeed on
    // Linux.
    if (!DoesFileExist(path) || !in) {
        EditorDebug::LogWarning("FAILED - GetDataFromPath: " + path);
        return false;
    }
    // Stream buffer iterators copy raw bytes, white space included, and assign replaces what data
    // held before.
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

bool IOUtilities::GetDataAtPath(const std::string& path, std::string& data) {
    std::ifstream in(path, std::ios::binary);
    if (!DoesFileExist(path) || !in) {
        EditorDebug::LogError("FAILED - GetDataFromPath: " + path);
        data.clear();
        return false;
    }
    data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::optional<Texture2D> IOUtilities::GetTextureAtPath(const std::string& path) {
    Bytes bytes;
    // A missing file has already been logged by GetDataAtPath; the warning below is for bytes that
    // don't decode. Both give nullopt.
    if (!GetDataAtPath(path, bytes)) return std::nullopt;
    auto image = ImageCodec::Decode(bytes);
    if (!image) EditorDebug::LogWarning("FAILED - GetTextureFromPath: " + path);
    return image;
}

bool IOUtilities::GetFirstFileWithExtensions(const std::string& path, std::string& correct, const std::vector<std::string>& extensions) {
    // Cleared first, so a false result leaves no earlier path behind. Folder order is unspecified,
    // so with several matches the caller can't rely on which one is returned.
    correct.clear();
    std::error_code ec;
    fs::directory_iterator it(path, ec);
    if (ec) {
        EditorDebug::LogError("FAILED - GetFirstFileWithExtensions: " + path);
        return false;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file(ec)) continue;
        std::string extension = it->path().extension().string();
        for (auto& wanted : extensions)
            if (extension == wanted) {
                correct = it->path().string();
                return true;
            }
        EditorDebug::Log("File extension: {0}", extension);
    }
    return false;
}

std::string IOUtilities::GoBackAFolder(const std::string& path, int times) {
    fs::path p(path);
    // Each step appends ".." and the normalising below folds it away as text, without resolving
    // links: "/a/b/c.txt" with times 1 becomes "/a/b/". The path need not exist.
    for (int i = 0; i < times; ++i) p /= "..";
    std::error_code ec;
    fs::path full = fs::absolute(p, ec);
    return (ec ? p : full).lexically_normal().string();
}

IOUtilities::Bytes IOUtilities::Encode(const std::string& text, TextEncoding encoding) {
    if (encoding == TextEncoding::UTF8) return {text.begin(), text.end()};
    // One "?" for each character outside ASCII, however many bytes it takes in UTF-8.
    Bytes out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte tells the length of the sequence; a stray continuation byte counts as one
        // character.
        size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        // Stops at the first byte that is not a continuation, so a cut-off sequence doesn't
        // swallow the character after it. The bytes C3 A9 31 give "?1", and C3 31 gives "?1" too.
        size_t taken = 1;
        while (taken < length && i + taken < text.size() && (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) ++taken;
        out.push_back('?');
        i += taken;
    }
    return out;
}

bool IOUtilities::CreateDataAtPath(const std::string& path, const std::string& data, bool overwrite) {
    // Without an encoding argument text is written as ASCII; pass UTF8 to keep other characters.
    return CreateDataAtPath(path, Encode(data, TextEncoding::ASCII), overwrite);
}

bool IOUtilities::CreateDataAtPath(const std::string& path, const std::string& data, TextEncoding encoding, bool overwrite) {
    return CreateDataAtPath(path, Encode(data, encoding), overwrite);
}

// The other overloads end here. The path is copied because GenerateOverwritePath may change it to
// a free name, and the caller is not told which name was used.
bool IOUtilities::CreateDataAtPath(const std::string& givenPath, const Bytes& data, bool overwrite) {
    std::string path = givenPath;
    if (!DoesFileExist(path) && !EnsureParentDirectory(path)) return false;
    if (!overwrite && !GenerateOverwritePath(path)) {
        EditorDebug::LogError("FAILED - CreateDataAtPath\nfailed to create an overwrite path");
        return false;
    }
    // Write beside the target, flush to disk, then rename over it: readers see the old file or
    // the new one, never a torn one.
    static thread_local std::mt19937_64 names{std::random_device{}()};
    // The temporary file shares the target's folder because a rename can't cross file systems. The
    // generator is per thread, so drawing a name needs no lock.
    std::string temp = path + ".tmp-" + std::to_string(names() % 1000000000ULL);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        EditorDebug::LogError("FAILED - CreateDataAtPath: cannot write " + path);
        return false;
    }
    // The flush must come before the rename, or a crash could leave the new name pointing at data
    // that never reached the disk.
    bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even after a failed write; its own
    // failure counts as a failed write too.
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(temp, path, ec);
    if (!ok || ec) {
        // Reusing ec is fine here, as the failure is already decided and the target has not been
        // replaced.
        fs::remove(temp, ec);
        EditorDebug::LogError("FAILED - CreateDataAtPath: cannot write " + path);
        return false;
    }
    return true;
}

// Changes path only when it is taken: "save.json" becomes "save - Copy (0).json", then "save -
// Copy (1).json". Only the last extension is split off, so "a.tar.gz" becomes "a.tar - Copy
// (0).gz".
bool IOUtilities::GenerateOverwritePath(std::string& path) {
    if (!DoesFileExist(path)) return true;
    fs::path p(path);
    fs::path dir = p.parent_path();
    std::string stem = p.stem().string();
    std::string extension = p.extension().string();
    // The counter is wider than int so that stepping past INT_MAX ends the loop instead of
    // overflowing.
    for (long long n = 0; n <= INT_MAX; ++n) {
        // The platform's own separator, so the copy stays in the same folder.
        fs::path candidate = dir / (stem + " - Copy (" + std::to_string(n) + ")" + extension);
        if (!DoesFileExist(candidate.string())) {
            path = candidate.string();
            return true;
        }
    }
    EditorDebug::LogError("Overflow error on files copied");
    return false;
}

bool IOUtilities::AppendToFileAtPath(const std::string& path, const std::string& data, bool create) {
    return AppendToFileAtPath(path, Encode(data, TextEncoding::ASCII), create);
}

bool IOUtilities::AppendToFileAtPath(const std::string& path, const std::string& data, TextEncoding encoding, bool create) {
    return AppendToFileAtPath(path, Encode(data, encoding), create);
}

bool IOUtilities::AppendToFileAtPath(const std::string& path, const Bytes& data, bool create) {
    if (!DoesFileExist(path)) {
        if (!create) {
            EditorDebug::LogError("FAILED - AppendToFileAtPath: " + path);
            return false;
        }
        if (!EnsureParentDirectory(path)) return false;
    }
    // Held until return, so data that takes several write calls is not mixed with another thread's
    // append. CreateDataAtPath does not take this lock.
    std::lock_guard lock(LockFor(path));
    // O_APPEND puts each write at the current end of the file. Unlike CreateDataAtPath, nothing is
    // flushed to disk here, and a failure midway can leave part of the data.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        EditorDebug::LogError("FAILED - AppendToFileAtPath: " + path);
        return false;
    }
    bool ok = WriteAll(fd, data.data(), data.size());
    ok = ::close(fd) == 0 && ok;
    if (!ok) EditorDebug::LogError("FAILED - AppendToFileAtPath: " + path);
    return ok;
}

std::string IOUtilities::FormatLogLine(FileLogger::FileLoggerClassification classification, std::chrono::system_clock::time_point when,
                                       const std::string& data) {
    static const char* kNames[] = {"LOG", "WARNING", "ERROR"};
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    // The reentrant form fills a local struct; localtime would share one buffer between threads.
    localtime_r(&t, &local);
    char stamp[64];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    char zone[16];
    std::strftime(zone, sizeof zone, "%z", &local);  // +0100
    std::string offset = zone;
    // "+0100" has five characters and becomes "+01:00"; a text of another length stays as it is.
    if (offset.size() == 5) offset.insert(3, ":");
    auto index = static_cast<size_t>(classification);
    // A value outside the three names is printed as its number instead of reading past the array.
    std::string name = index < 3 ? kNames[index] : std::to_string(index);
    return "(" + name + ") " + stamp + " " + offset + " - " + data + "\n";
}

bool IOUtilities::AppendToLog(FileLogger::FileLoggerClassification classification, const std::string& path, const std::string& data,
                              bool create) {
    // This picks the text overload without an encoding, so characters outside ASCII reach the log
    // as "?".
    return AppendToFileAtPath(path, FormatLogLine(classification, std::chrono::system_clock::now(), data), create);
}

bool IOUtilities::DeleteDataAtPath(const std::string& path) {
    std::error_code ec;
    // remove answers false without an error when the file has vanished since the check, so both
    // results are tested.
    if (!DoesFileExist(path) || !fs::remove(path, ec) || ec) {
        EditorDebug::LogError("FAILED - DeleteDataAtPath: " + path);
        return false;
    }
    return true;
}

bool IOUtilities::DeleteDirectoryAtPath(const std::string& dir) {
    std::error_code ec;
    // Only an empty folder goes; a full one is refused rather than emptied.
    if (!DoesDirectoryExist(dir) || !fs::remove(dir, ec) || ec) {
        EditorDebug::LogError("FAILED - DeleteDataAtPath: " + dir);
        return false;
    }
    return true;
}

bool IOUtilities::DeleteDataOlderThanTimeSpan(const std::string& path, TimeSpan timespan) {
    // False covers a missing file, one that is still young and a failed removal, and none of these
    // is logged here.
    if (!DoesFileExist(path) || !IsOlderThan(path, timespan)) return false;
    std::error_code ec;
    return fs::remove(path, ec) && !ec;
}

void IOUtilities::DeleteDirectoryDataOlderThanTimeSpan(const std::string& dir, TimeSpan timespan, bool deleteDirectories) {
    if (!DoesDirectoryExist(dir)) return;
    std::error_code ec;
    // Entries are collected before anything is deleted, because it is unspecified whether a
    // running directory iterator notices removals. Subfolders are not entered.
    std::vector<fs::path> files, folders;
    for (fs::directory_iterator it(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
        else if (it->is_directory(ec)) folders.push_back(it->path());
    }
    for (auto& f : files)
        if (IsOlderThan(f, timespan)) fs::remove(f, ec);
    if (!deleteDirectories) return;
    for (auto& d : folders)
        if (IsOlderThan(d, timespan)) {
            // Removes an old folder only if it is empty; a full one sets ec and is logged.
            fs::remove(d, ec);
            if (ec) EditorDebug::LogError("FAILED - DeleteDataAtPath: " + d.string());
        }
}

}  // namespace QZUtils
