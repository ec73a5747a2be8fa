#pragma once
// The field lists of the foundation's value types where they appear in authored data: a range is
// {"min": .., "max": ..}, an orientation {"offset", "rotation", "scale"}, an optional {"enabled": .., "value": ..}.

#include "engine/io/RecordField.h"
#include "foundation/Optional.h"
#include "foundation/Orientation.h"
#include "foundation/RangeF.h"
#include "foundation/RangeI.h"

template <>
struct engine::ExternalFields<RangeF> {
    static constexpr auto Fields() { return FieldList(Field("min", &RangeF::min), Field("max", &RangeF::max)); }
};

template <>
struct engine::ExternalFields<RangeI> {
    static constexpr auto Fields() { return FieldList(Field("min", &RangeI::min), Field("max", &RangeI::max)); }
};

template <>
struct engine::ExternalFields<Orientation> {
    static constexpr auto Fields() {
        return FieldList(Field("offset", &Orientation::offset), Field("rotation", &Orientation::rotation),
                         Field("scale", &Orientation::scale));
    }
};

template <class T>
struct engine::ExternalFields<Optional<T>> {
    static constexpr auto Fields() {
        return FieldList(Field("enabled", &Optional<T>::enabled), Field("value", &Optional<T>::value));
    }
};
