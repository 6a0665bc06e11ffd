// Any picture file: its size read for the headless game, and drawn within the raster cap.
#include <filesystem>

#include "engine/assets.h"
#include "engine/platform/svg_raster.h"
#include "engine/sprite.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool rooted = [] {
        Assets::SetRoot(Fuzz::ScratchFolder());
        std::filesystem::create_directories(Fuzz::ScratchFolder() + "/art");
        return true;
    }();
    (void)rooted;
    const std::string path = Fuzz::AsFile(data, size, "art/picture.svg");
    Sprite::ClearCache();
    Sprite::Load("picture");
    std::string error;
    RasteriseSvg(path, 0.25f, error);
    return 0;
}
