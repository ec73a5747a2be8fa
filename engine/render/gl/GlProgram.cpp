/*
 * Holds the GLSL sources of the built-in shaders and compiles, links and caches programs by name.
 * A lookup goes through For, which prefers a registered source and otherwise picks one of two
 * shared scene programs; Build makes the program at the first request and stores it, failed or
 * not. Sky, Ui and Error work the same way under their own keys. The calls need a current OpenGL
 * context, and Release has to run while that context still exists.
 */
#include "engine/render/gl/GlProgram.h"

#include "engine/core/Debug.h"

#include <epoxy/gl.h>

#include <vector>

namespace engine::gl {
namespace {

// The matrix attribute takes locations 4 to 7, one per column, so the tint follows at 8 and the
// extras at 9. The renderer feeds these per instance for meshes and as constants for its
// camera-facing quads.
const char* SCENE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
layout(location = 4) in mat4 a_Model;
layout(location = 8) in vec4 a_Tint;
layout(location = 9) in vec4 a_Extra;
uniform mat4 u_ViewProj;
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out float v_Visibility;
void main() {
    vec4 world = a_Model * vec4(a_Position, 1.0);
    v_World = world.xyz;
    v_Normal = mat3(a_Model) * a_Normal;
    v_UV = a_UV;
    v_Color = a_Color * a_Tint;
    v_Visibility = a_Extra.x;
    gl_Position = u_ViewProj * world;
}
)";

// The ambient light blends by the height of the normal: n.y = 0.5 gives half sky, half equator,
// and negative values blend towards the ground. A back face has its normal turned round first. Fog
// mode 1 is linear: with start 10 and end 30, a distance of 20 keeps half of the colour. Mode 2 is
// exponential, and higher modes use the squared exponent.
const char* SCENE_FRAGMENT = R"(#version 330 core
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
in float v_Visibility;
uniform sampler2D u_MainTex;
uniform int u_Lit;
uniform vec3 u_LightDirection;
uniform vec3 u_LightColor;
uniform vec3 u_AmbientSky;
uniform vec3 u_AmbientEquator;
uniform vec3 u_AmbientGround;
uniform int u_FogMode;
uniform vec3 u_FogParams;
uniform vec3 u_FogColor;
uniform vec3 u_CameraPosition;
out vec4 o_Color;
void main() {
    vec4 c = texture(u_MainTex, v_UV) * v_Color;
    c.a *= v_Visibility;
    if (u_Lit == 1) {
        vec3 n = normalize(v_Normal);
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -u_LightDirection), 0.0);
        vec3 ambient = n.y >= 0.0 ? mix(u_AmbientEquator, u_AmbientSky, n.y) : mix(u_AmbientEquator, u_AmbientGround, -n.y);
        c.rgb *= ambient + u_LightColor * diffuse;
    }
    if (u_FogMode > 0) {
        float d = length(v_World - u_CameraPosition);
        float f = 1.0;
        if (u_FogMode == 1) f = clamp((u_FogParams.y - d) / max(u_FogParams.y - u_FogParams.x, 0.0001), 0.0, 1.0);
        else if (u_FogMode == 2) f = exp(-u_FogParams.z * d);
        else f = exp(-(u_FogParams.z * d) * (u_FogParams.z * d));
        c.rgb = mix(u_FogColor, c.rgb, f);
    }
    o_Color = c;
}
)";

const char* ERROR_FRAGMENT = R"(#version 330 core
out vec4 o_Color;
void main() { o_Color = vec4(1.0, 0.0, 1.0, 1.0); }
)";

// Needs no vertex buffer: the ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3), one
// triangle that covers the whole screen. Its depth lies just in front of the cleared far value.
const char* SKY_VERTEX = R"(#version 330 core
out vec2 v_Clip;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    v_Clip = p;
    gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// The view direction is the line between the pixel's points on the near and far planes. Straight
// up gives t = 1, the horizon 0.5. With a texture, the gradient's alpha sets how strongly its
// colour tints the picture; 0 leaves the picture as it is.
const char* SKY_FRAGMENT = R"(#version 330 core
in vec2 v_Clip;
uniform mat4 u_InverseViewProj;
uniform int u_UseTexture;
uniform sampler2D u_SkyTexture;
uniform vec4 u_Bottom;
uniform vec4 u_Top;
out vec4 o_Color;
void main() {
    vec4 far = u_InverseViewProj * vec4(v_Clip, 1.0, 1.0);
    vec4 near = u_InverseViewProj * vec4(v_Clip, -1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
    float t = clamp(dir.y * 0.5 + 0.5, 0.0, 1.0);
    vec4 gradient = mix(u_Bottom, u_Top, t);
    if (u_UseTexture == 1) {
        vec2 uv = vec2(atan(dir.x, dir.z) / 6.2831853 + 0.5, t);
        o_Color = vec4(texture(u_SkyTexture, uv).rgb * mix(vec3(1.0), gradient.rgb, gradient.a), 1.0);
    } else {
        o_Color = vec4(gradient.rgb, 1.0);
    }
}
)";

const char* UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProj;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(a_Position, 1.0);
}
)";

const char* UI_FRAGMENT = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_MainTex;
out vec4 o_Color;
void main() { o_Color = texture(u_MainTex, v_UV) * v_Color; }
)";

std::string InfoLog(unsigned object, bool program) {
    int length = 0;
    if (program) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length OpenGL reports includes the closing zero and is 0 without a log; at least one
    // zeroed char keeps the string below terminated.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    if (program) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    std::string text(log.data());
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

unsigned Compile(const std::string& name, unsigned type, const std::string& source) {
    const unsigned shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        Debug::LogErrorFormat("Shader '{0}': the {1} shader does not compile: {2}", name,
                              type == GL_VERTEX_SHADER ? "vertex" : "fragment", InfoLog(shader, false));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool IsUnlitName(std::string_view name) {
    // The match is case-sensitive and may sit anywhere in the name.
    for (const char* part : {"Unlit", "UI", "Sprite", "Particle"})
        if (name.find(part) != std::string_view::npos) return true;
    return false;
}

}  // namespace

int Program::Uniform(const char* name) {
    const auto it = uniforms.find(name);
    if (it != uniforms.end()) return it->second;
    const int location = id ? glGetUniformLocation(id, name) : -1;
    // A location of -1 is cached too, so an unused uniform is looked up once; OpenGL ignores
    // values set at -1.
    uniforms.emplace(name, location);
    return location;
}

unsigned CompileProgram(const std::string& name, const std::string& vertex, const std::string& fragment) {
    const unsigned vs = Compile(name, GL_VERTEX_SHADER, vertex);
    // The fragment shader is not tried when the vertex shader failed, so one broken shader logs
    // one message.
    const unsigned fs = vs ? Compile(name, GL_FRAGMENT_SHADER, fragment) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return 0;
    }
    const unsigned program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // The shaders are still attached, so OpenGL only marks them here and frees them together with
    // the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Debug::LogErrorFormat("Shader '{0}' does not link: {1}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Destroys only the tables; the OpenGL programs themselves are deleted by Release.
ProgramLibrary::~ProgramLibrary() = default;

void ProgramLibrary::Register(std::string name, std::string vertexSource, std::string fragmentSource) {
    if (auto it = programs.find(name); it != programs.end()) {
        // Dropping the built program makes the next For compile the new sources.
        if (it->second.id) glDeleteProgram(it->second.id);
        programs.erase(it);
    }
    sources[std::move(name)] = Source{std::move(vertexSource), std::move(fragmentSource), false};
}

Program& ProgramLibrary::Build(const std::string& key, const Source& source) {
    // References to entries of an unordered_map stay valid while others are added, which lets
    // callers keep a pointer to a Program.
    Program& p = programs[key];
    p.id = CompileProgram(key, source.vertex, source.fragment);
    p.lit = source.lit;
    // A failed program stays in the table, so later lookups neither compile nor log it again.
    p.failed = p.id == 0;
    return p;
}

Program& ProgramLibrary::For(std::string_view shaderName) {
    if (auto it = sources.find(std::string(shaderName)); it != sources.end()) {
        auto built = programs.find(it->first);
        Program& p = built != programs.end() ? built->second : Build(it->first, it->second);
        return p.failed ? Error() : p;
    }
    const bool unlit = IsUnlitName(shaderName);
    // All names without a registered source share one of two programs, which also lets their draws
    // be sorted together.
    const std::string key = unlit ? "Unlit" : "Standard";
    auto built = programs.find(key);
    Program& p = built != programs.end() ? built->second : Build(key, Source{SCENE_VERTEX, SCENE_FRAGMENT, !unlit});
    return p.failed ? Error() : p;
}

Program& ProgramLibrary::Sky() {
    auto it = programs.find("#Sky");
    return it != programs.end() ? it->second : Build("#Sky", Source{SKY_VERTEX, SKY_FRAGMENT, false});
}

Program& ProgramLibrary::Ui() {
    auto it = programs.find("#UI");
    return it != programs.end() ? it->second : Build("#UI", Source{UI_VERTEX, UI_FRAGMENT, false});
}

Program& ProgramLibrary::Error() {
    auto it = programs.find("#Error");
    return it != programs.end() ? it->second : Build("#Error", Source{SCENE_VERTEX, ERROR_FRAGMENT, false});
}

void ProgramLibrary::Release() {
    for (auto& [_, p] : programs)
        if (p.id) glDeleteProgram(p.id);
    // The registered sources stay, so a later lookup can build the programs again.
    programs.clear();
}

}  // namespace engine::gl
