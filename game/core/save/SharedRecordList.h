#pragma once
// JSON for lists of shared records (std::vector<std::shared_ptr<T>>): the save records keep their
// sub-records behind shared pointers so that a sub-record a caller holds stays valid while its
// list grows, shrinks or is replaced by a load. In the file such a list is a plain array of
// records; every element read is a record of its own (a null element becomes a default record),
// and a null pointer in memory is written as a default record.

#include "engine/io/JsonCodec.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

template <class T>
struct engine::JsonCodecHook<std::vector<std::shared_ptr<T>>> {
    static void Write(JsonWriter& out, const std::vector<std::shared_ptr<T>>& list) {
        out.BeginArray();
        for (const auto& item : list) {
            if (item)
                JsonCodec<T>::Write(out, *item);
            else
                JsonCodec<T>::Write(out, T{});
        }
        out.EndArray();
    }
    static bool Read(const Json& in, std::vector<std::shared_ptr<T>>& list, JsonContext* context) {
        if (!in.is_array()) return false;
        std::vector<std::shared_ptr<T>> result;
        result.reserve(in.size());
        for (const Json& element : in) {
            auto item = std::make_shared<T>();
            if (!element.is_null()) JsonCodec<T>::Read(element, *item, context);
            result.push_back(std::move(item));
        }
        list = std::move(result);
        return true;
    }
};
