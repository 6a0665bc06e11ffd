// Any downloaded picture (house adverts, more games): decoded within its size cap, or refused.
#include "engine/image_codec.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0, h = 0;
    ImageCodec::PeekSize(data, size, w, h);
    ImageCodec::Decode(Fuzz::Text(data, size), 1024);
    return 0;
}
