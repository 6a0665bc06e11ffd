#pragma once
// Calls into the platform layer (Android's Java classes). The desktop has no such layer: every
// call is logged and answers nothing. Tests install a handler that answers for the platform.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace PlatformBridge {
// Calls `function` of the class's static member "instance" (or, when `isStatic`, the class's
// static function) with the arguments; the answer as text, or nothing.
std::optional<std::string> Call(const std::string& className, const std::string& function, const std::vector<std::string>& args,
                                bool isStatic);
// A static integer field, such as "SDK_INT" of "android.os.Build$VERSION".
std::optional<int> GetStaticInt(const std::string& className, const std::string& field);

using Handler = std::function<std::optional<std::string>(const std::string& className, const std::string& member,
                                                         const std::vector<std::string>& args)>;
// A stand-in for the platform (tests); an empty handler restores the desktop's inert answers.
void SetHandler(Handler handler);
}  // namespace PlatformBridge
