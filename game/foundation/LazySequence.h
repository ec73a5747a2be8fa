#pragma once
// A lazy sequence of T: nothing runs until it is enumerated, and every enumeration (every begin())
// starts over from the sequence's recipe. An enumeration is a coroutine that co_yields its
// elements; abandoning it part-way destroys the coroutine, which closes whatever inner
// enumeration it had open. Copies share the recipe. Errors raised while producing an element
// pass out of begin() or operator++.

#include <coroutine>
#include <cstddef>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <utility>

template <class T>
class LazySequence : public std::ranges::view_base {
public:
    // The coroutine type of one enumeration: a function returning Enumeration that co_yields T.
    class Enumeration {
    public:
        struct promise_type {
            const T* current = nullptr;
            std::exception_ptr error;

            Enumeration get_return_object() {
                return Enumeration(std::coroutine_handle<promise_type>::from_promise(*this));
            }
            std::suspend_always initial_suspend() noexcept { return {}; }
            std::suspend_always final_suspend() noexcept { return {}; }
            // The yielded object lives until the coroutine resumes.
            std::suspend_always yield_value(const T& value) noexcept {
                current = std::addressof(value);
                return {};
            }
            void return_void() noexcept {}
            void unhandled_exception() noexcept { error = std::current_exception(); }
        };

        Enumeration() = default;
        Enumeration(Enumeration&& other) noexcept : handle(std::exchange(other.handle, {})) {}
        Enumeration& operator=(Enumeration&& other) noexcept {
            if (this != &other) {
                Reset();
                handle = std::exchange(other.handle, {});
            }
            return *this;
        }
        Enumeration(const Enumeration&) = delete;
        Enumeration& operator=(const Enumeration&) = delete;
        ~Enumeration() { Reset(); }

        // Runs to the next element; false once the coroutine has finished.
        bool MoveNext() {
            if (!handle || handle.done()) return false;
            handle.resume();
            if (handle.promise().error) {
                auto error = std::exchange(handle.promise().error, nullptr);
                Reset();
                std::rethrow_exception(error);
            }
            return !handle.done();
        }
        const T& Current() const { return *handle.promise().current; }
        bool Finished() const { return !handle || handle.done(); }

    private:
        explicit Enumeration(std::coroutine_handle<promise_type> h) : handle(h) {}
        void Reset() {
            if (handle) std::exchange(handle, {}).destroy();
        }
        std::coroutine_handle<promise_type> handle;
    };

    // Input iterator owning one running enumeration (move-only).
    class iterator {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;
        iterator(iterator&&) noexcept = default;
        iterator& operator=(iterator&&) noexcept = default;

        const T& operator*() const { return enumeration.Current(); }
        const T* operator->() const { return std::addressof(enumeration.Current()); }
        iterator& operator++() {
            enumeration.MoveNext();
            return *this;
        }
        void operator++(int) { ++*this; }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return it.enumeration.Finished(); }

    private:
        friend class LazySequence;
        explicit iterator(Enumeration e) : enumeration(std::move(e)) { enumeration.MoveNext(); }
        Enumeration enumeration;
    };

    using Recipe = std::function<Enumeration()>;

    LazySequence() = default;
    explicit LazySequence(Recipe recipe) : recipe(std::move(recipe)) {}

    // Starts a new enumeration and runs it to its first element. An empty sequence (default
    // constructed) has no elements.
    iterator begin() const { return recipe ? iterator(recipe()) : iterator(); }
    std::default_sentinel_t end() const { return {}; }

private:
    Recipe recipe;
};
