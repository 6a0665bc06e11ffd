// Any play-through script: parsed into commands or refused with the line at fault.
#include "app/script_command.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto commands = ParseScript(Fuzz::Text(data, size), error);
    if (commands)
        for (const auto& c : *commands) ScriptVerbName(c.verb);
    return 0;
}
