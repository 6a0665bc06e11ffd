#pragma once
// One running game per data folder. Two copies on one folder (a double launch) would each save
// the progress they loaded, and the one that quits last would take back the other's wins. The
// lock is an advisory lock on a file in the folder, so the system frees it when the process
// ends in any way, a kill or a power cut included: it can never be left stale.
#include <string>

class DataFolderLock {
public:
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // False when another process holds the folder; `Owner()` then names it.
    bool Held() const { return held; }
    // The process id the holder wrote into the lock file, 0 when unknown.
    int Owner() const { return owner; }

    static constexpr const char* kFileName = "kestrel-police.lock";

private:
    int fd = -1;
    bool held = false;
    int owner = 0;
};
