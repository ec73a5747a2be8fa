#pragma once
// OpenGL shader programs by the shader names that materials give. The engine's own shaders are
// built in: "Standard" (lit by the directional light and the ambient colours; the name any
// unknown shader falls back to), "Unlit" (also every shader whose name holds "Unlit", "UI",
// "Sprite" or "Particle"), the sky, the UI and the error shader. Others can be added by source
// (Register); one whose compiling or linking fails logs its info log once and draws with the
// error shader (a plain magenta).
//
// Every program takes the same vertex layout (see GlRenderer) and reads the uniforms it needs of
// the shared set by name; Uniform() gives -1 for one it does not use.

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine::gl {

struct Program {
    unsigned id = 0;
    bool lit = false;
    bool failed = false;
    std::unordered_map<std::string, int> uniforms;
    int Uniform(const char* name);
};

class ProgramLibrary {
public:
    ~ProgramLibrary();
    // Adds (or replaces) a shader by its sources, built at its first use.
    void Register(std::string name, std::string vertexSource, std::string fragmentSource);
    // The program that draws materials of the shader; the error program when it fails.
    Program& For(std::string_view shaderName);
    Program& Sky();
    Program& Ui();
    Program& Error();
    void Release();

private:
    struct Source {
        std::string vertex, fragment;
        bool lit = false;
    };
    Program& Build(const std::string& key, const Source& source);

    std::unordered_map<std::string, Source> sources;
    std::unordered_map<std::string, Program> programs;
};

// Compiles and links; 0 (after logging the info log naming `name`) on failure.
unsigned CompileProgram(const std::string& name, const std::string& vertex, const std::string& fragment);

}  // namespace engine::gl
