#include "engine/assets/PngDecoder.h"

#include <climits>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

bool DecodePngImage(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the image data is empty or too large";
        return false;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!decoded) {
        const char* reason = stbi_failure_reason();
        error = std::string("the image cannot be decoded: ") + (reason ? reason : "unknown reason");
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    image.width = w;
    image.height = h;
    image.pixels.assign(decoded, decoded + size);
    stbi_image_free(decoded);
    return true;
}

std::unique_ptr<Texture2D> MakeTexture(DecodedImage image, std::string name) {
    return std::make_unique<Texture2D>(std::move(name), image.width, image.height, std::span<const std::uint8_t>(image.pixels));
}

std::unique_ptr<Texture2D> DecodePng(std::span<const std::uint8_t> bytes, std::string name, std::string& error) {
    DecodedImage image;
    if (!DecodePngImage(bytes, image, error)) return nullptr;
    return MakeTexture(std::move(image), std::move(name));
}

}  // namespace engine
