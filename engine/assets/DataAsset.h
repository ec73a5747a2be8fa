#pragma once
// A plain authored object that is not part of a scene: a catalogue, a tuning table. A data asset
// type derives from DataAsset, declares its authored fields with `static constexpr auto Fields()`
// and is registered with TypeRegistry::Register<T>("Name"). Data assets come from documents of
// the asset catalogue (by address) or are made at run time with CreateInstance.
//
//     struct ToolData : engine::DataAsset {
//         std::string key;
//         int level = 0;
//         engine::Ref<engine::Sprite> icon;
//         static constexpr auto Fields() {
//             return engine::FieldList(engine::Field("key", &ToolData::key), engine::Field("level", &ToolData::level),
//                                      engine::Field("icon", &ToolData::icon));
//         }
//     };
//
// Loaded data assets belong to the catalogue and live until their last handle is released; they
// cannot be destroyed by Object::Destroy (logged). Run-time instances belong to the engine until
// they are destroyed (Object::Destroy or DestroyImmediate) or the asset system shuts down.

#include "engine/core/Object.h"

#include <memory>
#include <type_traits>

namespace engine {

class DataAsset;
namespace detail {
DataAsset* CloneDataAsset(const DataAsset* original);
}

class DataAsset : public Object {
public:
    // A new run-time instance with the type's defaults, named after nothing ("").
    template <class T>
    static T* CreateInstance() {
        static_assert(std::is_base_of_v<DataAsset, T>, "CreateInstance needs a data asset type");
        auto instance = std::make_unique<T>();
        T* raw = instance.get();
        Adopt(std::move(instance));
        return raw;
    }

    // Whether the asset was made at run time (and so can be destroyed).
    bool IsRuntimeInstance() const { return runtime; }

    // Frees every run-time instance (asset system shutdown).
    static void DestroyAllInstances();

    // Called once a document's fields have been read into the asset (its references resolved):
    // a type prepares here what it derives from its fields. Nothing by default.
    virtual void OnLoaded() {}

protected:
    DataAsset() = default;
    void DestroyNow() override;

private:
    friend DataAsset* detail::CloneDataAsset(const DataAsset* original);
    static void Adopt(std::unique_ptr<DataAsset> instance);
    bool runtime = false;
};

}  // namespace engine
