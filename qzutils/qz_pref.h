#pragma once
// Typed wrappers over the preference store: each owns one key (used exactly as given), keeps the
// value in memory and writes it back when it is set. Clean kinds read the store on first use,
// dirty kinds at construction. Lists and objects are stored as JSON text; a list can save itself
// whenever it changes. Identity decides "the same list or object": writing back the one already
// held saves nothing.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/preference_store.h"
#include "qzutils/editor_debug.h"
#include "qzutils/event_list.h"
#include "qzutils/json_record.h"
#include "qzutils/type_name.h"

namespace QZUtils::Preferences {

class QZPref {
public:
    explicit QZPref(std::string _key) : key(std::move(_key)) {}
    virtual ~QZPref() = default;
    QZPref(const QZPref&) = delete;
    QZPref& operator=(const QZPref&) = delete;

    bool HasKey() const { return PreferenceStore::Active().HasKey(key); }
    const std::string& Key() const { return key; }
    virtual void SaveData() {}

protected:
    std::string key;
};

namespace detail {
template <typename T>
struct SingleTraits;
template <>
struct SingleTraits<bool> {
    static constexpr const char* kLabel = "QZPrefBool: ";
    // Only 1 reads as true: any other stored integer is false.
    static bool Read(const std::string& key, bool fallback) { return PreferenceStore::Active().GetInt(key, fallback ? 1 : 0) == 1; }
    static void Write(const std::string& key, bool v) { PreferenceStore::Active().SetInt(key, v ? 1 : 0); }
};
template <>
struct SingleTraits<int> {
    static constexpr const char* kLabel = "QZPrefInt: ";
    static int Read(const std::string& key, int fallback) { return PreferenceStore::Active().GetInt(key, fallback); }
    static void Write(const std::string& key, int v) { PreferenceStore::Active().SetInt(key, v); }
};
template <>
struct SingleTraits<float> {
    static constexpr const char* kLabel = "QZPrefFloat: ";
    static float Read(const std::string& key, float fallback) { return PreferenceStore::Active().GetFloat(key, fallback); }
    static void Write(const std::string& key, float v) { PreferenceStore::Active().SetFloat(key, v); }
};
template <>
struct SingleTraits<std::string> {
    static constexpr const char* kLabel = "QZPrefString: ";
    static std::string Read(const std::string& key, const std::string& fallback) {
        return PreferenceStore::Active().GetString(key, fallback);
    }
    static void Write(const std::string& key, const std::string& v) { PreferenceStore::Active().SetString(key, v); }
};

std::string ToJsonText(const nlohmann::ordered_json& value);
void LogParseWarning(const std::string& key, const std::string& typeName, const std::string& what);

// Parses text into out; false (and a logged warning) when it does not fit the type.
template <typename T>
bool ParseInto(const std::string& key, const std::string& text, T& out) {
    try {
        auto doc = nlohmann::ordered_json::parse(text);
        if (doc.is_null()) return false;  // "null" holds nothing: the caller keeps its default
        out = doc.template get<T>();
        return true;
    } catch (const nlohmann::json::exception& e) {
        LogParseWarning(key, ShortTypeName<T>(), e.what());
        return false;
    }
}
}  // namespace detail

// A single boolean, integer, float or string.
template <typename T>
class QZPrefSingle : public QZPref {
public:
    QZPrefSingle(std::string _key, T defaultVal) : QZPref(std::move(_key)), data(std::move(defaultVal)) {
        EditorDebug::Log(std::string(detail::SingleTraits<T>::kLabel) + key + "\nDefault:" + ToFormatArg(data).text);
    }
    T Value() {
        if (firstGet) SetUpPref();
        return data;
    }
    void SetValue(T v) {
        data = std::move(v);
        firstGet = false;
        detail::SingleTraits<T>::Write(key, data);
    }

private:
    T SetUpPref() {
        firstGet = false;
        data = detail::SingleTraits<T>::Read(key, data);
        return data;
    }
    bool firstGet = true;
    T data;
};

class QZPrefBool : public QZPrefSingle<bool> {
public:
    using QZPrefSingle::QZPrefSingle;
    static bool GetBool(const std::string& key, bool defaultVal) { return detail::SingleTraits<bool>::Read(key, defaultVal); }
    static void SetBool(const std::string& key, bool value) { detail::SingleTraits<bool>::Write(key, value); }
};
class QZPrefInt : public QZPrefSingle<int> {
public:
    using QZPrefSingle::QZPrefSingle;
};
class QZPrefFloat : public QZPrefSingle<float> {
public:
    using QZPrefSingle::QZPrefSingle;
};
class QZPrefString : public QZPrefSingle<std::string> {
public:
    using QZPrefSingle::QZPrefSingle;
};

// A list stored as a JSON array.
template <typename T>
class QZPrefList : public QZPref {
public:
    using List = EventList<T>;
    using ListPtr = std::shared_ptr<List>;

    QZPrefList(std::string _key, bool _autosave) : QZPref(std::move(_key)), autosave(_autosave) {
        EditorDebug::Log("QZPrefList Create:" + key);
    }
    ~QZPrefList() override { Unsubscribe(); }

    virtual ListPtr Value() = 0;
    virtual void SetValue(ListPtr list) {
        if (list == data) return;
        data = std::move(list);
        AddAutoSave();
        SaveData();
    }
    void SaveData() override {
        EditorDebug::Log("QZPrefList SaveData:" + key);
        PreferenceStore::Active().SetString(key, data ? detail::ToJsonText(*data) : "[]");
    }

    // Two absent wrappers are equal; otherwise the same list object makes them equal.
    static bool Equals(QZPrefList* a, QZPrefList* b) {
        if (!a || !b) return a == b;
        return a->Value() == b->Value();
    }
    friend bool operator==(QZPrefList& a, QZPrefList& b) { return Equals(&a, &b); }

protected:
    void AddAutoSave() {
        Unsubscribe();
        if (!autosave || !data) return;
        subscribedTo = data;
        token = data->OnChangeEvent.Add([this] { SaveData(); });
    }
    void SetUpPref() {
        auto list = std::make_shared<List>();
        std::string text = PreferenceStore::Active().GetString(key, "");
        if (!text.empty()) {
            List parsed;
            if (detail::ParseInto(key, text, parsed)) *list = std::move(parsed);
        }
        // A parse that yields nothing (an empty entry, or "null") leaves the new empty list.
        data = std::move(list);
        AddAutoSave();
    }

    bool autosave;
    ListPtr data;

private:
    void Unsubscribe() {
        if (auto old = subscribedTo.lock()) old->OnChangeEvent.Remove(token);
        subscribedTo.reset();
    }
    std::weak_ptr<List> subscribedTo;
    typename Event<>::Token token = 0;
};

template <typename T>
class QZPrefListClean : public QZPrefList<T> {
public:
    using typename QZPrefList<T>::ListPtr;
    QZPrefListClean(std::string _key, bool _autosave) : QZPrefList<T>(std::move(_key), _autosave) {}
    ListPtr Value() override {
        if (!this->data) {
            firstGet = false;
            this->SetUpPref();
        }
        return this->data;
    }

private:
    bool firstGet = true;
};

template <typename T>
class QZPrefListDirty : public QZPrefList<T> {
public:
    using typename QZPrefList<T>::ListPtr;
    QZPrefListDirty(std::string _key, bool _autosave) : QZPrefList<T>(std::move(_key), _autosave) { this->SetUpPref(); }
    ListPtr Value() override { return this->data; }
};

// Any object described with QZ_RECORD (or any type nlohmann-json reads and writes).
template <typename T>
class QZPrefC : public QZPref {
public:
    using Ptr = std::shared_ptr<T>;
    explicit QZPrefC(std::string _key) : QZPref(std::move(_key)) { EditorDebug::Log("QZPrefC:" + key + "\n"); }

    virtual Ptr Value() = 0;
    virtual void SetValue(Ptr v) {
        if (v == data) return;
        data = std::move(v);
        SaveData();
    }
    void SaveData() override {
        EditorDebug::Log("QZPrefC SaveData:" + key);
        PreferenceStore::Active().SetString(key, data ? detail::ToJsonText(*data) : "null");
    }

    static bool Equals(QZPrefC* a, QZPrefC* b) {
        if (!a || !b) return a == b;
        return a->Value() == b->Value();
    }
    friend bool operator==(QZPrefC& a, QZPrefC& b) { return Equals(&a, &b); }

protected:
    // The stored object, or the current one when the key is absent or does not parse.
    void LoadInto(Ptr& target) {
        if (!HasKey()) return;
        T parsed = target ? *target : T{};
        if (detail::ParseInto(key, PreferenceStore::Active().GetString(key, ""), parsed)) target = std::make_shared<T>(std::move(parsed));
    }
    Ptr data;
};

template <typename T>
class QZPrefCClean : public QZPrefC<T> {
public:
    using typename QZPrefC<T>::Ptr;
    QZPrefCClean(std::string _key, T defaultVal) : QZPrefC<T>(std::move(_key)) { this->data = std::make_shared<T>(std::move(defaultVal)); }
    Ptr Value() override {
        if (firstGet) {
            firstGet = false;
            this->LoadInto(this->data);
        }
        return this->data;
    }
    void SetValue(Ptr v) override {
        // A written value is the value from now on; a later first read must not replace it.
        firstGet = false;
        QZPrefC<T>::SetValue(std::move(v));
    }

private:
    bool firstGet = true;
};

template <typename T>
class QZPrefCDirty : public QZPrefC<T> {
public:
    using typename QZPrefC<T>::Ptr;
    QZPrefCDirty(std::string _key, T defaultVal) : QZPrefC<T>(std::move(_key)) {
        this->data = std::make_shared<T>(std::move(defaultVal));
        this->LoadInto(this->data);
    }
    Ptr Value() override { return this->data; }
};

// A third family with the object kinds' members; nothing in the game uses it.
template <typename T>
using QZPrefS = QZPrefC<T>;
template <typename T>
using QZPrefSClean = QZPrefCClean<T>;
template <typename T>
using QZPrefSDirty = QZPrefCDirty<T>;

}  // namespace QZUtils::Preferences
