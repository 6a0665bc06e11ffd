#pragma once
// Readable type names for log lines and object names: "QZUtils::WebRequest" and, without its
// namespace, "WebRequest".
#include <string>
#include <typeinfo>

namespace QZUtils {

std::string DemangledName(const std::type_info& type);
// The last "::"-separated part of a full name, template arguments kept.
std::string UnqualifiedName(const std::string& fullName);

template <typename T>
std::string TypeName() {
    return DemangledName(typeid(T));
}
template <typename T>
std::string ShortTypeName() {
    return UnqualifiedName(DemangledName(typeid(T)));
}

}  // namespace QZUtils
