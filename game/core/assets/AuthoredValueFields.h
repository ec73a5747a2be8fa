#pragma once
// The field lists of the foundation's value types where they appear in authored data: a range is
// {"min": .., "max": ..}, an optional {"enabled": .., "value": ..}.

#include "engine/io/RecordField.h"
#include "foundation/Optional.h"
#include "foundation/RangeF.h"

template <>
struct engine::ExternalFields<RangeF> {
    static constexpr auto Fields() { return FieldList(Field("min", &RangeF::min), Field("max", &RangeF::max)); }
};

template <class T>
struct engine::ExternalFields<Optional<T>> {
    static constexpr auto Fields() {
        return FieldList(Field("enabled", &Optional<T>::enabled), Field("value", &Optional<T>::value));
    }
};
