// PNG images, decoded into textures.
#include "FuzzSupport.h"

#include "engine/assets/PngDecoder.h"

#include <string>

// Only the decoder is exercised; its result and the error text are both dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    (void)engine::DecodePng(std::span(data, size), "fuzz", error);
    return 0;
}
