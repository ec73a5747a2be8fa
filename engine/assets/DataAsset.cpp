#include "engine/assets/DataAsset.h"

#include "engine/core/Debug.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::vector<std::unique_ptr<DataAsset>>& Instances() {
    static auto* instances = new std::vector<std::unique_ptr<DataAsset>>();  // outlives every static object
    return *instances;
}

}  // namespace

void DataAsset::Adopt(std::unique_ptr<DataAsset> instance) {
    instance->runtime = true;
    Instances().push_back(std::move(instance));
}

void DataAsset::DestroyNow() {
    if (!runtime) {
        Debug::LogError("Destroying assets is not permitted to avoid data loss.", this);
        return;
    }
    BeginDestroying();
    MarkDead();
    auto& list = Instances();
    const auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it != list.end()) list.erase(it);  // frees this
}

void DataAsset::DestroyAllInstances() {
    std::vector<std::unique_ptr<DataAsset>> doomed = std::move(Instances());
    Instances().clear();
}

}  // namespace engine
