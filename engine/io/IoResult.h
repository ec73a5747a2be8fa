#pragma once
// The outcome of a file operation: success, or the error's description. File operations report
// their failures through this instead of throwing.

#include <string>
#include <utility>

namespace engine {

struct IoResult {
    bool ok = true;
    std::string error;  // what went wrong; empty on success

    explicit operator bool() const { return ok; }

    static IoResult Success() { return {}; }
    static IoResult Failure(std::string error) { return {false, std::move(error)}; }
};

// A whole text read from a file, or the error that prevented it.
struct TextResult {
    bool ok = true;
    std::string text;
    std::string error;

    explicit operator bool() const { return ok; }
};

}  // namespace engine
