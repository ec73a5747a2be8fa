#pragma once
// A multicast event: listeners are called in subscription order. A raise walks the listeners
// present when it began: one added during the raise is first called by the next raise, one
// removed during the raise is not called any more (even if its turn had not yet come), so a
// listener that unsubscribes while dying is never called afterwards. Listeners stay put while a
// raise runs, so a listener may unsubscribe itself, subscribe others, raise the event again or
// replace the event object.
//
// Subscribe returns a move-only token that unsubscribes when released or destroyed; it may
// safely outlive its event. AddListener/RemoveListener do the same by id, by hand.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
class EventCore {
public:
    virtual ~EventCore() = default;
    virtual bool Remove(std::uint64_t id) = 0;
};
struct SubscriptionAccess;  // lets other listener lists of the engine hand out tokens
}  // namespace detail

class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : core(std::move(other.core)), id(std::exchange(other.id, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Release();
            core = std::move(other.core);
            id = std::exchange(other.id, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Release(); }

    // Unsubscribes (when the event still exists) and empties the token.
    void Release() {
        if (auto c = core.lock()) c->Remove(id);
        core.reset();
        id = 0;
    }
    // Whether the token holds a subscription (not released, not default).
    bool Holds() const { return id != 0; }

private:
    template <class...>
    friend class Event;
    friend struct detail::SubscriptionAccess;
    Subscription(std::weak_ptr<detail::EventCore> c, std::uint64_t listener) : core(std::move(c)), id(listener) {}

    std::weak_ptr<detail::EventCore> core;
    std::uint64_t id = 0;
};

namespace detail {
struct SubscriptionAccess {
    static Subscription Make(std::weak_ptr<EventCore> core, std::uint64_t id) { return Subscription(std::move(core), id); }
};
}  // namespace detail

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    Event() = default;
    Event(Event&&) noexcept = default;
    // Replacing an event drops its listeners (their tokens become empty-handed).
    Event& operator=(Event&&) noexcept = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        const ListenerId id = AddListener(std::move(handler));
        return Subscription(core, id);
    }

    ListenerId AddListener(Handler handler) {
        if (!core) core = std::make_shared<Core>();
        const ListenerId id = core->nextId++;
        core->entries.push_back(Entry{id, std::make_unique<Handler>(std::move(handler)), false});
        ++core->live;
        return id;
    }

    // False when no such listener is subscribed.
    bool RemoveListener(ListenerId id) { return core && core->Remove(id); }

    void Invoke(Args... args) {
        if (!core || core->live == 0) return;
        std::shared_ptr<Core> keep = core;  // a listener may replace or destroy this event
        Core& c = *keep;
        RaiseScope scope(c);
        const std::size_t count = c.entries.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (c.entries[i].removed) continue;
            Handler* handler = c.entries[i].handler.get();  // stable while the raise runs
            (*handler)(args...);
        }
    }

    void Clear() {
        if (!core) return;
        if (core->raising > 0) {
            for (auto& e : core->entries) e.removed = true;
            core->holes = true;
        } else {
            core->entries.clear();
        }
        core->live = 0;
    }

    int Count() const { return core ? core->live : 0; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        ListenerId id;
        std::unique_ptr<Handler> handler;
        bool removed;
    };

    struct Core final : detail::EventCore {
        std::vector<Entry> entries;  // in subscription order, so ids ascend
        ListenerId nextId = 1;
        int live = 0;
        int raising = 0;
        bool holes = false;

        bool Remove(std::uint64_t id) override {
            auto it = std::lower_bound(entries.begin(), entries.end(), id,
                                       [](const Entry& e, std::uint64_t key) { return e.id < key; });
            if (it == entries.end() || it->id != id || it->removed) return false;
            --live;
            if (raising > 0) {
                it->removed = true;  // freed when the outermost raise ends
                holes = true;
            } else {
                entries.erase(it);
            }
            return true;
        }

        void Compact() {
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
            holes = false;
        }
    };

    class RaiseScope {
    public:
        explicit RaiseScope(Core& c) : core(c) { ++core.raising; }
        ~RaiseScope() {
            if (--core.raising == 0 && core.holes) core.Compact();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

    private:
        Core& core;
    };

    std::shared_ptr<Core> core;  // made on the first subscription
};

}  // namespace engine
