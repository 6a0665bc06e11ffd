#pragma once
// The persistent key-value store all progress lives in: integers, floats and strings.
// Values set are readable at once; Save() makes them durable in one transaction.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

class PreferenceStore {
public:
    using Value = std::variant<int, float, std::string>;
    virtual ~PreferenceStore() = default;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int value) { Set(key, value); }
    void SetFloat(const std::string& key, float value) { Set(key, value); }
    void SetString(const std::string& key, const std::string& value) { Set(key, value); }
    bool HasKey(const std::string& key) const { return values.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Answers false (and logs) when the values could not be made durable.
    virtual bool Save() = 0;

    int KeyCount() const { return static_cast<int>(values.size()); }
    // Every key with its value, in key order (state dumps).
    const std::map<std::string, Value>& Values() const { return values; }

    // The store the game uses; installed by the application or the test harness.
    static PreferenceStore& Active();
    static void SetActive(PreferenceStore* store);

protected:
    void Set(const std::string& key, Value value);
    std::optional<Value> Find(const std::string& key) const;

    std::map<std::string, Value> values;
    // What Save() must write: keys set or deleted since the last save, or everything after DeleteAll.
    std::map<std::string, bool> dirtyKeys;  // key -> deleted
    bool clearAll = false;
};

// Kept in memory only: the store of tests and headless runs.
class MemoryPreferenceStore : public PreferenceStore {
public:
    bool Save() override {
        dirtyKeys.clear();
        clearAll = false;
        ++saveCount;
        return true;
    }
    int saveCount = 0;
};

// A SQLite file in the data directory. A damaged file is moved aside and the game starts fresh.
// A file that cannot be written (a read-only folder, a full disk) is read as it is and shown;
// each later Save() tries again, and a folder removed while the game runs is made again.
class SqlitePreferenceStore : public PreferenceStore {
public:
    explicit SqlitePreferenceStore(std::string path);
    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    bool Save() override;
    bool IsOpen() const { return db != nullptr; }
    // Open but not writable for now: the values are the file's, saves wait until it can be written.
    bool IsReadOnly() const { return db != nullptr && readOnly; }
    const std::string& Path() const { return path; }
    // Where a damaged file was moved, empty when the file opened cleanly.
    const std::string& MovedAsideTo() const { return movedAside; }

private:
    enum class Access { ReadWrite, ReadOnly, Immutable };
    bool Open(Access access);
    bool ReadAll();
    void MoveAside(const std::string& why);
    void Close();
    bool Damaged() const;
    bool RememberFile();
    bool Vanished() const;
    bool Reopen();
    bool Write();
    void SaveFailed(const std::string& what);

    std::string path;
    int failure = 0;  // the SQLite result code of the last failed open, read or write
    std::string movedAside;
    struct sqlite3* db = nullptr;
    bool readOnly = false;
    // The file exists but could not be read: writing would replace progress never seen.
    bool unseen = false;
    // A save failure has been logged; said again only once saving works again.
    bool saveFailureLogged = false;
    unsigned long long fileDevice = 0, fileInode = 0;  // the file opened, to notice it vanishing
};
