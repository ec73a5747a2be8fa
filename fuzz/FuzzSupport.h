#pragma once
// Shared by the fuzz targets, one per loader entry point, each reaching its loader through the
// public API only: the log is silenced (a loader logs what it refuses; the fuzzer looks for
// crashes, hangs and unbounded allocations) and the types that documents name are registered.

#include "core/assets/GameDataTypes.h"
#include "engine/assets/EngineTypes.h"
#include "engine/core/Debug.h"
#include "foundation/FoundationTypes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline void Setup() {
    static const bool done = [] {
        engine::Debug::SetSink([](const engine::LogEntry&) {});
        engine::RegisterEngineTypes();
        RegisterFoundationTypes();
        RegisterGameDataTypes();
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
