#pragma once
// Text files under assets/resources/, looked up by name without extension ("Keys",
// "Notifications/Notifications"). A missing resource answers empty and logs a warning.
#include <optional>
#include <string>

namespace TextResources {
std::optional<std::string> Load(const std::string& name);
}
