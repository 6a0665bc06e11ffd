/*
 * Wraps a vector so that other code can follow its changes. The notifying calls edit the items
 * first and raise the event last, so a handler reads the new contents. The event carries no
 * arguments, so a handler has to look at the list itself. Loading from JSON goes through the
 * silent calls, so it keeps the subscribers but tells them nothing.
 */
#pragma once
// An ordered list that raises OnChangeEvent after Add, AddRange, Remove, RemoveAt and RemoveRange.
// Insert, Clear and element assignment raise nothing. Stored as a plain JSON array.
#include <algorithm>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <vector>

#include "qzutils/editor_debug.h"
#include "qzutils/event.h"

namespace QZUtils {

template <typename T>
class EventList {
public:
    EventList() = default;
    EventList(std::initializer_list<T> items) : items(items) {}
    explicit EventList(std::vector<T> items) : items(std::move(items)) {}

    // Copying or assigning a whole list copies this member too, so the handlers go along with the
    // items.
    Event<> OnChangeEvent;

    void Add(const T& item) {
        items.push_back(item);
        OnChangeEvent.Invoke();
    }
    // Raises the event once for the whole batch, even when the batch is empty.
    void AddRange(const std::vector<T>& more) {
        items.insert(items.end(), more.begin(), more.end());
        OnChangeEvent.Invoke();
    }
    // Erases only the first equal item. The event is raised even when nothing matched, so the
    // return value is what tells the two cases apart.
    bool Remove(const T& item) {
        auto it = std::find(items.begin(), items.end(), item);
        bool found = it != items.end();
        if (found) items.erase(it);
        OnChangeEvent.Invoke();
        return found;
    }
    // An index outside the list is logged and changes nothing.
    void RemoveAt(int index) {
        if (index < 0 || index >= Count()) {
            EditorDebug::LogError("EventList: RemoveAt({0}) outside a list of {1}", index, Count());
            return;
        }
        items.erase(items.begin() + index);
        OnChangeEvent.Invoke();
    }
    void RemoveRange(int index, int count) {
        // In a list of 5, index 3 with count 2 passes and drops the last two. A count of 0 passes
        // too, and still raises the event.
        if (index < 0 || count < 0 || index + count > Count()) {
            EditorDebug::LogError("EventList: RemoveRange({0}, {1}) outside a list of {2}", index, count, Count());
            return;
        }
        items.erase(items.begin() + index, items.begin() + index + count);
        OnChangeEvent.Invoke();
    }

    // The index is clamped: in a list of 3, 9 appends and -2 inserts at the front.
    void Insert(int index, const T& item) { items.insert(items.begin() + std::clamp(index, 0, Count()), item); }
    void Clear() { items.clear(); }
    // An index outside the list throws std::out_of_range, unlike RemoveAt, which logs and returns.
    T& operator[](size_t index) { return items.at(index); }
    const T& operator[](size_t index) const { return items.at(index); }

    int Count() const { return static_cast<int>(items.size()); }
    bool Contains(const T& item) const { return std::find(items.begin(), items.end(), item) != items.end(); }
    const std::vector<T>& Items() const { return items; }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    std::vector<T> items;
};

template <typename BasicJsonType, typename T, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void to_json(BasicJsonType& j, const EventList<T>& list) {
    j = list.Items();
}

template <typename BasicJsonType, typename T, std::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0>
void from_json(const BasicJsonType& j, EventList<T>& list) {
    list.Clear();
    for (auto& item : j.template get<std::vector<T>>()) list.Insert(list.Count(), item);
}

}  // namespace QZUtils
