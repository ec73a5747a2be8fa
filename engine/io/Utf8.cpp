/*
 * Measures UTF-8 sequences byte by byte, to check a text or replace its broken parts. Classify
 * derives the length and the allowed second byte from the lead byte, and ValidPrefix counts how
 * far the text follows that. The two public length functions build on them and read *p at once, so
 * p must lie before end.
 */
#include "engine/io/Utf8.h"

namespace engine::Utf8 {
namespace {

// Number of bytes of the sequence led by `lead`, and the range allowed for its second byte.
struct Lead {
    std::size_t length;
    unsigned char low;
    unsigned char high;
};

// Narrowed second-byte ranges reject bad code points early: E0 9F BF would be U+07FF, which fits
// two bytes. Length 0 marks bytes that can't lead: continuations, C0 and C1 (overlong), and F5
// upwards. E0 and ED must be tested before the wider E1 to EF range, which contains ED.
Lead Classify(unsigned char lead) {
    if (lead < 0x80) return {1, 0, 0};
    if (lead >= 0xC2 && lead <= 0xDF) return {2, 0x80, 0xBF};
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};  // no surrogates
    if (lead >= 0xE1 && lead <= 0xEF) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead >= 0xF1 && lead <= 0xF3) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};  // nothing above U+10FFFF
    return {0, 0, 0};
}

// How many bytes from p form a valid (possibly incomplete) prefix of a sequence.
std::size_t ValidPrefix(const unsigned char* p, const unsigned char* end, const Lead& lead) {
    if (lead.length == 0) return 0;
    if (lead.length == 1) return 1;
    std::size_t n = 1;
    if (p + n >= end || p[n] < lead.low || p[n] > lead.high) return n;
    ++n;
    while (n < lead.length && p + n < end && p[n] >= 0x80 && p[n] <= 0xBF) ++n;
    return n;
}

}  // namespace

std::size_t ValidSequenceLength(const unsigned char* p, const unsigned char* end) {
    const Lead lead = Classify(*p);
    return lead.length != 0 && ValidPrefix(p, end, lead) == lead.length ? lead.length : 0;
}

// Meant for a position where ValidSequenceLength gave 0. The result is at least 1, so loops
// advance: E2 82 at the end of the text gives 2, a stray 80 gives 1.
std::size_t InvalidSequenceLength(const unsigned char* p, const unsigned char* end) {
    const std::size_t prefix = ValidPrefix(p, end, Classify(*p));
    return prefix == 0 ? 1 : prefix;
}

bool IsValid(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            ++p;
            continue;
        }
        const std::size_t length = ValidSequenceLength(p, end);
        if (length == 0) return false;
        p += length;
    }
    return true;
}

std::string Sanitize(std::string_view text) {
    std::string out;
    // The text can outgrow its source, as U+FFFD takes three bytes and may replace a single one;
    // the string then grows by itself.
    out.reserve(text.size() + 8);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const std::size_t length = *p < 0x80 ? 1 : ValidSequenceLength(p, end);
        if (length > 0) {
            out.append(reinterpret_cast<const char*>(p), length);
            p += length;
        } else {
            out.append(REPLACEMENT);
            p += InvalidSequenceLength(p, end);
        }
    }
    return out;
}

}  // namespace engine::Utf8
