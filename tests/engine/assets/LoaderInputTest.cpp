// Inputs found by fuzzing the loaders (tests/fixtures/loaders): each is refused or bounded with
// a logged reason, and nothing crashes, hangs or allocates without bound.
#include "AssetFixture.h"

#include "engine/animation/AnimatorController.h"
#include "engine/animation/CompiledController.h"
#include "engine/assets/AssetManifest.h"
#include "engine/assets/DocumentReader.h"
#include "engine/assets/OggVorbisDecoder.h"
#include "engine/assets/PngDecoder.h"
#include "engine/core/Debug.h"
#include "engine/io/FixtureFile.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>
#include <zlib.h>

using namespace engine;
using engine::test::FixtureNames;
using engine::test::ReadFixture;

namespace {

// A PNG of 8-bit RGBA pixels whose image data is `raw` (filter bytes included), compressed.
std::string MakePng(std::uint32_t width, std::uint32_t height, const std::string& raw) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The length field counts only the data, while the CRC covers the four type letters and the
    // data. For the 13-byte IHDR that gives a length of 13 and a CRC over 17 bytes. A chunk built
    // otherwise would be malformed, and a test could then see a refusal for the wrong reason.
    auto chunk = [&](const char* type, const std::string& data) {
        std::string body = std::string(type, 4) + data;
        auto put32 = [](std::string& out, std::uint32_t v) {
            // PNG numbers are big-endian, so the highest byte goes out first: 8193 becomes 00 00
            // 20 01.
            for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
        };
        put32(png, static_cast<std::uint32_t>(data.size()));
        png += body;
        put32(png, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    };
    std::string header;
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<char>((v >> shift) & 0xff));
    // Bit depth 8 and colour type 6 (RGBA), then compression, filter and interlace methods 0. The
    // explicit length of 5 is needed because the text would otherwise end at the first zero byte.
    // With the two sizes before it the header comes to 13 bytes.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    chunk("IHDR", header);
    // compressBound gives the worst case, so the buffer is large enough for any input. compress
    // then writes the real length back into `size`, and the resize cuts off the unused tail before
    // it can become part of the chunk.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
    packed.resize(size);
    chunk("IDAT", packed);
    chunk("IEND", "");
    return png;
}

std::unique_ptr<Texture2D> Decode(const std::string& bytes, std::string& error) {
    return DecodePng(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "test", error);
}

class LoaderInputTest : public assettest::AssetTest {
protected:
    // Builds a scene document into the active scene and activates its roots.
    static std::vector<GameObject*> BuildScene(const std::string& text) {
        // Text that does not parse gives an empty list, so callers assert the number of roots
        // before they index it.
        std::vector<GameObject*> roots;
        auto document = DocumentReader::Parse(text, DocumentKind::Scene, "Fuzzed");
        if (!document) return roots;
        DocumentContext context("Fuzzed");
        // The range expression runs once, before the loop body, so every object of the document
        // exists before the first root is activated. A root the document marks inactive is still
        // returned, but stays asleep.
        for (const BuiltRoot& root : DocumentReader::BuildObjects(*document, DocumentKind::Scene, context, nullptr)) {
            if (root.active) root.object->SetActive(true);
            roots.push_back(root.object);
        }
        return roots;
    }
};

TEST_F(LoaderInputTest, ASecondRigidbodyIsRefusedAndTheObjectDiesCleanly) {
    LogCapture log;
    const auto roots = BuildScene(ReadFixture("loaders/document/uaf-two-rigidbodies.json"));
    ASSERT_EQ(roots.size(), 1u);
    // The refusal drops only the second component: the object itself and its first Rigidbody are
    // kept.
    EXPECT_EQ(roots[0]->GetComponents<Rigidbody>().size(), 1u);
    EXPECT_TRUE(log.Contains("already has a Rigidbody; it cannot take a second", LogType::Error));
    // Frames run both with the object alive and after its destruction, so anything that still
    // pointed at the refused body would be used here.
    Step(2);
    Object::DestroyImmediate(roots[0]);
    Step();

    // The same rule in code.
    GameObject* go = GameObject::Create("Body");
    ASSERT_NE(go->AddComponent<Rigidbody>(), nullptr);
    // In code the refusal shows as a null return, so a caller that adds a Rigidbody has to check
    // the result.
    EXPECT_EQ(go->AddComponent<Rigidbody>(), nullptr);
    Step();
}

TEST_F(LoaderInputTest, ParticleEmissionStaysWithinTheMaximum) {
    struct Case {
        const char* fixture;
        const char* fields;  // the same fault written by hand, with a small maximum
    };
    // The rates 1e12 and 2e10 are both above 2147483647, the largest 32-bit signed integer, so an
    // emission count must be bounded before it is converted to one. The burst case has that
    // largest value as count and as cycle count, with an interval so short that practically all
    // cycles fall due at once.
    const Case cases[] = {
        {"loaders/document/timeout-particle-rate.json", R"({"maxParticles": 50, "rateOverTime": {"min": 1e12, "max": 1e12}})"},
        {"loaders/document/timeout-particle-burst-count.json",
         R"({"maxParticles": 50, "bursts": [{"count": 2147483647, "cycleCount": 2147483647, "repeatInterval": 1e-30}]})"},
        {"loaders/document/ubsan-particle-rate-float-cast.json", R"({"maxParticles": 50, "rateOverTime": {"min": 2e10}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // The wrapper makes a scene of one object with one ParticleSystem, and the closing text
        // ends the component, its list, the object, its list and the document in that order.
        const std::string handWritten =
            std::string(R"({"kind":"scene","objects":[{"components":[{"type":"ParticleSystem","fields":)") + c.fields + "}]}]}";
        for (const std::string& text : {ReadFixture(c.fixture), handWritten}) {
            const auto roots = BuildScene(text);
            ASSERT_EQ(roots.size(), 1u);
            auto* system = roots[0]->GetComponent<ParticleSystem>();
            ASSERT_NE(system, nullptr);
            Step(3);
            // The lower bound matters as much as the upper one: a system that answered an extreme
            // rate by emitting nothing would otherwise pass.
            EXPECT_GT(system->ParticleCount(), 0);
            EXPECT_LE(system->ParticleCount(), system->maxParticles);
            // Destroyed before the next text is built, so no earlier system keeps emitting during
            // later cases.
            Object::DestroyImmediate(roots[0]);
        }
    }
}

TEST_F(LoaderInputTest, AControllerOfEightThousandStatesCompiles) {
    auto controller = AnimatorController::FromJson(ReadFixture("loaders/animator/timeout-compile-8000-states.json.gz"));
    ASSERT_NE(controller, nullptr);
    // A reference into the controller, which therefore has to stay alive until the loop below
    // ends.
    const detail::CompiledLayer& layer = controller->Compiled().layers.at(0);
    ASSERT_EQ(layer.states.size(), 8000u);
    for (const detail::CompiledState& state : layer.states) {
        ASSERT_EQ(state.transitions.size(), 1u);
        // 7999 is the last index in a list of 8000. The loop covers that last state too, so its
        // one transition leads back to itself.
        EXPECT_EQ(state.transitions[0].destination, 7999);
    }
}

TEST_F(LoaderInputTest, AManifestNestedTooDeepIsRefused) {
    LogCapture log;
    const AssetManifest manifest =
        AssetManifest::Parse(ReadFixture("loaders/manifest/stack-overflow-settings-copy-depth15000.json.gz"), "deep.json");
    // A refused manifest is an empty one, not an exception, so the reason can only be read from
    // the log. The expected text stops before the depth limit, which leaves that number free to
    // change.
    EXPECT_EQ(manifest.Count(), 0u);
    EXPECT_TRUE(log.Contains("deep.json: the asset manifest cannot be read: the text nests arrays and objects deeper than",
                             LogType::Error));
}

TEST_F(LoaderInputTest, DamagedAndHugePngsAreRefusedBeforeDecoding) {
    for (const std::string& name : FixtureNames("loaders/png")) {
        SCOPED_TRACE(name);
        const std::string bytes = ReadFixture(name);
        // A fixture that read as empty would also be refused, and would hide that the damaged
        // bytes were never tried.
        ASSERT_FALSE(bytes.empty());
        std::string error;
        EXPECT_EQ(Decode(bytes, error), nullptr);
        EXPECT_FALSE(error.empty());
    }

    // One row is a filter byte of 0 (no filter) and two pixels of four bytes, so 9 bytes, and the
    // 2x2 image has 18. Decoding it first shows that MakePng writes valid files, so the refusals
    // below come from the sizes and not from the container.
    const std::string row2 = std::string(1, '\0') + std::string(8, '\x7f');
    std::string error;
    auto texture = Decode(MakePng(2, 2, row2 + row2), error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->Width(), 2);

    struct Case {
        std::uint32_t width, height;
        std::size_t rawBytes;
        const char* reason;
    };
    // 8193 is one more than 8192, and 4097 x 4096 is 4096 pixels more than 4096 x 4096. The second
    // and third cases carry a single raw byte, yet the expected reason is the size and not the
    // missing data. The last image needs 16 x (1 + 64) = 1040 bytes but its stream holds 4194304.
    const Case refused[] = {
        {8193, 1, 8193 * 4 + 1, "above the limit"},
        {4097, 4096, 1, "above the limit"},
        {0, 4, 1, "no pixels"},
        {16, 16, 4u << 20, "expands beyond"},  // a small stream of zeros that inflates to 4 MB
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        EXPECT_EQ(Decode(MakePng(c.width, c.height, std::string(c.rawBytes, '\0')), error), nullptr);
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    const std::string whole = MakePng(2, 2, row2 + row2);
    // The closing IEND chunk is 12 bytes: length, type and CRC of four each. Cutting 6 leaves its
    // length and half its type, so the image data is complete and only the end of the file is
    // missing.
    EXPECT_EQ(Decode(whole.substr(0, whole.size() - 6), error), nullptr);
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;

    // An empty IDAT chunk before the image data is passed over.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4));
    // The explicit length keeps the leading zero bytes, which are the chunk's data length of 0.
    // The CRC of the type letters alone follows, for 12 bytes in all.
    std::string empty("\0\0\0\0IDAT", 8);
    for (int shift = 24; shift >= 0; shift -= 8) empty.push_back(static_cast<char>((crc >> shift) & 0xff));
    // The signature takes 8 bytes and the IHDR chunk 4 + 4 + 13 + 4 = 25, so offset 33 is the
    // boundary between the header and the first image data.
    const std::string withEmpty = whole.substr(0, 33) + empty + whole.substr(33);
    texture = Decode(withEmpty, error);
    ASSERT_NE(texture, nullptr) << error;
    EXPECT_EQ(texture->Height(), 2);
}

TEST_F(LoaderInputTest, DamagedOggStreamsGiveNoClipAndKeepNothing) {
    // A failed open used to leave a sparse codebook's lengths allocated inside the decoder.
    const std::string bytes = ReadFixture("loaders/ogg/leak-stb-vorbis-sparse-codebook-lengths.ogg");
    ASSERT_FALSE(bytes.empty());
    LogCapture log;
    EXPECT_EQ(DecodeOggVorbis(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "Fuzzed"), nullptr);
    EXPECT_TRUE(log.Contains("Audio clip Fuzzed couldn't be read", LogType::Error));
}

TEST_F(LoaderInputTest, OggCommentHeadersAreCheckedBeforeDecoding) {
    // Five bytes were put into the fuzzed stream's vendor text, so its comment count is read from
    // the text ("onme": 1.7 thousand million comments). Without them the headers hold.
    const std::string found = ReadFixture("loaders/ogg/ogg-stb-vorbis-comment-count-alloc.ogg");
    const std::size_t inserted = found.find("Image");
    ASSERT_NE(inserted, std::string::npos);
    std::string mended = found;
    mended.erase(inserted, 5);
    // Byte offsets in the mended stream: the comment count is at 162 and the first comment's
    // length follows it at 166. They hold only for this fixture.
    constexpr std::size_t COUNT = 0xa2, FIRST_LENGTH = 0xa6;
    // The vendor text ends right before the count, so finding its last 12 characters there proves
    // that the offsets fit. With a changed fixture the patches below would hit unrelated bytes.
    ASSERT_EQ(mended.substr(COUNT - 12, 12), "Environment)");

    // Vorbis comment fields are little-endian, unlike the PNG numbers above: 10 is written as 0a
    // 00 00 00. Each call patches a fresh copy, so the cases do not build on one another.
    const auto with32 = [&](std::size_t at, std::uint32_t value) {
        std::string bytes = mended;
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        bool decodes;
    };
    // 1u << 27 is 134217728 comments, which at eight bytes for a pointer to each is 1 GiB. A count
    // of 10 costs little memory, but still runs past the packet. The cut at 0x90 (144) falls
    // before the count at 162, so that field is never reached.
    const Case cases[] = {
        {"as found", found, false},
        {"vendor length mended", mended, true},
        {"a count that asks for a gigabyte", with32(COUNT, 1u << 27), false},
        {"a count past the packet", with32(COUNT, 10), false},
        {"a comment longer than the packet", with32(FIRST_LENGTH, 31), false},
        {"cut inside the comment header", mended.substr(0, 0x90), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so that a message logged by an earlier one cannot satisfy
        // the check.
        LogCapture log;
        const auto clip = DecodeOggVorbis(std::span(reinterpret_cast<const std::uint8_t*>(c.bytes.data()), c.bytes.size()), "Fuzzed");
        EXPECT_EQ(clip != nullptr, c.decodes);
        if (c.decodes) {
            ASSERT_NE(clip, nullptr);
            EXPECT_GT(clip->Samples(), 0);
        } else {
            // The match goes on to "the Vorbis" so that it pins the start of the reason, beyond
            // the general failure message.
            EXPECT_TRUE(log.Contains("Audio clip Fuzzed couldn't be read: the Vorbis", LogType::Error));
        }
    }
}

}  // namespace
