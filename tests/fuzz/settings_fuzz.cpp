// Any settings file: read or refused with the old settings kept, and every lookup answers.
#include "engine/settings.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings::SetJson(nlohmann::json::object());
    Settings::Load(Fuzz::AsFile(data, size, "settings.json"));
    Settings::GetString("ads.serverUrl");
    Settings::GetInt("version.major");
    Settings::GetBool("ads.childDirected");
    Settings::GetDouble("a.b.c.d");
    return 0;
}
