#pragma once
// Orders values by a key taken from each of them (computed anew for every comparison), with the
// key's default ordering or a given one, optionally reversed.

#include "foundation/DefaultComparer.h"
#include "foundation/IComparer.h"

#include <concepts>
#include <functional>
#include <utility>

namespace CollectionExt {

template <class TSource, class TKey>
class SortByComparer final : public IComparer<TSource> {
public:
    using KeySelector = std::function<TKey(const TSource&)>;
    using KeyComparer = std::function<int(const TKey&, const TKey&)>;

    explicit SortByComparer(KeySelector keySelector) : SortByComparer(std::move(keySelector), false) {}
    // Takes a bool only, so that a comparer (which may convert to bool) never lands here.
    SortByComparer(KeySelector keySelector, std::same_as<bool> auto reverse)
        : SortByComparer(std::move(keySelector), DefaultComparer<TKey>{}, reverse) {}
    SortByComparer(KeySelector keySelector, KeyComparer comparer)
        : SortByComparer(std::move(keySelector), std::move(comparer), false) {}
    SortByComparer(KeySelector keySelector, KeyComparer comparer, bool reverse)
        : keySelector(std::move(keySelector)), keyComparer(std::move(comparer)), reverse(reverse) {}

    int Compare(const TSource& x, const TSource& y) const override {
        return reverse ? keyComparer(keySelector(y), keySelector(x)) : keyComparer(keySelector(x), keySelector(y));
    }

private:
    KeySelector keySelector;
    KeyComparer keyComparer;
    bool reverse;
};

}  // namespace CollectionExt
