#pragma once
// Guarded file reads, writes, appends, deletions and age-based clean-up. Missing files answer
// false with a logged line; other file-system failures are logged and answer false too, so a
// full disk never takes the game down.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/image_codec.h"
#include "qzutils/file_logger.h"

namespace QZUtils {

// ASCII turns every character outside it into "?"; UTF8 keeps the text's bytes.
enum class TextEncoding { ASCII, UTF8 };

class IOUtilities {
public:
    using Bytes = std::vector<uint8_t>;
    using TimeSpan = std::chrono::system_clock::duration;

    static bool DoesFileExist(const std::string& path);
    static bool DoesDirectoryExist(const std::string& path);

    // Leaves data untouched (and warns) when the file is missing.
    static bool GetDataAtPath(const std::string& path, Bytes& data);
    // Empties data (and logs an error) when the file is missing.
    static bool GetDataAtPath(const std::string& path, std::string& data);
    static std::optional<Texture2D> GetTextureAtPath(const std::string& path);
    // The first file of the folder whose extension (with its dot, case-sensitive) is listed.
    static bool GetFirstFileWithExtensions(const std::string& path, std::string& correct, const std::vector<std::string>& extensions);
    static std::string GoBackAFolder(const std::string& path, int times);

    // Writes to a temporary file in the same folder and renames it into place, so a crash never
    // leaves half a file. With overwrite false an existing file is kept and the data goes to
    // "<name> - Copy (n)<ext>" beside it.
    static bool CreateDataAtPath(const std::string& path, const std::string& data, bool overwrite);
    static bool CreateDataAtPath(const std::string& path, const std::string& data, TextEncoding encoding, bool overwrite);
    static bool CreateDataAtPath(const std::string& path, const Bytes& data, bool overwrite);

    // Appends under the file's own lock, so several threads may append to one file.
    static bool AppendToFileAtPath(const std::string& path, const std::string& data, bool create);
    static bool AppendToFileAtPath(const std::string& path, const std::string& data, TextEncoding encoding, bool create);
    static bool AppendToFileAtPath(const std::string& path, const Bytes& data, bool create);
    // "(WARNING) 2024-03-05 14:07:09 +01:00 - disk low\n"
    static bool AppendToLog(FileLogger::FileLoggerClassification classification, const std::string& path, const std::string& data,
                            bool create);
    static std::string FormatLogLine(FileLogger::FileLoggerClassification classification, std::chrono::system_clock::time_point when,
                                     const std::string& data);

    static bool DeleteDataAtPath(const std::string& path);
    static bool DeleteDirectoryAtPath(const std::string& dir);
    // A file's age is taken from its last write: Linux keeps no settable creation time.
    static bool DeleteDataOlderThanTimeSpan(const std::string& path, TimeSpan timespan);
    static void DeleteDirectoryDataOlderThanTimeSpan(const std::string& dir, TimeSpan timespan, bool deleteDirectories);

    // The first free "<dir>/<name> - Copy (n)<ext>" when path is taken; false when none is.
    static bool GenerateOverwritePath(std::string& path);

    static Bytes Encode(const std::string& text, TextEncoding encoding);
};

}  // namespace QZUtils
