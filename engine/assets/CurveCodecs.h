#pragma once
// Curves and gradients as document fields.
//
//     AnimationCurve  {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 1}, ...]}
//     Gradient        {"mode": 0, "colorKeys": [{"color": {"r":..,"g":..,"b":..,"a":..}, "time": 0}],
//                      "alphaKeys": [{"alpha": 1, "time": 0}]}
//
// An infinite tangent (a stepped segment) is written as the text "Infinity" or "-Infinity", since
// JSON has no such number. Missing keys keep their defaults; keys are sorted by time on reading.

#include "engine/io/JsonCodec.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Gradient.h"

#include <limits>
#include <utility>
#include <vector>

namespace engine {

template <>
struct ExternalFields<GradientColorKey> {
    static constexpr auto Fields() {
        return FieldList(Field("color", &GradientColorKey::color), Field("time", &GradientColorKey::time));
    }
};

template <>
struct ExternalFields<GradientAlphaKey> {
    static constexpr auto Fields() {
        return FieldList(Field("alpha", &GradientAlphaKey::alpha), Field("time", &GradientAlphaKey::time));
    }
};

namespace json_detail {

inline void WriteTangent(JsonWriter& out, float tangent) {
    if (tangent == std::numeric_limits<float>::infinity())
        out.String("Infinity");
    else if (tangent == -std::numeric_limits<float>::infinity())
        out.String("-Infinity");
    else
        out.Float(tangent);
}

template <class J>
void ReadTangent(const J& in, float& tangent) {
    if (in.is_string()) {
        const auto text = in.template get<std::string_view>();
        if (text == "Infinity") tangent = std::numeric_limits<float>::infinity();
        if (text == "-Infinity") tangent = -std::numeric_limits<float>::infinity();
        return;
    }
    ReadFloating(in, tangent);
}

}  // namespace json_detail

template <>
struct JsonCodec<AnimationCurve> {
    static void Write(JsonWriter& out, const AnimationCurve& curve) {
        out.BeginObject();
        out.Key("keys");
        out.BeginArray();
        for (const Keyframe& key : curve.Keys()) {
            out.BeginObject();
            out.Key("time");
            out.Float(key.time);
            out.Key("value");
            out.Float(key.value);
            out.Key("inTangent");
            json_detail::WriteTangent(out, key.inTangent);
            out.Key("outTangent");
            json_detail::WriteTangent(out, key.outTangent);
            out.EndObject();
        }
        out.EndArray();
        out.EndObject();
    }

    template <class J>
    static bool Read(const J& in, AnimationCurve& curve, JsonContext*) {
        if (!in.is_object()) return false;
        const auto keys = in.find("keys");
        if (keys == in.end()) return true;
        if (!keys->is_array()) return false;
        std::vector<Keyframe> result;
        result.reserve(keys->size());
        for (const auto& element : *keys) {
            Keyframe key;
            if (element.is_object()) {
                if (auto it = element.find("time"); it != element.end()) json_detail::ReadFloating(*it, key.time);
                if (auto it = element.find("value"); it != element.end()) json_detail::ReadFloating(*it, key.value);
                if (auto it = element.find("inTangent"); it != element.end()) json_detail::ReadTangent(*it, key.inTangent);
                if (auto it = element.find("outTangent"); it != element.end()) json_detail::ReadTangent(*it, key.outTangent);
            }
            result.push_back(key);
        }
        curve.SetKeys(std::move(result));
        return true;
    }
};

template <>
struct JsonCodec<Gradient> {
    static void Write(JsonWriter& out, const Gradient& gradient) {
        out.BeginObject();
        out.Key("mode");
        JsonCodec<GradientMode>::Write(out, gradient.mode);
        out.Key("colorKeys");
        JsonCodec<std::vector<GradientColorKey>>::Write(out, gradient.ColorKeys());
        out.Key("alphaKeys");
        JsonCodec<std::vector<GradientAlphaKey>>::Write(out, gradient.AlphaKeys());
        out.EndObject();
    }

    template <class J>
    static bool Read(const J& in, Gradient& gradient, JsonContext* context) {
        if (!in.is_object()) return false;
        if (auto it = in.find("mode"); it != in.end()) JsonCodec<GradientMode>::Read(*it, gradient.mode, context);
        if (auto it = in.find("colorKeys"); it != in.end()) {
            std::vector<GradientColorKey> keys;
            if (JsonCodec<std::vector<GradientColorKey>>::Read(*it, keys, context)) gradient.SetColorKeys(std::move(keys));
        }
        if (auto it = in.find("alphaKeys"); it != in.end()) {
            std::vector<GradientAlphaKey> keys;
            if (JsonCodec<std::vector<GradientAlphaKey>>::Read(*it, keys, context)) gradient.SetAlphaKeys(std::move(keys));
        }
        return true;
    }
};

}  // namespace engine
