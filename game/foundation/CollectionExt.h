#pragma once
// Generic helpers over containers: emptiness tests, random picks, positional access, adding,
// iteration, ordering, shuffling, filtering, lazy joins and vector sums.
//
// Sources come in three kinds, which decide the error texts and how elements are reached:
// - a list: std::vector;
// - an array: std::span, std::array or a built-in array;
// - any other sequence: a forward range or a LazySequence. Sequences are counted and then walked
//   to the index they need (a random-access one is indexed directly, with the same result).
// A member that takes a sequence takes lists and arrays too. Members whose null argument has a
// defined answer also take a pointer to the container, which may be null.
//
// Random picks draw from the engine's global generator; each member states its number of draws.
// Errors are std::out_of_range (empty picks, indexes), std::invalid_argument (null arguments,
// naming them) and std::logic_error (a list whose length changes while ForEach walks it). Errors
// raised by callers' selectors, predicates and actions pass out unchanged. A source must not
// change while a lazy sequence over it is being enumerated.

#include "engine/core/Random.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "foundation/DefaultComparer.h"
#include "foundation/DefaultEqualityComparer.h"
#include "foundation/LazySequence.h"
#include "foundation/NullTest.h"
#include "foundation/SortByComparer.h"

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ranges>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <utility>
#include <vector>

namespace CollectionExt {

namespace detail {

template <class C>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class C>
struct IsFixedArray : std::false_type {};
template <class T, std::size_t E>
struct IsFixedArray<std::span<T, E>> : std::true_type {};
template <class T, std::size_t N>
struct IsFixedArray<std::array<T, N>> : std::true_type {};
template <class T, std::size_t N>
struct IsFixedArray<T[N]> : std::true_type {};

template <class C>
struct IsLazy : std::false_type {};
template <class T>
struct IsLazy<LazySequence<T>> : std::true_type {};

}  // namespace detail

// A std::vector.
template <class C>
concept ListLike = detail::IsVector<std::remove_cvref_t<C>>::value;
// A span, std::array or built-in array.
template <class C>
concept ArrayLike = detail::IsFixedArray<std::remove_cvref_t<C>>::value;
// A list or an array.
template <class C>
concept Indexable = ListLike<C> || ArrayLike<C>;
// Anything that can be enumerated more than once.
template <class C>
concept Enumerable = std::ranges::forward_range<C> || detail::IsLazy<std::remove_cvref_t<C>>::value;

template <class C>
using ElementOf = std::ranges::range_value_t<C>;

namespace detail {

template <class C>
constexpr const char* EmptyPickMessage() {
    if constexpr (ListLike<C>) return "list is empty!";
    else if constexpr (ArrayLike<C>) return "array is empty!";
    else return "collection is empty!";
}

template <class C>
constexpr const char* NullName() {
    return ListLike<C> ? "list" : "array";
}

// The index error of a list or an array.
template <class C>
[[noreturn]] void ThrowIndexError() {
    if constexpr (ListLike<C>) throw std::out_of_range("index");
    else throw std::out_of_range("Index was outside the bounds of the array.");
}

template <class C>
int CountOf(C& source) {
    if constexpr (std::ranges::sized_range<C>) {
        return static_cast<int>(std::ranges::size(source));
    } else {
        int count = 0;
        for (auto it = std::ranges::begin(source); it != std::ranges::end(source); ++it) ++count;
        return count;
    }
}

// Calls f with the element at `index`, reached directly or by walking from the start.
template <class C, class F>
decltype(auto) WithElementAt(C& source, int index, F&& f) {
    if constexpr (std::ranges::random_access_range<C>) {
        return f(std::ranges::begin(source)[index]);
    } else {
        auto it = std::ranges::begin(source);
        for (int i = 0; i < index; ++i) ++it;
        return f(*it);
    }
}

template <class C>
ElementOf<C> CopyAt(C& source, int index) {
    return WithElementAt(source, index, [](const auto& element) -> ElementOf<C> { return element; });
}

// The weighted pick over n weights read through weight(i) (twice per index, once per pass).
template <class Weight>
int WeightedIndex(int count, Weight&& weight) {
    if (count <= 0) return -1;
    float total = 0;
    for (int i = 0; i < count; ++i) {
        const float w = weight(i);
        if (w == std::numeric_limits<float>::infinity()) return i;
        if (w >= 0) total += w;
    }
    const float r = engine::Random::Value();
    float sum = 0;
    for (int i = 0; i < count; ++i) {
        const float w = weight(i);
        if (!(w > 0)) continue;
        sum += w / total;
        if (r <= sum) return i;
    }
    return -1;
}

// Heap sort: in place, and it never leaves the range whatever the comparer answers.
template <class It, class Less>
void SiftDown(It first, std::ptrdiff_t root, std::ptrdiff_t count, Less& less) {
    while (true) {
        std::ptrdiff_t child = 2 * root + 1;
        if (child >= count) return;
        if (child + 1 < count && less(first[child], first[child + 1])) ++child;
        if (!less(first[root], first[child])) return;
        std::ranges::iter_swap(first + root, first + child);
        root = child;
    }
}

template <class It, class Less>
void SortInPlace(It first, It last, Less less) {
    const std::ptrdiff_t count = last - first;
    for (std::ptrdiff_t start = count / 2 - 1; start >= 0; --start) SiftDown(first, start, count, less);
    for (std::ptrdiff_t end = count - 1; end > 0; --end) {
        std::ranges::iter_swap(first, first + end);
        SiftDown(first, 0, end, less);
    }
}

template <class C, class KeySelector, class Comparer>
void SortByKey(C& source, KeySelector&& keySelector, Comparer&& comparer, bool reverse) {
    using TSource = ElementOf<C>;
    using TKey = std::remove_cvref_t<std::invoke_result_t<KeySelector&, const TSource&>>;
    const SortByComparer<TSource, TKey> byKey(
        std::forward<KeySelector>(keySelector),
        [&comparer](const TKey& x, const TKey& y) { return static_cast<int>(comparer(x, y)); }, reverse);
    SortInPlace(std::ranges::begin(source), std::ranges::end(source),
                [&byKey](const TSource& x, const TSource& y) { return byKey.Compare(x, y) < 0; });
}

template <class C, class Selector>
using SelectedOf = std::remove_cvref_t<std::invoke_result_t<Selector&, std::ranges::range_reference_t<C>>>;

// The sources of the lazy sequences: lvalues are referred to, temporaries are kept, and copies of
// a sequence share them.
template <class C>
auto Keep(C&& source) {
    using View = std::views::all_t<C>;
    return std::make_shared<View>(std::views::all(std::forward<C>(source)));
}

template <class T, class View>
typename LazySequence<T>::Enumeration WalkAll(std::shared_ptr<View> source) {
    for (auto&& element : *source) co_yield element;
}

template <class T, class C>
LazySequence<T> AsSequence(C&& source) {
    return LazySequence<T>([kept = Keep(std::forward<C>(source))] { return WalkAll<T>(kept); });
}

template <class T, class View>
typename LazySequence<T>::Enumeration RotateAll(std::shared_ptr<View> source, int offset) {
    int skipped = 0;
    for (auto&& element : *source) {
        if (skipped < offset) {
            ++skipped;
            continue;
        }
        co_yield element;
    }
    if (offset <= 0) co_return;
    int taken = 0;
    for (auto&& element : *source) {
        co_yield element;
        if (++taken == offset) break;
    }
}

template <class T, class View, class Selector>
typename LazySequence<T>::Enumeration DistinctAll(std::shared_ptr<View> source, std::shared_ptr<Selector> keySelector) {
    using Key = std::remove_cvref_t<std::invoke_result_t<Selector&, const T&>>;
    std::unordered_set<Key, DefaultEqualityComparer<Key>, DefaultEqualityComparer<Key>> seen;
    for (auto&& element : *source) {
        if (seen.insert((*keySelector)(element)).second) co_yield element;
    }
}

template <class T>
struct ConcatPart {
    bool null = false;
    LazySequence<T> sequence;
};

template <class T>
typename LazySequence<T>::Enumeration ConcatAll(std::shared_ptr<const std::vector<ConcatPart<T>>> parts) {
    static constexpr const char* kNames[] = {"first", "second", "third", "fourth", "fifth", "sixth"};
    for (std::size_t i = 0; i < parts->size(); ++i) {
        if ((*parts)[i].null) throw std::invalid_argument(kNames[i]);
    }
    for (const ConcatPart<T>& part : *parts) {
        for (const T& element : part.sequence) co_yield element;
    }
}

template <class T, class Source>
ConcatPart<T> MakeConcatPart(Source&& source) {
    using S = std::remove_cvref_t<Source>;
    if constexpr (std::is_null_pointer_v<S>) {
        return {true, {}};
    } else if constexpr (std::is_pointer_v<S>) {
        if (source == nullptr) return {true, {}};
        return {false, AsSequence<T>(*source)};
    } else {
        return {false, AsSequence<T>(std::forward<Source>(source))};
    }
}

template <class Source>
struct SourceValue {
    using type = ElementOf<Source>;
};
template <class Source>
struct SourceValue<Source*> {
    using type = ElementOf<Source>;
};

template <class T, class First>
using ConcatElement =
    std::conditional_t<std::is_void_v<T>, typename SourceValue<std::remove_cvref_t<First>>::type, T>;

template <class V>
concept VectorValue = std::same_as<V, engine::Vector3> || std::same_as<V, engine::Vector2>;

}  // namespace detail

// --- Emptiness -------------------------------------------------------------------------------

template <Indexable C>
bool IsNullOrEmpty(const C& source) {
    return std::ranges::empty(source);
}
template <Indexable C>
bool IsNullOrEmpty(const C* source) {
    return source == nullptr || std::ranges::empty(*source);
}

// --- Uniform random picks (one integer draw in [0, n) each; none when empty) ---------------------

// Throws std::out_of_range "list is empty!", "array is empty!" or "collection is empty!".
template <Enumerable C>
ElementOf<C> GetRandomElement(C&& source) {
    const int count = detail::CountOf(source);
    if (count == 0) throw std::out_of_range(detail::EmptyPickMessage<C>());
    return detail::CopyAt(source, engine::Random::Range(0, count));
}

template <Enumerable C>
ElementOf<C> GetRandomOrValue(C&& source, std::type_identity_t<ElementOf<C>> defaultValue) {
    const int count = detail::CountOf(source);
    if (count == 0) return defaultValue;
    return detail::CopyAt(source, engine::Random::Range(0, count));
}

template <Enumerable C>
ElementOf<C> GetRandomOrDefault(C&& source) {
    return GetRandomOrValue(source, ElementOf<C>{});
}

template <Enumerable C>
int GetRandomIndexOrValue(C&& source, int defaultValue) {
    const int count = detail::CountOf(source);
    return count == 0 ? defaultValue : engine::Random::Range(0, count);
}

// Removes and returns the element at a uniform index; throws std::out_of_range "list is empty".
template <class T, class A>
T PopRandom(std::vector<T, A>& list) {
    if (list.empty()) throw std::out_of_range("list is empty");
    const int index = engine::Random::Range(0, static_cast<int>(list.size()));
    T element = std::move(list[index]);
    list.erase(list.begin() + index);
    return element;
}

// A uniform pick among the elements other than the one at `indexToIgnore`: one draw r in
// [0, n - 2], giving element r below the ignored index and r + 1 from it on. An index outside the
// source gives the plain pick of GetRandomOrDefault. When the only element is the ignored one,
// the result is the default, with no draw.
template <Indexable C>
ElementOf<C> GetRandomOrDefaultIgnoringIndex(C&& source, int indexToIgnore) {
    const int count = detail::CountOf(source);
    if (count == 0) return {};
    if (indexToIgnore < 0 || indexToIgnore >= count) return GetRandomOrDefault(source);
    if (count == 1) return {};
    const int r = engine::Random::Range(0, count - 1);
    return std::ranges::begin(source)[r < indexToIgnore ? r : r + 1];
}

// --- Weighted random picks ---------------------------------------------------------------------
// A positive infinite weight is chosen at once (the first one, no draw). Otherwise one float draw
// r in [0, 1] chooses the first index whose running share of the total passes r; weights that are
// zero, negative or NaN are never chosen. -1 when the source is empty (no draw) or nothing is
// chosen (for example every weight zero).

inline int GetRandomWeightedIndex(std::span<const float> weights) {
    return detail::WeightedIndex(static_cast<int>(weights.size()), [weights](int i) { return weights[i]; });
}

// The selector is called twice per element (once per pass); a sequence is walked to each index.
template <Enumerable C, class Selector>
    requires std::invocable<Selector&, std::ranges::range_reference_t<C>>
int GetRandomWeightedIndex(C&& source, Selector&& weightSelector) {
    return detail::WeightedIndex(detail::CountOf(source), [&](int i) {
        return detail::WithElementAt(source, i, [&](const auto& element) {
            return static_cast<float>(weightSelector(element));
        });
    });
}

template <Enumerable C, class Selector>
ElementOf<C> GetRandomWeightedOrDefault(C&& source, Selector&& weightSelector) {
    const int index = GetRandomWeightedIndex(source, weightSelector);
    return index < 0 ? ElementOf<C>{} : detail::CopyAt(source, index);
}

// --- Positional access and removal -------------------------------------------------------------

// An empty source throws std::out_of_range.
template <Indexable C>
ElementOf<C> First(C&& source) {
    if (std::ranges::empty(source)) detail::ThrowIndexError<C>();
    return *std::ranges::begin(source);
}
template <Indexable C>
ElementOf<C> Last(C&& source) {
    if (std::ranges::empty(source)) detail::ThrowIndexError<C>();
    return std::ranges::begin(source)[std::ranges::ssize(source) - 1];
}

template <Indexable C>
ElementOf<C> ElementAtOrValue(C&& source, int index, std::type_identity_t<ElementOf<C>> defaultValue) {
    if (index < 0 || index >= std::ranges::ssize(source)) return defaultValue;
    return std::ranges::begin(source)[index];
}
// A null source throws std::invalid_argument naming "list" or "array".
template <Indexable C>
ElementOf<C> ElementAtOrValue(C* source, int index, std::type_identity_t<ElementOf<C>> defaultValue) {
    if (source == nullptr) throw std::invalid_argument(detail::NullName<C>());
    return ElementAtOrValue(*source, index, std::move(defaultValue));
}
template <Indexable C>
ElementOf<C> ElementAtOrDefault(C&& source, int index) {
    return ElementAtOrValue(source, index, ElementOf<C>{});
}
template <Indexable C>
ElementOf<C> ElementAtOrDefault(C* source, int index) {
    return ElementAtOrValue(source, index, ElementOf<C>{});
}

// Empty gives the default (whatever the index); an index below 0 throws std::out_of_range("index");
// else the element at index modulo the count.
template <Indexable C>
ElementOf<C> ElementAtOrDefaultCircular(C&& source, int index) {
    const int count = detail::CountOf(source);
    if (count == 0) return {};
    if (index < 0) throw std::out_of_range("index");
    return std::ranges::begin(source)[index % count];
}

template <class T, class A>
bool RemoveFirst(std::vector<T, A>& list) {
    if (list.empty()) return false;
    list.erase(list.begin());
    return true;
}
template <class T, class A, class Predicate>
bool RemoveFirst(std::vector<T, A>& list, Predicate&& predicate) {
    const auto it = std::find_if(list.begin(), list.end(), predicate);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}
template <class T, class A>
bool RemoveLast(std::vector<T, A>& list) {
    if (list.empty()) return false;
    list.pop_back();
    return true;
}
template <class T, class A, class Predicate>
bool RemoveLast(std::vector<T, A>& list, Predicate&& predicate) {
    const auto it = std::find_if(list.rbegin(), list.rend(), predicate);
    if (it == list.rend()) return false;
    list.erase(std::next(it).base());
    return true;
}

// First (or Last), then its removal; an empty list throws std::out_of_range.
template <class T, class A>
T PopFirst(std::vector<T, A>& list) {
    T element = First(list);
    RemoveFirst(list);
    return element;
}
template <class T, class A>
T PopLast(std::vector<T, A>& list) {
    T element = Last(list);
    RemoveLast(list);
    return element;
}

// Indexes outside [0, count) throw std::out_of_range naming "indexA", then "indexB".
template <Indexable C>
void Swap(C&& source, int indexA, int indexB) {
    const auto count = std::ranges::ssize(source);
    if (indexA < 0 || indexA >= count) throw std::out_of_range("indexA");
    if (indexB < 0 || indexB >= count) throw std::out_of_range("indexB");
    if (indexA == indexB) return;
    auto first = std::ranges::begin(source);
    std::ranges::iter_swap(first + indexA, first + indexB);
}

// --- Adding ------------------------------------------------------------------------------------

template <class T, class A, class Condition>
bool AddIf(std::vector<T, A>& list, std::type_identity_t<T> item, Condition&& condition) {
    if (!condition(std::as_const(item))) return false;
    list.push_back(std::move(item));
    return true;
}

// Unless the list holds an equal element (default equality: NaN equals NaN).
template <class T, class A>
bool AddIfNotContains(std::vector<T, A>& list, std::type_identity_t<T> item) {
    const DefaultEqualityComparer<T> equal;
    if (std::any_of(list.begin(), list.end(), [&](const T& element) { return equal(element, item); })) return false;
    list.push_back(std::move(item));
    return true;
}

// Unless some element already in the list satisfies the predicate (never called with `item`).
template <class T, class A, class Predicate>
bool AddIfNotContains(std::vector<T, A>& list, std::type_identity_t<T> item, Predicate&& predicate) {
    if (std::any_of(list.begin(), list.end(), predicate)) return false;
    list.push_back(std::move(item));
    return true;
}

template <class T, class A>
T AddReturn(std::vector<T, A>& list, std::type_identity_t<T> item) {
    list.push_back(item);
    return item;
}

// --- Iteration ---------------------------------------------------------------------------------

// In order. An action taking (element, index) gets the index too (lists and arrays); a list's
// count is read once before the walk. A list that changes length under an action throws
// std::logic_error (plain walk) or std::out_of_range("index") (indexed walk reaching past its end).
template <Enumerable C, class Action>
void ForEach(C&& source, Action&& action) {
    using Reference = std::ranges::range_reference_t<C>;
    if constexpr (Indexable<C> && std::invocable<Action&, Reference, int>) {
        const auto count = std::ranges::ssize(source);
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            if constexpr (ListLike<C>) {
                if (i >= std::ranges::ssize(source)) throw std::out_of_range("index");
            }
            action(std::ranges::begin(source)[i], static_cast<int>(i));
        }
    } else if constexpr (ListLike<C>) {
        const auto count = std::ranges::ssize(source);
        for (std::ptrdiff_t i = 0; i < count; ++i) {
            action(std::ranges::begin(source)[i]);
            if (std::ranges::ssize(source) != count) {
                throw std::logic_error("Collection was modified; enumeration operation may not execute.");
            }
        }
    } else {
        for (auto&& element : source) action(element);
    }
}

// From the last index down to 0, with the element or the element and its index.
template <Indexable C, class Action>
void ForEachReversed(C&& source, Action&& action) {
    using Reference = std::ranges::range_reference_t<C>;
    for (auto i = std::ranges::ssize(source) - 1; i >= 0; --i) {
        if constexpr (ListLike<C>) {
            if (i >= std::ranges::ssize(source)) throw std::out_of_range("index");
        }
        if constexpr (std::invocable<Action&, Reference, int>) {
            action(std::ranges::begin(source)[i], static_cast<int>(i));
        } else {
            action(std::ranges::begin(source)[i]);
        }
    }
}

// --- Ordering ----------------------------------------------------------------------------------
// SortBy and SortByDescending sort in place by a key (the key type's DefaultComparer, or a given
// comparer returning negative, zero or positive); the order of equal keys is not kept.

template <Indexable C, class KeySelector>
void SortBy(C&& source, KeySelector&& keySelector) {
    using TKey = std::remove_cvref_t<std::invoke_result_t<KeySelector&, const ElementOf<C>&>>;
    detail::SortByKey(source, std::forward<KeySelector>(keySelector), DefaultComparer<TKey>{}, false);
}
template <Indexable C, class KeySelector, class Comparer>
void SortBy(C&& source, KeySelector&& keySelector, Comparer&& comparer) {
    detail::SortByKey(source, std::forward<KeySelector>(keySelector), comparer, false);
}
template <Indexable C, class KeySelector>
void SortByDescending(C&& source, KeySelector&& keySelector) {
    using TKey = std::remove_cvref_t<std::invoke_result_t<KeySelector&, const ElementOf<C>&>>;
    detail::SortByKey(source, std::forward<KeySelector>(keySelector), DefaultComparer<TKey>{}, true);
}
template <Indexable C, class KeySelector, class Comparer>
void SortByDescending(C&& source, KeySelector&& keySelector, Comparer&& comparer) {
    detail::SortByKey(source, std::forward<KeySelector>(keySelector), comparer, true);
}

// The element with the smallest (largest) key, the first of equal keys; the default when empty.
template <Indexable C, class KeySelector>
ElementOf<C> MinByOrDefault(C&& source, KeySelector&& keySelector) {
    if (std::ranges::empty(source)) return {};
    using TKey = detail::SelectedOf<C, KeySelector>;
    const DefaultComparer<TKey> comparer;
    auto best = std::ranges::begin(source);
    TKey bestKey = keySelector(*best);
    for (auto it = std::next(best); it != std::ranges::end(source); ++it) {
        TKey key = keySelector(*it);
        if (comparer.Compare(key, bestKey) < 0) {
            best = it;
            bestKey = std::move(key);
        }
    }
    return *best;
}
template <Indexable C, class KeySelector>
ElementOf<C> MaxByOrDefault(C&& source, KeySelector&& keySelector) {
    if (std::ranges::empty(source)) return {};
    using TKey = detail::SelectedOf<C, KeySelector>;
    const DefaultComparer<TKey> comparer;
    auto best = std::ranges::begin(source);
    TKey bestKey = keySelector(*best);
    for (auto it = std::next(best); it != std::ranges::end(source); ++it) {
        TKey key = keySelector(*it);
        if (comparer.Compare(key, bestKey) > 0) {
            best = it;
            bestKey = std::move(key);
        }
    }
    return *best;
}

// The smallest (largest) selected value by DefaultComparer (NaN is the smallest); `value` or the
// default when the sequence is empty.
template <Enumerable C, class Selector>
detail::SelectedOf<C, Selector> MinOrValue(C&& source, Selector&& selector,
                                           std::type_identity_t<detail::SelectedOf<C, Selector>> value) {
    using TResult = detail::SelectedOf<C, Selector>;
    const DefaultComparer<TResult> comparer;
    bool any = false;
    for (auto&& element : source) {
        TResult selected = selector(element);
        if (!any || comparer.Compare(selected, value) < 0) value = std::move(selected);
        any = true;
    }
    return value;
}
template <Enumerable C, class Selector>
detail::SelectedOf<C, Selector> MinOrDefault(C&& source, Selector&& selector) {
    return MinOrValue(source, selector, detail::SelectedOf<C, Selector>{});
}
template <Enumerable C, class Selector>
detail::SelectedOf<C, Selector> MaxOrDefault(C&& source, Selector&& selector) {
    using TResult = detail::SelectedOf<C, Selector>;
    const DefaultComparer<TResult> comparer;
    TResult best{};
    bool any = false;
    for (auto&& element : source) {
        TResult selected = selector(element);
        if (!any || comparer.Compare(selected, best) > 0) best = std::move(selected);
        any = true;
    }
    return best;
}

// In place: for i from 0 to n - 2, one integer draw j in [i, n), then elements i and j change
// places. Exactly n - 1 draws (none for n <= 1).
template <class C>
    requires std::ranges::random_access_range<C> && std::ranges::sized_range<C>
void Shuffle(C&& ts) {
    const int count = static_cast<int>(std::ranges::size(ts));
    const auto first = std::ranges::begin(ts);
    for (int i = 0; i < count - 1; ++i) {
        const int j = engine::Random::Range(i, count);
        std::ranges::iter_swap(first + i, first + j);
    }
}

// Lazy: the elements from position `offset` to the end, then the first `offset` elements. An
// offset of 0 or below, or at or past the length, gives the elements in their own order.
template <Enumerable C>
LazySequence<ElementOf<C>> Rotate(C&& collection, int offset) {
    using T = ElementOf<C>;
    return LazySequence<T>([kept = detail::Keep(std::forward<C>(collection)), offset] {
        return detail::RotateAll<T>(kept, offset);
    });
}

// --- Filtering, joining and conversion ---------------------------------------------------------

// The first element satisfying the predicate, else `defaultValue`. A null predicate (empty
// function, null pointer) throws std::invalid_argument("predicate").
template <Enumerable C, class Predicate>
ElementOf<C> FirstOrValue(C&& source, Predicate&& predicate, std::type_identity_t<ElementOf<C>> defaultValue) {
    if (NullTest::IsNull(predicate)) throw std::invalid_argument("predicate");
    for (auto&& element : source) {
        if (predicate(element)) return element;
    }
    return defaultValue;
}
// A null source throws std::invalid_argument("source") first.
template <Enumerable C, class Predicate>
ElementOf<C> FirstOrValue(C* source, Predicate&& predicate, std::type_identity_t<ElementOf<C>> defaultValue) {
    if (source == nullptr) throw std::invalid_argument("source");
    return FirstOrValue(*source, predicate, std::move(defaultValue));
}

// Removes every null or destroyed element; true when any was removed.
template <class T, class A>
bool RemoveNulls(std::vector<T, A>& list) {
    if (list.empty()) return false;
    return std::erase_if(list, [](const T& element) { return NullTest::IsNull(element); }) > 0;
}

// A new array of the elements, in order, that are neither null nor destroyed.
template <ArrayLike C>
std::vector<ElementOf<C>> WithoutNulls(C&& array) {
    std::vector<ElementOf<C>> kept;
    kept.reserve(std::ranges::size(array));
    for (auto&& element : array) {
        if (!NullTest::IsNull(element)) kept.push_back(element);
    }
    return kept;
}

// Lazy: the elements, in order, whose key has not come before in this enumeration (default key
// equality, a fresh key set per enumeration).
template <Enumerable C, class KeySelector>
LazySequence<ElementOf<C>> DistinctBy(C&& source, KeySelector&& keySelector) {
    using T = ElementOf<C>;
    auto selector = std::make_shared<std::decay_t<KeySelector>>(std::forward<KeySelector>(keySelector));
    return LazySequence<T>([kept = detail::Keep(std::forward<C>(source)), selector] {
        return detail::DistinctAll<T>(kept, selector);
    });
}

// Lazy: every element of each source in turn (three to six of them). A source may be a pointer to
// a range, or nullptr: when enumeration starts, the first null one throws std::invalid_argument
// naming it ("first" to "sixth"). The element type is that of the first source unless given.
template <class T = void, class First, class... Rest>
    requires(sizeof...(Rest) >= 2 && sizeof...(Rest) <= 5)
LazySequence<detail::ConcatElement<T, First>> Concat(First&& first, Rest&&... rest) {
    using U = detail::ConcatElement<T, First>;
    auto parts = std::make_shared<std::vector<detail::ConcatPart<U>>>();
    parts->push_back(detail::MakeConcatPart<U>(std::forward<First>(first)));
    (parts->push_back(detail::MakeConcatPart<U>(std::forward<Rest>(rest))), ...);
    std::shared_ptr<const std::vector<detail::ConcatPart<U>>> shared = std::move(parts);
    return LazySequence<U>([shared] { return detail::ConcatAll<U>(shared); });
}

// A hash set under the given equality: one object that hashes (one argument) and compares (two
// arguments), as DefaultEqualityComparer does.
template <Enumerable C, class Comparer>
std::unordered_set<ElementOf<C>, Comparer, Comparer> ToHashSet(C&& source, Comparer comparer) {
    std::unordered_set<ElementOf<C>, Comparer, Comparer> set(0, comparer, comparer);
    for (auto&& element : source) set.insert(element);
    return set;
}

// Exactly `count` slots filled in order (unfilled ones stay default). A negative count throws
// std::out_of_range("count"); a sequence longer than `count` throws std::out_of_range.
template <Enumerable C>
std::vector<ElementOf<C>> ToArray(C&& source, int count) {
    if (count < 0) throw std::out_of_range("count");
    std::vector<ElementOf<C>> array(static_cast<std::size_t>(count));
    std::size_t i = 0;
    for (auto&& element : source) {
        if (i >= array.size()) throw std::out_of_range("Index was outside the bounds of the array.");
        array[i++] = element;
    }
    return array;
}
// A null source throws std::invalid_argument("source") first.
template <Enumerable C>
std::vector<ElementOf<C>> ToArray(C* source, int count) {
    if (source == nullptr) throw std::invalid_argument("source");
    return ToArray(*source, count);
}

// Every element in order, in a list with room for `count`; the same two checks as ToArray.
template <Enumerable C>
std::vector<ElementOf<C>> ToList(C&& source, int count) {
    if (count < 0) throw std::out_of_range("count");
    std::vector<ElementOf<C>> list;
    list.reserve(static_cast<std::size_t>(count));
    for (auto&& element : source) list.push_back(element);
    return list;
}
template <Enumerable C>
std::vector<ElementOf<C>> ToList(C* source, int count) {
    if (source == nullptr) throw std::invalid_argument("source");
    return ToList(*source, count);
}

// --- Vector aggregates -------------------------------------------------------------------------

template <Enumerable C, class Selector>
    requires detail::VectorValue<detail::SelectedOf<C, Selector>>
detail::SelectedOf<C, Selector> Sum(C&& source, Selector&& selector) {
    detail::SelectedOf<C, Selector> sum{};
    for (auto&& element : source) sum += selector(element);
    return sum;
}
template <Enumerable C>
    requires detail::VectorValue<ElementOf<C>>
ElementOf<C> Sum(C&& source) {
    return Sum(source, [](const ElementOf<C>& v) { return v; });
}

// The sum divided by the number of elements: NaN components when empty.
template <Enumerable C, class Selector>
    requires detail::VectorValue<detail::SelectedOf<C, Selector>>
detail::SelectedOf<C, Selector> Average(C&& source, Selector&& selector) {
    detail::SelectedOf<C, Selector> sum{};
    int count = 0;
    for (auto&& element : source) {
        sum += selector(element);
        ++count;
    }
    return sum / static_cast<float>(count);
}
template <Enumerable C>
    requires detail::VectorValue<ElementOf<C>>
ElementOf<C> Average(C&& source) {
    return Average(source, [](const ElementOf<C>& v) { return v; });
}

}  // namespace CollectionExt
