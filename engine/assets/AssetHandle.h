#pragma once
// One load of an asset of the catalogue: its status, its result, completion callbacks, and
// `co_await handle;` in routines. Every LoadAssetAsync call gives a handle of its own; handles of
// one address share one load and one asset, which lives until every handle has been released
// (AssetCatalogue::Release). Copies of a handle stand for the same load: release it once.
//
// The result is seen as the handle's type: the asset itself, a prefab's root object for
// GameObject, or the root's component for a component type; null while loading, after a failed
// load, when the asset is not of that type, and once the handle is released.

#include "engine/assets/AsyncOperation.h"
#include "engine/assets/RefCodec.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AssetCatalogue;
class Object;

namespace detail {
struct AssetEntry;
Object* EntryObject(const AssetEntry& entry);
const std::shared_ptr<AsyncState>& EntryState(const AssetEntry& entry);
const std::string& EntryAddress(const AssetEntry& entry);
bool EntryHolds(const AssetEntry& entry, std::uint64_t token);
}  // namespace detail

template <class T = Object>
class AssetHandle {
public:
    AssetHandle() = default;

    // Refers to a load that has not been released.
    bool IsValid() const { return entry && detail::EntryHolds(*entry, token); }
    bool IsDone() const { return !IsValid() || detail::EntryState(*entry)->done; }
    AsyncStatus Status() const { return IsValid() ? detail::EntryState(*entry)->status : AsyncStatus::Failed; }
    float PercentComplete() const { return IsValid() ? detail::EntryState(*entry)->progress : 0.0f; }
    std::string Error() const { return IsValid() ? detail::EntryState(*entry)->error : std::string("invalid handle"); }
    const std::string& Address() const {
        static const std::string none;
        return entry ? detail::EntryAddress(*entry) : none;
    }

    T* Result() const {
        if (!IsValid() || detail::EntryState(*entry)->status != AsyncStatus::Succeeded) return nullptr;
        return detail::ConvertObject<T>(detail::EntryObject(*entry));
    }

    // Called once with the result when the load ends (null when it failed); at once when it has.
    void OnCompleted(std::function<void(T*)> callback) const {
        if (!callback) return;
        if (!IsValid()) {
            callback(nullptr);
            return;
        }
        AssetHandle self = *this;
        detail::EntryState(*entry)->AddCallback([self, callback = std::move(callback)] { callback(self.Result()); });
    }

    // `co_await handle;` inside a routine.
    operator Routine() const { return detail::WaitFor(entry ? detail::EntryState(*entry) : nullptr); }

    // The same load seen as another type (still one load: release it once).
    template <class U>
    AssetHandle<U> As() const {
        AssetHandle<U> other;
        other.entry = entry;
        other.token = token;
        return other;
    }

    friend bool operator==(const AssetHandle& a, const AssetHandle& b) { return a.entry == b.entry && a.token == b.token; }

private:
    friend class AssetCatalogue;
    template <class U>
    friend class AssetHandle;

    std::shared_ptr<detail::AssetEntry> entry;
    std::uint64_t token = 0;
};

}  // namespace engine
