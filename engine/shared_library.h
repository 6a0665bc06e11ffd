#pragma once
// A shared library opened when it is first wanted, not when the program starts: a start then
// does not wait for a library (and all the libraries it needs) that it does not use yet.
#include <string>

class SharedLibrary {
public:
    // Opens `soname`; logs why when it cannot.
    explicit SharedLibrary(const std::string& soname);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;
    // Never closed: what it handed out may still be called as the program ends.
    ~SharedLibrary() = default;

    bool Ok() const { return handle != nullptr; }
    // Sets `function` to the library's `name`; false (logged) when it is not there.
    template <typename F>
    bool Find(F*& function, const char* name) {
        function = reinterpret_cast<F*>(Symbol(name));
        return function != nullptr;
    }

private:
    void* Symbol(const char* name);

    std::string soname;
    void* handle = nullptr;
};
