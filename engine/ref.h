#pragma once
// Weak handles: a Ref reads empty once its object is gone, so a late routine or a handler that
// outlives its target can never touch freed memory.
#include <memory>

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;
    const std::shared_ptr<char>& LifeToken() const { return life; }

private:
    std::shared_ptr<char> life = std::make_shared<char>(0);
};

template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : ptr(object) {
        if (object) life = object->LifeToken();
    }
    Ref(T& object) : Ref(&object) {}
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return life.expired() ? nullptr : ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !life.expired() && ptr != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        ptr = nullptr;
        life.reset();
    }

private:
    T* ptr = nullptr;
    std::weak_ptr<char> life;
};

// A singleton's static handle (`GameManager::instance`): used like a pointer, it reads as
// nullptr once the object is gone, including after the world that owned it has ended.
template <typename T>
class InstanceRef {
public:
    InstanceRef() = default;
    InstanceRef& operator=(T* object) {
        ref = Ref<T>(object);
        return *this;
    }
    T* get() const { return ref.get(); }
    operator T*() const { return ref.get(); }
    T* operator->() const { return ref.get(); }

private:
    Ref<T> ref;
};
