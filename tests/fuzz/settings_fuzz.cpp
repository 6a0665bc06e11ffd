// Any settings file: read or refused with the old settings kept, and every lookup answers,
// the key table "Keys" with the file's "keys" merged over it among them.
#include "engine/settings.h"
#include "services/plugin_interface.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings::SetJson(nlohmann::json::object());
    Settings::Load(Fuzz::AsFile(data, size, "settings.json"));
    Settings::GetString("ads.serverUrl");
    Settings::GetInt("version.major");
    Settings::GetBool("ads.childDirected");
    Settings::GetDouble("a.b.c.d");
    PluginInterface::ReloadKeys();
    PluginInterface::GetKey("HouseAds/AndroidLink");
    PluginInterface::GetArray("BaseLibrary");
    return 0;
}
