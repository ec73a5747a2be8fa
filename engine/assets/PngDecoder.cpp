#include "engine/assets/PngDecoder.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>
#include <vector>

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
namespace {

constexpr std::uint8_t SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t BigEndian(const std::uint8_t* at) {
    return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}

// The most bytes the image data of a header may inflate to: its rows with their filter bytes,
// and room for the passes of an interlaced image.
std::uint64_t InflatedLimit(const std::uint8_t* header) {
    const std::uint64_t width = BigEndian(header), height = BigEndian(header + 4);
    const std::uint64_t bitsPerPixel = std::min<std::uint64_t>(header[8], 16) * 4;  // at most four channels of 16 bits
    return height * (1 + (width * bitsPerPixel + 7) / 8) + 16 * (height + 8);
}

// Inflates the image data without keeping it: false when it expands beyond `limit` bytes (a
// damaged or hostile stream that would make the decoder allocate without bound).
bool InflatesWithin(const std::vector<std::uint8_t>& compressed, std::uint64_t limit) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<Bytef*>(compressed.data());
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::uint8_t scratch[16384];
    std::uint64_t total = 0;
    int status = Z_OK;
    while (status == Z_OK && total <= limit) {
        stream.next_out = scratch;
        stream.avail_out = sizeof scratch;
        status = inflate(&stream, Z_NO_FLUSH);
        total += sizeof scratch - stream.avail_out;  // a damaged stream stops here; the decoder says why
    }
    inflateEnd(&stream);
    return total <= limit;
}

// Walks the chunk list; an empty text when the file is whole and its image within the limits.
// Empty IDAT chunks (which the decoder mishandles) are left out of `cleaned`, a copy of the file
// made only when it has any.
std::string CheckChunks(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& cleaned) {
    if (bytes.size() < sizeof SIGNATURE || std::memcmp(bytes.data(), SIGNATURE, sizeof SIGNATURE) != 0)
        return "the data is not a PNG file";
    std::size_t at = sizeof SIGNATURE;
    const std::uint8_t* header = nullptr;
    std::vector<std::uint8_t> imageData;
    std::vector<std::size_t> emptyData;  // where empty IDAT chunks start
    while (true) {
        if (bytes.size() - at < 12) return "the file is truncated (it ends before its IEND chunk)";
        const std::uint32_t length = BigEndian(&bytes[at]);
        const std::string_view type(reinterpret_cast<const char*>(&bytes[at + 4]), 4);
        if (length > bytes.size() - at - 12) return "the file is truncated (a chunk runs past its end)";
        const std::uint8_t* data = &bytes[at + 8];
        if (!header) {
            if (type != "IHDR" || length != 13) return "the file does not start with an IHDR chunk";
            const std::uint32_t width = BigEndian(data), height = BigEndian(data + 4);
            if (width == 0 || height == 0) return "the image has no pixels";
            if (width > static_cast<std::uint32_t>(MAX_PNG_SIDE) || height > static_cast<std::uint32_t>(MAX_PNG_SIDE) ||
                static_cast<std::int64_t>(width) * height > MAX_PNG_PIXELS)
                return "the image is " + std::to_string(width) + "x" + std::to_string(height) + " pixels, above the limit of " +
                       std::to_string(MAX_PNG_SIDE) + " a side and " + std::to_string(MAX_PNG_PIXELS) + " in all";
            header = data;
        } else if (type == "IDAT") {
            if (length == 0) emptyData.push_back(at);
            imageData.insert(imageData.end(), data, data + length);
        } else if (type == "IEND") {
            break;
        }
        at += 12 + std::size_t{length};
    }
    if (!InflatesWithin(imageData, InflatedLimit(header))) return "the image data expands beyond the image's size";
    if (!emptyData.empty()) {
        std::size_t from = 0;
        for (const std::size_t chunk : emptyData) {
            cleaned.insert(cleaned.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(chunk));
            from = chunk + 12;
        }
        cleaned.insert(cleaned.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end());
    }
    return {};
}

}  // namespace

bool DecodePngImage(std::span<const std::uint8_t> bytes, DecodedImage& image, std::string& error) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "the image data is too large";
        return false;
    }
    std::vector<std::uint8_t> cleaned;
    if (std::string problem = CheckChunks(bytes, cleaned); !problem.empty()) {
        error = std::move(problem);
        return false;
    }
    if (!cleaned.empty()) bytes = cleaned;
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
