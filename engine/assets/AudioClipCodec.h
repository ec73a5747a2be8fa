#pragma once
// An audio source's clip as a document field: null, or {"address": "..."} naming a sound of the
// catalogue (decoded once through AudioClipCache). A clip that was not decoded from an address is
// written as null with a warning. Reading needs a DocumentContext to load the address; an address
// that does not load, or that is not a sound, is reported and the clip stays as it was.

#include "engine/assets/AudioClipCache.h"
#include "engine/assets/DocumentContext.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Object.h"
#include "engine/io/JsonCodec.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

template <>
struct JsonCodec<std::shared_ptr<const AudioClip>> {
    static std::string_view Expected() { return "a sound ({\"address\": \"...\"} or null)"; }

    static void Write(JsonWriter& out, const std::shared_ptr<const AudioClip>& clip) {
        if (clip) {
            if (const std::string address = AudioClipCache::AddressOf(clip.get()); !address.empty()) {
                out.BeginObject();
                out.Key("address");
                out.String(address);
                out.EndObject();
                return;
            }
            if (auto* context = dynamic_cast<DocumentContext*>(out.Context()))
                context->Warning(fmt::format("the clip '{0}' was not loaded from an address; written as null", clip->Name()));
        }
        out.Null();
    }

    template <class J>
    static bool Read(const J& in, std::shared_ptr<const AudioClip>& clip, JsonContext* rawContext) {
        if (in.is_null()) {
            clip = nullptr;
            return true;
        }
        auto* context = dynamic_cast<DocumentContext*>(rawContext);
        if (!in.is_object() || !context) return false;
        const auto address = in.find("address");
        if (address == in.end() || !address->is_string()) return false;
        const auto text = address->template get<std::string_view>();
        Object* target = context->ResolveAddress(text);
        if (!target) {
            context->Error(fmt::format("the address '{0}' does not load; the clip is left as it was", text));
            return true;
        }
        const auto* data = dynamic_cast<const AudioClipData*>(target);
        if (!data) {
            context->Error(fmt::format("'{0}' is not a sound; the clip is left as it was", text));
            return true;
        }
        if (auto decoded = AudioClipCache::ClipOf(*data, text))
            clip = std::move(decoded);
        else
            context->Error(fmt::format("the sound '{0}' does not decode; the clip is left as it was", text));
        return true;
    }
};

}  // namespace engine
