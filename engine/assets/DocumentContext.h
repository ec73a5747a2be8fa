#pragma once
// The state of one document while it is read or written, handed to the field codecs through
// JsonContext: the ids of the document's objects and components, the loading of assets named by
// address, and the reporting of problems with the document's name and the field being read.
//
// References are written as {"id": n} for an object or component of the same document and as
// {"address": "..."} for an asset of the catalogue (a prefab, a data asset, a sprite, ...).

#include "engine/core/Debug.h"
#include "engine/io/JsonCodec.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Object;

class DocumentContext : public JsonContext {
public:
    explicit DocumentContext(std::string documentName) : document(std::move(documentName)) {}

    // The document's name in messages (its address, or a file name).
    const std::string& Document() const { return document; }

    // ---- Reading ----
    // Registers an id of the document; false (and the first one kept) when it is taken already.
    bool AddId(std::int64_t id, Object* object);
    // The object or component with the id, or null.
    Object* ResolveId(std::int64_t id) const;
    // Loads what an address names (set by whoever loads the document); null when unset or failed.
    std::function<Object*(std::string_view address)> resolveAddress;
    Object* ResolveAddress(std::string_view address) const { return resolveAddress ? resolveAddress(address) : nullptr; }

    // ---- Writing ----
    // Gives the object an id for writing; ids count up from 1.
    std::int64_t AssignId(const Object* object);
    std::optional<std::int64_t> IdOf(const Object* object) const;
    // The address of an asset outside the document (set by the writer); empty when none.
    std::function<std::string(const Object* object)> addressOf;
    std::string AddressOf(const Object* object) const { return addressOf ? addressOf(object) : std::string(); }

    // ---- Problems ----
    // Where in the document the reader is ("object 'Root' (id 1), Spinner.speed"); the field
    // readers extend and restore it.
    std::string where;
    // Logs "<document>: <where>: <problem>" (without the middle part when `where` is empty).
    void Report(LogType type, std::string_view problem) const;
    void Error(std::string_view problem) const { Report(LogType::Error, problem); }
    void Warning(std::string_view problem) const { Report(LogType::Warning, problem); }
    int ErrorCount() const { return errors; }

private:
    std::string document;
    std::unordered_map<std::int64_t, Object*> byId;
    std::unordered_map<const Object*, std::int64_t> idOf;
    std::int64_t nextId = 1;
    mutable int errors = 0;
};

}  // namespace engine
