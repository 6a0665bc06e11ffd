/*
 * Turns compiler type names into readable ones and strips the enclosing scopes.
 */
#include "qzutils/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace QZUtils {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string UnqualifiedName(const std::string& fullName) {
    // Skip "::" inside template arguments: only the outermost level counts.
    int depth = 0;
    // For "A::B<C::D>" start ends at 3, giving "B<C::D>"; without an outer "::" the whole name is
    // returned.
    size_t start = 0;
    for (size_t i = 0; i + 1 < fullName.size(); ++i) {
        char c = fullName[i];
        if (c == '<') ++depth;
        else if (c == '>') --depth;
        else if (depth == 0 && c == ':' && fullName[i + 1] == ':') start = i + 2;
    }
    return fullName.substr(start);
}

}  // namespace QZUtils
