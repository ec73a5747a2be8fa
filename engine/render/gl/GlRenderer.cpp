/*
 * Draws a frame with OpenGL: meshes and static batches, sprites, lines, trails, particles, the sky
 * and the canvases. Install joins DrawFrame to the frame's drawing stage; DrawFrame rebuilds the
 * canvases, lets the cameras render by depth and puts the overlay canvases on top. RenderCamera
 * first collects draw items and quads on the CPU and then issues them in a fixed order: opaque,
 * sky, world canvases, transparent, quads. State keeps GPU copies keyed by the address of their
 * source and checked by a weak handle and a version or size. A current OpenGL context is needed
 * from construction to destruction.
 */
#include "engine/render/gl/GlRenderer.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameStage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Frustum.h"
#include "engine/particles/ParticleSimulation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/TrailRenderer.h"
#include "engine/platform/DebugOverlay.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FreeTypeFont.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <epoxy/gl.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace engine::gl {
namespace {

// These counts fix the strides (48, 96 and 36 bytes) and must agree with the attribute offsets set
// below and with the locations in the shader sources.
constexpr int VERTEX_FLOATS = 12;    // position 3, normal 3, uv 2, colour 4
constexpr int INSTANCE_FLOATS = 24;  // model 16, tint 4, extra 4 (x: visibility)
constexpr int UI_FLOATS = 9;         // position 3, uv 2, colour 4

// The GPU copy of a mesh. The weak handle tells a freed mesh from a new one that happens to get
// the same address, and the version tells when the contents changed.
struct MeshGpu {
    Ref<Mesh> mesh;
    std::uint32_t version = 0;
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::vector<std::pair<int, int>> submeshes;  // first index, count

    bool Alive() const { return static_cast<bool>(mesh); }
    // The names are not reset to 0, so an entry must be erased right after its release, as
    // ReleaseFreed does.
    void Release() {
        glDeleteVertexArrays(1, &vao);
        glDeleteBuffers(1, &vbo);
        glDeleteBuffers(1, &ibo);
    }
};

struct TextureGpu {
    Ref<Texture> texture;
    std::uint32_t version = 0;
    unsigned id = 0;

    bool Alive() const { return static_cast<bool>(texture); }
    void Release() { glDeleteTextures(1, &id); }
};

// A render texture's framebuffer. Its colour attachment is an ordinary texture, so TextureId can
// hand it out when a material samples the render texture.
struct TargetGpu {
    Ref<RenderTexture> texture;
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    bool Alive() const { return static_cast<bool>(texture); }
    void Release() {
        glDeleteFramebuffers(1, &fbo);
        glDeleteTextures(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }
};

// Frees the GPU copies of what is gone (all of them with `everything`).
template <class Map>
void ReleaseFreed(Map& map, bool everything) {
    // The iterator moves on by hand because erasing invalidates it; erase returns the next entry
    // to look at.
    for (auto it = map.begin(); it != map.end();) {
        if (!everything && it->second.Alive()) {
            ++it;
            continue;
        }
        it->second.Release();
        it = map.erase(it);
    }
}

// One mesh (or sub-mesh) to draw: sorted, then copies of one mesh with one material are drawn
// as one instanced call.
struct DrawItem {
    Program* program = nullptr;
    const Material* material = nullptr;
    MeshGpu* mesh = nullptr;
    int submesh = 0;
    // A firstIndex of -1 means the whole sub-mesh; from 0 on, this range replaces the sub-mesh's
    // own.
    int firstIndex = -1, indexCount = 0;  // a part of a static batch
    unsigned texture = 0;
    bool transparent = false;
    float depth = 0;
    float instance[INSTANCE_FLOATS];
};

// A run of neighbouring UI vertices that share a texture and a scissor rectangle and so go out in
// one draw call. The draw order of the elements is the order of the runs.
struct UiBatch {
    unsigned texture = 0;
    int first = 0, count = 0;  // vertices
    bool scissor = false;
    int sx = 0, sy = 0, sw = 0, sh = 0;
};

Matrix4x4 Mul(const Matrix4x4& a, const Matrix4x4& b) { return a * b; }

void PutMatrix(float* out, const Matrix4x4& m) {
    // The 16 values are read by the vertex shader as the four columns of a_Model, so they have to
    // come in column order.
    for (int i = 0; i < 16; ++i) out[i] = m[i];
}

bool ContainsAny(std::string_view text, std::initializer_list<const char*> parts) {
    for (const char* p : parts)
        if (text.find(p) != std::string_view::npos) return true;
    return false;
}

}  // namespace

// What drawing needs of a material, looked up again only when the material changed.
struct MaterialLook {
    // Guards against a new material at a freed one's address, which would find the old entry under
    // the same key.
    InstanceId id = 0;
    std::uint32_t version = 0;
    int renderQueue = 0;
    std::string shaderName;
    Program* program = nullptr;
    bool transparent = false;
    Color tint = Color::White();
    float visibility = 1;
    const Texture* texture = nullptr;
};

// Which parts of a static batch are drawn for a camera's mask, found again only when a
// renderer's draw state changed.
struct BatchLook {
    // The start value is one that the draw-state counter does not reach in practice, so a new
    // entry is worked out at its first use.
    std::uint64_t version = ~0ull;
    int mask = 0;
    bool all = false;
    // The first drawn renderer found. Its property blocks are used when the batch is drawn whole;
    // null means nothing of the batch is visible to this mask.
    const Renderer* any = nullptr;
};

// A label's drawn glyphs, kept while its layout, place, alpha, clip and the glyph atlas stay the
// same: runs of vertices by texture (the glyph atlas, or an inline sprite's texture).
struct TextLook {
    InstanceId id = 0;
    unsigned layoutVersion = 0;
    std::uint32_t atlasGeneration = 0;
    const void* font = nullptr;
    Matrix4x4 model;
    float alpha = 0;
    int clip[4] = {0, 0, 0, 0};
    struct Run {
        const Texture2D* texture;  // null: the glyph atlas
        // Counted in floats, not vertices: one glyph quad adds 6 vertices of 9 floats, so 54.
        int floats;
    };
    std::vector<Run> runs;
    std::vector<float> vertices;
};

// Everything the renderer owns. The item and vertex lists are members so that their memory is
// reused from camera to camera and frame to frame.
struct GlRenderer::State {
    ProgramLibrary programs;
    std::unordered_map<const Text*, TextLook> textLooks;
    std::unordered_map<const Material*, MaterialLook> materialLooks;
    std::unordered_map<const StaticBatch*, BatchLook> batchLooks;
    std::unordered_map<const Mesh*, MeshGpu> meshes;
    std::unordered_map<const Texture*, TextureGpu> textures;
    std::unordered_map<const RenderTexture*, TargetGpu> targets;
    unsigned white = 0;
    unsigned atlas = 0;
    std::uint32_t atlasVersion = 0;
    unsigned instanceBuffer = 0;
    unsigned dynamicVao = 0, dynamicVbo = 0, dynamicIbo = 0;
    unsigned uiVao = 0, uiVbo = 0;
    unsigned skyVao = 0;
    std::unique_ptr<FreeTypeFont> font;
    std::vector<DrawItem> items;
    std::vector<float> instanceData;
    std::vector<float> dynamicVertices;
    std::vector<unsigned> dynamicIndices;
    std::vector<float> uiVertices;
    std::vector<UiBatch> uiBatches;
    std::vector<Vector2> polygon;
    Subscription frameHook;
    FrameStats stats, last;
    int frameCounter = 0;

    // Per camera.
    Matrix4x4 viewProj;
    Vector3 cameraPosition;
    Vector3 cameraForward;
    int viewportX = 0, viewportY = 0, viewportW = 1, viewportH = 1;
    // Programs that already hold this camera's uniforms; RenderCamera empties it because the
    // matrices change with the camera.
    std::unordered_set<Program*> prepared;
    std::unordered_set<std::string> untexturedParticles;  // names of systems logged without a texture

    MeshGpu* Upload(const Mesh* mesh);
    const MaterialLook& Look(const Material& material);
    unsigned TextureId(const Texture* texture);
    unsigned AtlasId();
    TargetGpu* Target(RenderTexture* texture);
    void Sweep();
    void PrepareProgram(Program& p);
    void DrawSky(Camera& camera, const Matrix4x4& view, const Matrix4x4& proj);
    void CollectScene(Camera& camera, const std::array<Plane, 6>& planes);
    void AddMeshItem(const Renderer& r, MeshGpu* mesh, int submesh, const Material* material, const Matrix4x4& model,
                     const Bounds& bounds, int firstIndex, int indexCount);
    void DrawItems(bool transparent);
    void AddQuad(const Vector3 (&corners)[4], const Color& color, const Vector2 (&uv)[4]);
    void CollectDynamic(Camera& camera);
    void DrawDynamic();
    void BuildCanvas(const Canvas& canvas, bool overlay, const Matrix4x4* worldToPixels);
    void DrawUi(const Matrix4x4& viewProj, bool depthTest);
    void UiVertex(const Vector3& p, Vector2 uv, const Color& c);
};

namespace {
// A function-local static holds the one installed renderer, which Install and Uninstall set and
// clear.
GlRenderer*& Installed() {
    static GlRenderer* renderer = nullptr;
    return renderer;
}
}  // namespace

GlRenderer::GlRenderer() : s(std::make_unique<State>()) {
    glGenTextures(1, &s->white);
    glBindTexture(GL_TEXTURE_2D, s->white);
    // One white pixel stands in wherever there is no texture: multiplying by white leaves the
    // vertex colour as it is, so the shaders need no case without a texture.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // OpenGL's default minifying filter expects mip levels; without this line the one-level
    // texture would count as incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenBuffers(1, &s->instanceBuffer);
    glGenVertexArrays(1, &s->dynamicVao);
    glGenBuffers(1, &s->dynamicVbo);
    glGenBuffers(1, &s->dynamicIbo);
    glGenVertexArrays(1, &s->uiVao);
    glGenBuffers(1, &s->uiVbo);
    glGenVertexArrays(1, &s->skyVao);
    // The UI layout is recorded in its vertex array once. DrawUi later refills the same buffer
    // object, so these pointers stay valid. The offsets are 0, 12 and 20 bytes: after 3 floats of
    // position and 2 of uv.
    glBindVertexArray(s->uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, s->uiVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, UI_FLOATS * 4, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, UI_FLOATS * 4, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, UI_FLOATS * 4, reinterpret_cast<void*>(20));
    glBindVertexArray(0);

    const auto path = FreeTypeFont::FindSystemFont();
    if (path.empty())
        Debug::LogError("The UI font wqy-microhei.ttc was not found under /usr/share/fonts (Debian package "
                        "fonts-wqy-microhei): text is measured with fixed metrics and not drawn.");
    else
        s->font = FreeTypeFont::FromFile(path);
    if (s->font) {
        // The default font is a bare pointer to the one State owns, which is why the destructor
        // clears it before State goes.
        Font::SetDefault(s->font.get());
        Font::SetFactory([](const FontData& data) -> std::unique_ptr<Font> {
            // The bytes are copied into a vector that is handed over to the new font.
            return FreeTypeFont::FromBytes(std::vector<std::uint8_t>(data.Bytes().begin(), data.Bytes().end()), data.name);
        });
    }
}

GlRenderer::~GlRenderer() {
    // The font hooks go first, while the font they refer to still exists; the GPU objects follow
    // and need the context to be current.
    Font::SetFactory(nullptr);
    Font::SetDefault(nullptr);
    ReleaseFreed(s->meshes, true);
    ReleaseFreed(s->textures, true);
    ReleaseFreed(s->targets, true);
    glDeleteTextures(1, &s->white);
    if (s->atlas) glDeleteTextures(1, &s->atlas);
    glDeleteBuffers(1, &s->instanceBuffer);
    glDeleteVertexArrays(1, &s->dynamicVao);
    glDeleteBuffers(1, &s->dynamicVbo);
    glDeleteBuffers(1, &s->dynamicIbo);
    glDeleteVertexArrays(1, &s->uiVao);
    glDeleteBuffers(1, &s->uiVbo);
    glDeleteVertexArrays(1, &s->skyVao);
    s->programs.Release();
}

GlRenderer* GlRenderer::Install() {
    // A second call gives back the renderer already there, so the drawing hook is joined once.
    if (Installed()) return Installed();
    auto* r = new GlRenderer();
    Installed() = r;
    IRenderBackend::SetCurrent(r);
    // The hook holds a bare pointer to the renderer. Its subscription sits in that renderer's own
    // State, so the two are destroyed together. Presenting comes after the whole frame, since
    // until then the back buffer is what ReadScreen reads.
    r->s->frameHook = Application::Join(FrameStage::Drawing, StagePlace::Rendering, [r] {
        r->DrawFrame();
        Window::Present();
    });
    return r;
}

void GlRenderer::Uninstall() {
    GlRenderer* r = Installed();
    if (!r) return;
    // Both global pointers are cleared before the delete, so neither is left pointing at a
    // destroyed renderer. A backend that somebody else has set in the meantime is left in place.
    if (IRenderBackend::Current() == r) IRenderBackend::SetCurrent(nullptr);
    Installed() = nullptr;
    delete r;
}

GlRenderer* GlRenderer::Current() { return Installed(); }
ProgramLibrary& GlRenderer::Programs() { return s->programs; }
const FrameStats& GlRenderer::LastFrame() const { return s->last; }

// Resources ------------------------------------------------------------------------------------

MeshGpu* GlRenderer::State::Upload(const Mesh* mesh) {
    // A mesh without vertices gets no GPU copy; callers take null as nothing to draw.
    if (!mesh || mesh->VertexCount() == 0) return nullptr;
    // Entries of the map do not move when others are added, so draw items may keep the pointer
    // returned here for the rest of the camera's pass.
    MeshGpu& g = meshes[mesh];
    if (g.vao && g.mesh.Get() == mesh && g.version == mesh->Version()) return &g;
    // The OpenGL names are made once; a mesh whose version moved on refills the same buffers.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.mesh = Ref<Mesh>(const_cast<Mesh*>(mesh));
    g.version = mesh->Version();
    const auto& v = mesh->Vertices();
    const auto& n = mesh->Normals();
    const auto& uv = mesh->UV();
    const auto& c = mesh->Colors();
    std::vector<float> data(v.size() * VERTEX_FLOATS);
    for (std::size_t i = 0; i < v.size(); ++i) {
        float* d = &data[i * VERTEX_FLOATS];
        d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
        // Missing normals, uvs and colours get defaults, so that one vertex layout fits every
        // mesh: up, (0, 0) and white. A white vertex colour leaves texture and tint unchanged.
        const Vector3 normal = n.empty() ? Vector3::Up() : n[i];
        d[3] = normal.x, d[4] = normal.y, d[5] = normal.z;
        const Vector2 t = uv.empty() ? Vector2::Zero() : uv[i];
        d[6] = t.x, d[7] = t.y;
        const Color col = c.empty() ? Color::White() : c[i];
        d[8] = col.r, d[9] = col.g, d[10] = col.b, d[11] = col.a;
    }
    std::vector<unsigned> indices;
    g.submeshes.clear();
    // The sub-meshes are joined into one index buffer and remembered as ranges: with 6 and 3
    // indices they become (0, 6) and (6, 3). An empty sub-mesh keeps its place with a count of 0,
    // so the sub-mesh numbers still match the materials.
    for (int sm = 0; sm < mesh->SubMeshCount(); ++sm) {
        const auto& t = mesh->GetTriangles(sm);
        g.submeshes.emplace_back(static_cast<int>(indices.size()), static_cast<int>(t.size()));
        for (const int i : t) indices.push_back(static_cast<unsigned>(i));
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * 4), data.data(), GL_STATIC_DRAW);
    // The index buffer's binding is stored in the vertex array, so the array must be bound before
    // this and released before another index buffer is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * 4), indices.data(), GL_STATIC_DRAW);
    const int stride = VERTEX_FLOATS * 4;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
    glBindVertexArray(0);
    return &g;
}

unsigned GlRenderer::State::TextureId(const Texture* texture) {
    // White serves for null, for kinds of texture not handled here and for a render texture
    // without a target, so callers can bind the result without a check.
    if (!texture) return white;
    if (const auto* rt = dynamic_cast<const RenderTexture*>(texture)) {
        TargetGpu* t = Target(const_cast<RenderTexture*>(rt));
        return t ? t->color : white;
    }
    const auto* t2 = dynamic_cast<const Texture2D*>(texture);
    if (!t2) return white;
    TextureGpu& g = textures[texture];
    // The stored number is the texture's version plus one, which keeps it apart from the 0 of a
    // fresh entry: a texture at version 0 is stored as 1. Pixels changed without Apply do not show
    // here.
    if (g.id && g.texture.Get() == texture && g.version == t2->Version() + 1) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.texture = Ref<Texture>(const_cast<Texture*>(texture));
    g.version = t2->Version() + 1;
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Both sides count rows from the bottom, so the pixels go up without a flip.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->Width(), t2->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t2->GetPixels32().data());
    const bool point = t2->filterMode == FilterMode::Point;
    if (t2->HasMipChain()) glGenerateMipmap(GL_TEXTURE_2D);
    // Point textures use only the base level, even with a mip chain. Without a chain the filter
    // must not ask for mip levels, or the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : (t2->HasMipChain() ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const int wrap = t2->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE
                     : t2->wrapMode == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                               : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return g.id;
}

unsigned GlRenderer::State::AtlasId() {
    GlyphAtlas& a = GlyphAtlas::Shared();
    if (!atlas) {
        glGenTextures(1, &atlas);
        glBindTexture(GL_TEXTURE_2D, atlas);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasVersion = 0;
    }
    // Called for each run or glyph that uses the atlas, so the version check matters: the whole
    // atlas is uploaded only when its version differs from the last upload.
    if (atlasVersion != a.Version()) {
        glBindTexture(GL_TEXTURE_2D, atlas);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, GlyphAtlas::SIZE, GlyphAtlas::SIZE, 0, GL_RGBA, GL_UNSIGNED_BYTE, a.Pixels().data());
        atlasVersion = a.Version();
    }
    return atlas;
}

TargetGpu* GlRenderer::State::Target(RenderTexture* texture) {
    if (!texture) return nullptr;
    TargetGpu& t = targets[texture];
    // A target is kept while both texture and size are the same; after a resize the same OpenGL
    // names get new storage.
    if (t.fbo && t.texture.Get() == texture && t.width == texture->Width() && t.height == texture->Height()) return &t;
    if (!t.fbo) {
        glGenFramebuffers(1, &t.fbo);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.texture = Ref<RenderTexture>(texture);
    t.width = std::max(texture->Width(), 1);
    t.height = std::max(texture->Height(), 1);
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Only storage is allocated here; the contents are undefined until a camera clears or draws
    // into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    // Depth and stencil share one buffer, whose size must match the colour texture because the two
    // are attached to the same framebuffer.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Debug::LogErrorFormat("The render texture '{0}' cannot be drawn into ({1} x {2}).", texture->name, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return &t;
}

void GlRenderer::State::Sweep() {
    // Resources of freed meshes and textures go now and then.
    if (++frameCounter % 120 != 0) return;
    // The counter moves once per DrawFrame, so this happens on every 120th. It runs before
    // anything is collected, when no draw item of the new frame points into the maps yet.
    materialLooks.clear();  // entries of freed materials, batches and labels go; the rest come back at once
    batchLooks.clear();
    textLooks.clear();
    ReleaseFreed(meshes, false);
    ReleaseFreed(textures, false);
    ReleaseFreed(targets, false);
}

// Scene ----------------------------------------------------------------------------------------

void GlRenderer::State::PrepareProgram(Program& p) {
    glUseProgram(p.id);
    // Uniform values stay in the program object, so they are set once per camera and program;
    // later calls only make the program current again.
    if (!prepared.insert(&p).second) return;
    glUniformMatrix4fv(p.Uniform("u_ViewProj"), 1, GL_FALSE, &viewProj.m00);
    glUniform1i(p.Uniform("u_MainTex"), 0);
    glUniform1i(p.Uniform("u_Lit"), p.lit ? 1 : 0);
    // Without a directional light, the black colour leaves just the ambient part. Otherwise the
    // strongest one wins: starting from -1 lets an intensity of 0 count, and of equal ones the
    // first is kept, so 0.5, 1.2, 1.2 picks the second light.
    Vector3 direction{0, -1, 0};
    Color light{0, 0, 0, 1};
    float brightest = -1;
    for (Light* l : Light::ActiveLights()) {
        if (l->type != LightType::Directional || l->intensity <= brightest) continue;
        brightest = l->intensity;
        direction = l->transform()->Forward();
        light = l->color * l->intensity;
    }
    glUniform3f(p.Uniform("u_LightDirection"), direction.x, direction.y, direction.z);
    glUniform3f(p.Uniform("u_LightColor"), light.r, light.g, light.b);
    const float k = RenderSettings::ambientIntensity;
    const Color sky = RenderSettings::ambientSkyColor * k;
    // In the other ambient modes the sky colour fills all three slots, and the shader's blend by
    // height then gives the same colour in all directions.
    const bool tri = RenderSettings::ambientMode == AmbientMode::Trilight;
    const Color equator = tri ? RenderSettings::ambientEquatorColor * k : sky;
    const Color ground = tri ? RenderSettings::ambientGroundColor * k : sky;
    glUniform3f(p.Uniform("u_AmbientSky"), sky.r, sky.g, sky.b);
    glUniform3f(p.Uniform("u_AmbientEquator"), equator.r, equator.g, equator.b);
    glUniform3f(p.Uniform("u_AmbientGround"), ground.r, ground.g, ground.b);
    // 0 switches fog off in the shader, whatever mode is set; the enum's number is passed on as it
    // is, and the shader tells 1, 2 and higher apart.
    glUniform1i(p.Uniform("u_FogMode"), RenderSettings::fog ? static_cast<int>(RenderSettings::fogMode) : 0);
    glUniform3f(p.Uniform("u_FogParams"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance, RenderSettings::fogDensity);
    const Color fog = RenderSettings::fogColor;
    glUniform3f(p.Uniform("u_FogColor"), fog.r, fog.g, fog.b);
    glUniform3f(p.Uniform("u_CameraPosition"), cameraPosition.x, cameraPosition.y, cameraPosition.z);
}

void GlRenderer::State::DrawSky(Camera& camera, const Matrix4x4& view, const Matrix4x4& proj) {
    Program& p = programs.Sky();
    if (!p.id) return;
    static const int useSkybox = Shader::PropertyToID("_UseSkybox");
    static const int skyTexture = Shader::PropertyToID("_SkyTexture");
    static const int overlayStart = Shader::PropertyToID("_SkyOverlayColorStart");
    static const int overlayEnd = Shader::PropertyToID("_SkyOverlayColorEnd");
    const ShaderProperties& globals = Shader::Globals();
    Texture* texture = nullptr;
    // The global sky texture counts only while its switch is on; if that yields nothing, the
    // skybox material's main texture is tried, and failing that the sky is a plain gradient.
    if (globals.GetFloat(useSkybox) >= 0.5f) texture = globals.GetTexture(skyTexture);
    if (!texture)
        if (Material* m = RenderSettings::skybox.Get()) texture = m->MainTexture();
    Color bottom = camera.backgroundColor, top = camera.backgroundColor;
    // Over a texture the background colour starts with alpha 0, so it does not tint the picture.
    // The global overlay colours below replace these ends and bring their own alpha as the
    // strength of the tint.
    bottom.a = top.a = texture ? 0.0f : 1.0f;
    Color c;
    if (globals.TryGetColor(overlayStart, c)) bottom = c;
    if (globals.TryGetColor(overlayEnd, c)) top = c;
    if (!texture) bottom.a = top.a = 1;
    glUseProgram(p.id);
    // The shader needs the way back from clip space to the world to find the direction in which
    // each pixel looks.
    const Matrix4x4 inverse = Mul(proj, view).Inverse();
    glUniformMatrix4fv(p.Uniform("u_InverseViewProj"), 1, GL_FALSE, &inverse.m00);
    glUniform1i(p.Uniform("u_UseTexture"), texture ? 1 : 0);
    glUniform1i(p.Uniform("u_SkyTexture"), 0);
    glUniform4f(p.Uniform("u_Bottom"), bottom.r, bottom.g, bottom.b, bottom.a);
    glUniform4f(p.Uniform("u_Top"), top.r, top.g, top.b, top.a);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, TextureId(texture));
    // After the opaque draws, only where nothing was drawn (the cleared depth).
    glEnable(GL_DEPTH_TEST);
    // The sky's depth is a little under the cleared 1.0, so it passes only where nearly nothing
    // nearer was drawn. Its own depth is not written, so things drawn afterwards are not hidden by
    // it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(skyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The less-than test and depth writing are put back because the later passes rely on them
    // without setting the depth function themselves.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

const MaterialLook& GlRenderer::State::Look(const Material& material) {
    static const int colorId = Shader::PropertyToID("_Color");
    static const int visibilityId = Shader::PropertyToID("_Visibility");
    MaterialLook& look = materialLooks[&material];
    // A fresh entry has no program and so fails this test. The queue and the shader name are
    // compared beside the version, as both are fields that can be assigned directly.
    if (look.program && look.id == material.GetInstanceID() && look.version == material.Version() &&
        look.renderQueue == material.renderQueue && look.shaderName == material.shaderName)
        return look;
    look.id = material.GetInstanceID();
    look.version = material.Version();
    look.renderQueue = material.renderQueue;
    look.shaderName = material.shaderName;
    look.program = &programs.For(material.shaderName);
    // Any one of the signs is enough: the keyword, a queue from 3000 on, or a telling part of the
    // shader name. The result decides between the two passes of DrawItems.
    look.transparent = material.IsKeywordEnabled("TRANSPARENCY") || material.renderQueue >= 3000 ||
                       ContainsAny(material.shaderName, {"Transparent", "Fade"});
    look.tint = material.HasProperty(colorId) ? material.GetColor(colorId) : Color::White();
    look.visibility = material.HasProperty(visibilityId) ? material.GetFloat(visibilityId) : 1.0f;
    look.texture = material.MainTexture();
    return look;
}

void GlRenderer::State::AddMeshItem(const Renderer& r, MeshGpu* mesh, int submesh, const Material* material,
                                    const Matrix4x4& model, const Bounds& bounds, int firstIndex, int indexCount) {
    static const int colorId = Shader::PropertyToID("_Color");
    static const int visibilityId = Shader::PropertyToID("_Visibility");
    DrawItem item;
    const MaterialLook* look = material ? &Look(*material) : nullptr;
    // A missing material is drawn with the error program, so it shows up in magenta instead of
    // vanishing.
    item.program = look ? look->program : &programs.Error();
    item.material = material;
    item.mesh = mesh;
    item.submesh = submesh;
    item.firstIndex = firstIndex;
    item.indexCount = indexCount;
    item.texture = TextureId(look ? look->texture : nullptr);
    item.transparent = look && look->transparent;
    Color tint = look ? look->tint : Color::White();
    float visibility = look ? look->visibility : 1.0f;
    if (r.HasPropertyBlock()) {
        MaterialPropertyBlock block;
        r.GetPropertyBlock(block);
        MaterialPropertyBlock own;
        r.GetPropertyBlock(own, submesh);
        // The block of the whole renderer is applied first and that of the sub-mesh second, so the
        // narrower one wins: a red renderer with a blue block on sub-mesh 1 draws that part blue.
        // Tint and visibility are overridden separately.
        for (const MaterialPropertyBlock* b : {&block, &own}) {
            Color c;
            if (b->Properties().TryGetColor(colorId, c)) tint = c;
            float v;
            if (b->Properties().TryGetFloat(visibilityId, v)) visibility = v;
        }
    }
    if (item.program->failed || item.program == &programs.Error()) tint = Color::White();
    PutMatrix(item.instance, model);
    item.instance[16] = tint.r, item.instance[17] = tint.g, item.instance[18] = tint.b, item.instance[19] = tint.a;
    item.instance[20] = visibility, item.instance[21] = item.instance[22] = item.instance[23] = 0;
    const Vector3 centre = bounds.center - cameraPosition;
    // The distance along the view direction, not the straight distance to the camera; the
    // transparent pass sorts by it.
    item.depth = Vector3::Dot(centre, cameraForward);
    items.push_back(item);
}

void GlRenderer::State::CollectScene(Camera& camera, const std::array<Plane, 6>& planes) {
    const int mask = camera.cullingMask;
    Renderer::ForEach([&](Renderer* r) {
        // Renderers in a static batch are left out here because the loop over the batches below
        // draws them. The other kinds are turned into quads by CollectDynamic.
        if (r->Kind() != RendererKind::Mesh || r->IsPartOfStaticBatch() || !r->IsDrawn()) return;
        // The mask has one bit per layer; & 31 keeps the shift within the 32 bits of an int.
        if (!(mask & (1 << (r->gameObject()->Layer() & 31)))) return;
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
        if (!mesh) return;
        const Bounds bounds = r->bounds();
        // The bounds are tested before Upload, so a mesh costs GPU memory only once some camera
        // has it in view.
        if (!Frustum::TestPlanesAABB(planes, bounds)) {
            ++stats.culled;
            return;
        }
        MeshGpu* gpu = Upload(mesh);
        if (!gpu) return;
        const Matrix4x4& model = r->transform()->LocalToWorldMatrix();
        for (int sm = 0; sm < static_cast<int>(gpu->submeshes.size()); ++sm) {
            // An empty range would cost a draw call and draw nothing.
            if (gpu->submeshes[static_cast<std::size_t>(sm)].second == 0) continue;
            AddMeshItem(*r, gpu, sm, r->SharedMaterialFor(sm), model, bounds, -1, 0);
        }
    });
    for (const auto& batch : StaticBatching::Batches()) {
        // The handle can be followed without a check because Batches() drops the batches whose
        // root is gone before returning the list.
        const Matrix4x4 model = batch->hasRoot ? batch->root->LocalToWorldMatrix() : Matrix4x4::Identity();
        const Bounds local = batch->mesh->bounds();
        Bounds world(model.MultiplyPoint3x4(local.center), Vector3::Zero());
        // The three low bits of i choose the sign on each axis: i = 5 is (+x, -y, +z). Boxing all
        // eight moved corners keeps the box large enough when the root is turned, where moving
        // only two opposite corners would not.
        for (int i = 0; i < 8; ++i) {
            const Vector3 e = local.extents;
            world.Encapsulate(model.MultiplyPoint3x4(local.center + Vector3{(i & 1) ? e.x : -e.x, (i & 2) ? e.y : -e.y, (i & 4) ? e.z : -e.z}));
        }
        if (!Frustum::TestPlanesAABB(planes, world)) {
            ++stats.culled;
            continue;
        }
        MeshGpu* gpu = Upload(batch->mesh.get());
        if (!gpu) continue;
        const Material* material = batch->material.Get();
        // Whole when every part is drawn; otherwise the parts that are.
        BatchLook& look = batchLooks[batch.get()];
        // Walking over all the parts is saved while no renderer's draw state has changed. The
        // entry holds one mask, so cameras with different masks work it out anew in turn.
        if (look.version != Renderer::DrawStateVersion() || look.mask != mask) {
            look = {Renderer::DrawStateVersion(), mask, true, nullptr};
            for (const auto& part : batch->parts) {
                const Renderer* r = part.renderer.Get();
                if (!r || !r->IsDrawn() || !(mask & (1 << (r->gameObject()->Layer() & 31)))) look.all = false;
                else if (!look.any) look.any = r;
            }
        }
        const Renderer* any = look.any;
        if (!any) continue;
        if (look.all) {
            // One item for the whole batch: a single draw call, with the property blocks of the
            // first drawn renderer applied to all parts.
            AddMeshItem(*any, gpu, 0, material, model, world, -1, 0);
            continue;
        }
        // With some parts hidden, each visible one becomes its own item with its index range and
        // its own property blocks. All share the batch's bounds and so its depth.
        for (const auto& part : batch->parts) {
            const Renderer* r = part.renderer.Get();
            if (r && r->IsDrawn() && (mask & (1 << (r->gameObject()->Layer() & 31))))
                AddMeshItem(*r, gpu, 0, material, model, world, part.firstIndex, part.indexCount);
        }
    }
}

void GlRenderer::State::DrawItems(bool transparent) {
    std::vector<DrawItem*> list;
    // The list points into items, so nothing may be added to items while it is in use.
    for (DrawItem& i : items)
        if (i.transparent == transparent) list.push_back(&i);
    if (list.empty()) return;
    if (transparent) {
        // Far to near, as blending needs what lies behind to be drawn already. Being stable, the
        // sort keeps equal depths in the order they were collected.
        std::stable_sort(list.begin(), list.end(), [](const DrawItem* a, const DrawItem* b) { return a->depth > b->depth; });
    } else {
        // Depth testing settles what is in front, so opaque items are free to be ordered by state.
        // Comparing addresses has no meaning beyond bringing equal programs, materials, meshes and
        // ranges next to each other, which the runs below depend on.
        std::stable_sort(list.begin(), list.end(), [](const DrawItem* a, const DrawItem* b) {
            if (a->program != b->program) return a->program < b->program;
            if (a->material != b->material) return a->material < b->material;
            if (a->mesh != b->mesh) return a->mesh < b->mesh;
            if (a->submesh != b->submesh) return a->submesh < b->submesh;
            return a->firstIndex < b->firstIndex;
        });
    }
    instanceData.clear();
    // Written in the sorted order, so a run of equal items is also one unbroken stretch of
    // instance data.
    for (const DrawItem* i : list) instanceData.insert(instanceData.end(), i->instance, i->instance + INSTANCE_FLOATS);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * 4), instanceData.data(), GL_STREAM_DRAW);
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against depth but do not write it; otherwise a near one
        // would hide things drawn after it that should show through.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    glEnable(GL_DEPTH_TEST);
    glActiveTexture(GL_TEXTURE0);
    std::size_t i = 0;
    while (i < list.size()) {
        std::size_t j = i + 1;
        const DrawItem& first = *list[i];
        // Extends the run over neighbours that need the same state. Transparent items are drawn
        // one by one so that the far-to-near order is kept.
        if (!transparent)
            while (j < list.size() && list[j]->program == first.program && list[j]->material == first.material &&
                   list[j]->mesh == first.mesh && list[j]->submesh == first.submesh && list[j]->firstIndex == first.firstIndex &&
                   list[j]->texture == first.texture)
                ++j;
        PrepareProgram(*first.program);
        glBindTexture(GL_TEXTURE_2D, first.texture);
        glBindVertexArray(first.mesh->vao);
        // An attribute pointer takes the buffer bound at the time of the call, so the instance
        // buffer must be bound before the loop.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // The run's start is built into the pointers, as a draw call here always counts its
        // instances from 0. The item at i = 3 starts at byte 288.
        const std::size_t base = i * INSTANCE_FLOATS * 4;
        // The 24 floats are read as six groups of four at locations 4 to 9: four matrix columns,
        // the tint and the extras. A divisor of 1 moves them on per instance instead of per
        // vertex.
        for (int c = 0; c < 6; ++c) {
            const unsigned location = static_cast<unsigned>(4 + c);
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, INSTANCE_FLOATS * 4, reinterpret_cast<void*>(base + static_cast<std::size_t>(c) * 16));
            glVertexAttribDivisor(location, 1);
        }
        const auto [subFirst, subCount] = first.mesh->submeshes[static_cast<std::size_t>(first.submesh)];
        // The part's range counts from the start of the joined index buffer, as the sub-mesh's
        // does; either becomes a byte offset at 4 bytes per index.
        const int start = first.firstIndex >= 0 ? first.firstIndex : subFirst;
        const int count = first.firstIndex >= 0 ? first.indexCount : subCount;
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<std::size_t>(start) * 4),
                                static_cast<int>(j - i));
        ++stats.drawCalls;
        stats.instances += static_cast<int>(j - i);
        i = j;
    }
    glBindVertexArray(0);
    // Depth writing is put back on because clearing the depth buffer also obeys this switch.
    glDepthMask(GL_TRUE);
}

// Camera-facing quads --------------------------------------------------------------------------

namespace {
struct DynamicBatch {
    unsigned texture;
    int firstIndex, count;
};
std::vector<DynamicBatch>& DynamicBatches() {
    // Filled by CollectDynamic and read by DrawDynamic for the same camera, so the two must run as
    // a pair. The vector is reused and deliberately outlives everything else.
    static auto* b = new std::vector<DynamicBatch>();
    return *b;
}
}  // namespace

void GlRenderer::State::AddQuad(const Vector3 (&p)[4], const Color& color, const Vector2 (&uv)[4]) {
    const unsigned base = static_cast<unsigned>(dynamicVertices.size() / VERTEX_FLOATS);
    for (int k = 0; k < 4; ++k) {
        // Follows the mesh layout so that the scene's vertex shader fits. The upward normal is
        // only a filler, as the quads are drawn unlit.
        const float v[VERTEX_FLOATS] = {p[k].x, p[k].y, p[k].z, 0, 1, 0, uv[k].x, uv[k].y, color.r, color.g, color.b, color.a};
        dynamicVertices.insert(dynamicVertices.end(), v, v + VERTEX_FLOATS);
    }
    // Two triangles, 0-1-2 and 0-2-3, counted from the quad's first vertex: the second quad uses
    // 4, 5, 6, 4, 6, 7.
    for (const unsigned k : {0u, 1u, 2u, 0u, 2u, 3u}) dynamicIndices.push_back(base + k);
}

void GlRenderer::State::CollectDynamic(Camera& camera) {
    dynamicVertices.clear();
    dynamicIndices.clear();
    auto& batches = DynamicBatches();
    batches.clear();
    // The quads are built for one camera's axes, which is why all of them are collected again for
    // the next camera.
    const Vector3 camRight = camera.transform()->Right(), camUp = camera.transform()->Up();
    const int mask = camera.cullingMask;
    auto begin = [&](unsigned texture) {
        const int at = static_cast<int>(dynamicIndices.size());
        // Continues the last run when the texture is the same, so neighbouring sprites from one
        // texture share a draw call.
        if (batches.empty() || batches.back().texture != texture) batches.push_back({texture, at, 0});
    };
    // The count is taken from the start of the run, not from the last begin: two quads of one
    // texture give 6 and then 12.
    auto end = [&] { batches.back().count = static_cast<int>(dynamicIndices.size()) - batches.back().firstIndex; };
    // A strip through points, widened towards the camera.
    auto strip = [&](const std::vector<Vector3>& points, float w0, float w1, Color c0, Color c1) {
        const std::size_t n = points.size();
        if (n < 2) return;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            const float t0 = static_cast<float>(i) / static_cast<float>(n - 1), t1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            const Vector3 a = points[i], b = points[i + 1];
            // The side direction is at right angles to both the segment and the line of sight, so
            // the strip turns its flat side to the camera. It vanishes for repeated points or a
            // segment seen end-on, and the camera's right replaces it.
            Vector3 side = Vector3::Cross(b - a, a - cameraPosition).Normalized();
            if (side.SqrMagnitude() == 0) side = camRight;
            // Widths run evenly by point number, not by length, and are halved because they reach
            // out to both sides. From 1 to 0 over three points, the full widths are 1, 0.5 and 0.
            const float wa = (w0 + (w1 - w0) * t0) * 0.5f, wb = (w0 + (w1 - w0) * t1) * 0.5f;
            const Vector3 q[4] = {a - side * wa, a + side * wa, b + side * wb, b - side * wb};
            const Vector2 uv[4] = {{t0, 0}, {t0, 1}, {t1, 1}, {t1, 0}};
            const Color ca = Color::Lerp(c0, c1, t0), cb = Color::Lerp(c0, c1, t1);
            // AddQuad takes one colour, so each segment gets the middle between the colours of its
            // ends.
            AddQuad(q, Color::Lerp(ca, cb, 0.5f), uv);
        }
    };
    Renderer::ForEach([&](Renderer* r) {
        const RendererKind kind = r->Kind();
        if (kind == RendererKind::Mesh || kind == RendererKind::Other) return;
        if (!r->IsDrawn() || !(mask & (1 << (r->gameObject()->Layer() & 31)))) return;
        if (kind == RendererKind::Sprite) {
            auto* sprite = static_cast<SpriteRenderer*>(r);
            Sprite* sp = sprite->sprite.Get();
            // A sprite renderer without a sprite has neither size nor picture and is passed over.
            if (!sp) return;
            const Bounds b = sp->bounds();
            const Matrix4x4& m = r->transform()->LocalToWorldMatrix();
            const float x0 = b.center.x - b.extents.x, x1 = b.center.x + b.extents.x;
            const float y0 = b.center.y - b.extents.y, y1 = b.center.y + b.extents.y;
            const Vector3 q[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x0, y1, 0}), m.MultiplyPoint3x4({x1, y1, 0}),
                                  m.MultiplyPoint3x4({x1, y0, 0})};
            const Texture2D* tex = sp->texture();
            const float tw = tex ? static_cast<float>(tex->Width()) : 1, th = tex ? static_cast<float>(tex->Height()) : 1;
            const Rect rect = sp->rect();
            // The sprite's rectangle is in texture pixels: XMin 32 in a texture 128 wide gives u =
            // 0.25. Flipping only swaps the uvs, so the corners and the place stay the same.
            float u0 = rect.XMin() / tw, u1 = rect.XMax() / tw, v0 = rect.YMin() / th, v1 = rect.YMax() / th;
            if (sprite->flipX) std::swap(u0, u1);
            if (sprite->flipY) std::swap(v0, v1);
            const Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
            Color c = sprite->color;
            if (const Material* mat = r->SharedMaterial()) c = c * mat->color();
            begin(TextureId(tex));
            AddQuad(q, c, uv);
            end();
        } else if (kind == RendererKind::Line) {
            auto* line = static_cast<LineRenderer*>(r);
            std::vector<Vector3> pts = line->GetPositions();
            // strip works in world space, so local points are moved there first. The widths are
            // not scaled by the transform.
            if (!line->useWorldSpace)
                for (Vector3& p : pts) p = r->transform()->TransformPoint(p);
            // Repeating the first point gives the closing segment, and the colour and width then
            // run on to the end at that point.
            if (line->loop && !pts.empty()) pts.push_back(pts.front());
            begin(white);
            strip(pts, line->startWidth * line->widthMultiplier, line->endWidth * line->widthMultiplier, line->startColor, line->endColor);
            end();
        } else if (kind == RendererKind::Trail) {
            auto* trail = static_cast<TrailRenderer*>(r);
            std::vector<Vector3> pts;
            for (int i = 0; i < trail->PositionCount(); ++i) pts.push_back(trail->GetPosition(i));
            // The recorded points stop short of where the object is now; adding its position joins
            // the trail to it. Reversed, the start width and colour belong to this head.
            pts.push_back(r->transform()->Position());
            std::reverse(pts.begin(), pts.end());  // from the head (start) to the oldest point (end)
            begin(white);
            strip(pts, trail->startWidth * trail->widthMultiplier, trail->endWidth * trail->widthMultiplier, trail->startColor, trail->endColor);
            end();
        }
    });
    ParticleSimulation::ForEachSystem([&](ParticleSystem& system) {
        if (!system.IsActiveAndEnabled() || system.ParticleCount() == 0) return;
        if (!(mask & (1 << (system.gameObject()->Layer() & 31)))) return;
        const bool local = system.simulationSpace == ParticleSystemSimulationSpace::Local;
        const Texture2D* texture = system.texture.Get();
        if (!texture) {
            // Plain squares would stand in for the missing picture: nothing is drawn instead.
            if (untexturedParticles.insert(system.gameObject()->name).second)
                Debug::LogErrorFormat("Particle system \"{0}\" has no texture: its particles are not drawn",
                                      system.gameObject()->name);
            // The first time a name comes up it is logged; the set keeps it from being logged
            // again each frame.
            return;
        }
        const Matrix4x4& m = system.transform()->LocalToWorldMatrix();
        begin(TextureId(texture));
        for (const Particle& p : system.Particles()) {
            // Only local simulation needs the system's matrix; world-space particles stay where
            // they are when the system moves. The size is not scaled in either case.
            const Vector3 at = local ? m.MultiplyPoint3x4(p.position) : p.position;
            const float h = p.startSize * 0.5f;
            const Vector3 q[4] = {at - camRight * h - camUp * h, at - camRight * h + camUp * h, at + camRight * h + camUp * h,
                                  at + camRight * h - camUp * h};
            static const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            Color c = p.startColor;
            // Alpha stays full through the first half of the life and then falls evenly: with 1
            // second left of 4, the factor is 1 / 4 * 2 = 0.5. A lifetime of 0 is left out to
            // avoid dividing by it.
            if (p.startLifetime > 0) c.a *= std::clamp(p.remainingLifetime / p.startLifetime * 2.0f, 0.0f, 1.0f);
            AddQuad(q, c, uv);
        }
        end();
    });
}

void GlRenderer::State::DrawDynamic() {
    auto& batches = DynamicBatches();
    if (batches.empty() || dynamicIndices.empty()) return;
    Program& p = programs.For("Unlit");
    if (!p.id) return;
    glBindVertexArray(dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, dynamicVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicVertices.size() * 4), dynamicVertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dynamicIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynamicIndices.size() * 4), dynamicIndices.data(), GL_STREAM_DRAW);
    const int stride = VERTEX_FLOATS * 4;
    for (unsigned a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(32));
    // One identity instance.
    for (unsigned a = 4; a < 10; ++a) glDisableVertexAttribArray(a);
    // With the arrays off, the shader reads these constants for every vertex: the identity matrix
    // in 4 to 7, a white tint in 8 and a visibility of 1 in 9. They belong to the context, not to
    // the vertex array, so they are set for each use.
    glVertexAttrib4f(4, 1, 0, 0, 0);
    glVertexAttrib4f(5, 0, 1, 0, 0);
    glVertexAttrib4f(6, 0, 0, 1, 0);
    glVertexAttrib4f(7, 0, 0, 0, 1);
    glVertexAttrib4f(8, 1, 1, 1, 1);
    glVertexAttrib4f(9, 1, 0, 0, 0);
    PrepareProgram(p);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    // The quads are blended over the scene and do not write depth, so overlapping particles do not
    // cut holes into each other.
    glDepthMask(GL_FALSE);
    // Flipped transforms and strips may show either side, so both are drawn.
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    for (const DynamicBatch& b : batches) {
        if (b.count <= 0) continue;
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(static_cast<std::size_t>(b.firstIndex) * 4));
        ++stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// UI -------------------------------------------------------------------------------------------

void GlRenderer::State::UiVertex(const Vector3& p, Vector2 uv, const Color& c) {
    const float v[UI_FLOATS] = {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
    uiVertices.insert(uiVertices.end(), v, v + UI_FLOATS);
}

void GlRenderer::State::BuildCanvas(const Canvas& canvas, bool overlay, const Matrix4x4* worldToPixels) {
    const auto& clips = canvas.Clips();
    // Scissor rectangles of the clips, in drawable pixels.
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes(clips.size());
    // Canvas coordinates are in Screen units, while scissor rectangles are in drawable pixels.
    // With a Screen width of 1280 on 2560 drawable pixels the factor is 2; a Screen size of 0
    // counts as 1 to avoid dividing by it.
    const float sx = static_cast<float>(Window::DrawableWidth()) / static_cast<float>(std::max(Screen::Width(), 1));
    const float sy = static_cast<float>(Window::DrawableHeight()) / static_cast<float>(std::max(Screen::Height(), 1));
    for (std::size_t i = 0; i < clips.size(); ++i) {
        // Starts inside out, so the first corner sets all four sides.
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const Vector3& corner : clips[i].corners) {
            Vector3 p = corner;
            if (!overlay && worldToPixels) {
                // World corners are taken through the camera to pixels, with the division by w
                // done by hand since this happens outside the shader. The scissor is the upright
                // box around the corners, even when the canvas is tilted.
                const Vector4 c = *worldToPixels * Vector4{corner.x, corner.y, corner.z, 1};
                p = c.w != 0 ? Vector3{c.x / c.w, c.y / c.w, 0} : Vector3::Zero();
            } else {
                p = {p.x * sx, p.y * sy, 0};
            }
            b.x0 = std::min(b.x0, p.x), b.y0 = std::min(b.y0, p.y), b.x1 = std::max(b.x1, p.x), b.y1 = std::max(b.y1, p.y);
        }
        // A parent listed earlier already has its box, itself cut by its own parents, so one
        // intersection covers the whole chain. Clips that do not overlap give an inside-out box,
        // which becomes size 0 below.
        if (clips[i].parent >= 0 && static_cast<std::size_t>(clips[i].parent) < i) {
            const Box& o = boxes[static_cast<std::size_t>(clips[i].parent)];
            b = {std::max(b.x0, o.x0), std::max(b.y0, o.y0), std::min(b.x1, o.x1), std::min(b.y1, o.y1)};
        }
        boxes[i] = b;
    }
    auto batchKeyFor = [&](unsigned texture, int clip) {
        UiBatch key;
        key.texture = texture;
        if (clip >= 0) {
            const Box& b = boxes[static_cast<std::size_t>(clip)];
            key.scissor = true;
            // Rounded outwards so that partly covered pixels are kept: 10.4 to 20.2 becomes x = 10
            // with a width of 11.
            key.sx = static_cast<int>(std::floor(b.x0));
            key.sy = static_cast<int>(std::floor(b.y0));
            key.sw = std::max(0, static_cast<int>(std::ceil(b.x1)) - key.sx);
            key.sh = std::max(0, static_cast<int>(std::ceil(b.y1)) - key.sy);
        }
        return key;
    };
    // Has to be called before an element's vertices are added, as it notes where a new run starts;
    // close() afterwards sets the count. If texture and scissor match the last run, that run
    // simply grows. Only the last run is looked at, since joining an earlier one would change the
    // drawing order.
    auto batchFor = [&](unsigned texture, int clip) {
        UiBatch key = batchKeyFor(texture, clip);
        const int at = static_cast<int>(uiVertices.size() / UI_FLOATS);
        if (!uiBatches.empty()) {
            const UiBatch& last = uiBatches.back();
            if (last.texture == key.texture && last.scissor == key.scissor && last.sx == key.sx && last.sy == key.sy &&
                last.sw == key.sw && last.sh == key.sh)
                return;
        }
        key.first = at;
        uiBatches.push_back(key);
    };
    auto close = [&] {
        if (!uiBatches.empty()) uiBatches.back().count = static_cast<int>(uiVertices.size() / UI_FLOATS) - uiBatches.back().first;
    };
    // The rectangle (x0, y0)-(x1, y1) of the element's space as two triangles; uv from the bottom left, clockwise.
    auto quad = [&](const Matrix4x4& m, float x0, float y0, float x1, float y1, const Vector2 (&uv)[4], const Color& c) {
        const Vector3 p[4] = {m.MultiplyPoint3x4({x0, y0, 0}), m.MultiplyPoint3x4({x0, y1, 0}), m.MultiplyPoint3x4({x1, y1, 0}),
                              m.MultiplyPoint3x4({x1, y0, 0})};
        for (const int k : {0, 1, 2, 0, 2, 3}) UiVertex(p[k], uv[k], c);
    };
    for (const CanvasElement& e : canvas.Elements()) {
        Graphic* g = e.graphic.Get();
        // Fully transparent elements are dropped here and cost neither vertices nor a change of
        // batch.
        if (!g || !g->DrawsGeometry() || e.alpha <= 0) continue;
        const RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        const Matrix4x4& m = rt->LocalToWorldMatrix();
        Color color = g->color;
        color.a *= e.alpha;
        if (auto* text = dynamic_cast<Text*>(g)) {
            const TextLayoutResult& layout = text->Layout();
            auto* ft = dynamic_cast<FreeTypeFont*>(&text->LayoutFont());
            int clipKey[4] = {0, 0, 0, 0};
            if (e.clip >= 0) {
                const UiBatch key = batchKeyFor(0, e.clip);
                // One is added to width and height so that an empty clip, which hides the label,
                // differs from no clip at all, which is all zeros.
                clipKey[0] = key.sx, clipKey[1] = key.sy, clipKey[2] = key.sw + 1, clipKey[3] = key.sh + 1;
            }
            TextLook& look = textLooks[text];
            // Read before any glyph is drawn: stored uvs point into the atlas, so they are only
            // good while its generation stays the same.
            const std::uint32_t generation = GlyphAtlas::Shared().Generation();
            if (look.id == text->GetInstanceID() && look.layoutVersion == text->LayoutVersion() &&
                look.atlasGeneration == generation && look.font == ft && look.alpha == e.alpha &&
                std::equal(clipKey, clipKey + 4, look.clip) && std::equal(&m.m00, &m.m00 + 16, &look.model.m00)) {
                // Unchanged: the glyphs drawn last time.
                std::size_t at = 0;
                for (const TextLook::Run& run : look.runs) {
                    // The runs are replayed through batchFor, because whether they can join the
                    // last batch depends on what was drawn before the label this time. The
                    // vertices are already transformed, which is why the model matrix is part of
                    // the comparison.
                    batchFor(run.texture ? TextureId(run.texture) : AtlasId(), e.clip);
                    uiVertices.insert(uiVertices.end(), look.vertices.begin() + static_cast<std::ptrdiff_t>(at),
                                      look.vertices.begin() + static_cast<std::ptrdiff_t>(at + static_cast<std::size_t>(run.floats)));
                    at += static_cast<std::size_t>(run.floats);
                    close();
                }
                continue;
            }
            look.id = text->GetInstanceID();
            look.layoutVersion = text->LayoutVersion();
            look.atlasGeneration = generation;
            look.font = ft;
            look.alpha = e.alpha;
            std::copy(clipKey, clipKey + 4, look.clip);
            look.model = m;
            look.runs.clear();
            look.vertices.clear();
            // Keeps what a glyph just added to the vertices.
            auto keep = [&](const Texture2D* texture, std::size_t from) {
                const int floats = static_cast<int>(uiVertices.size() - from);
                // Neighbouring glyphs from the same source are merged into one run, so plain text
                // is stored and replayed as a single run.
                if (!look.runs.empty() && look.runs.back().texture == texture) look.runs.back().floats += floats;
                else look.runs.push_back({texture, floats});
                look.vertices.insert(look.vertices.end(), uiVertices.begin() + static_cast<std::ptrdiff_t>(from), uiVertices.end());
            };
            for (const LaidGlyph& glyph : layout.glyphs) {
                const std::size_t from = uiVertices.size();
                Color c = glyph.color;
                c.a *= e.alpha;
                if (glyph.sprite) {
                    const Texture2D* tex = glyph.sprite->texture();
                    const float tw = tex ? static_cast<float>(tex->Width()) : 1, th = tex ? static_cast<float>(tex->Height()) : 1;
                    const Rect r = glyph.sprite->rect();
                    const float x0 = glyph.x + glyph.metrics.left, y0 = glyph.y + glyph.metrics.bottom;
                    const float x1 = x0 + glyph.metrics.width, y1 = y0 + glyph.metrics.height;
                    batchFor(TextureId(tex), e.clip);
                    const Vector2 uv[4] = {{r.XMin() / tw, r.YMin() / th}, {r.XMin() / tw, r.YMax() / th}, {r.XMax() / tw, r.YMax() / th},
                                           {r.XMax() / tw, r.YMin() / th}};
                    Color white = Color::White();
                    // An inline sprite keeps its own colours and takes over only the element's
                    // alpha, not the text colour.
                    white.a = e.alpha;
                    quad(m, x0, y0, x1, y1, uv, white);
                    close();
                    keep(tex, from);
                    continue;
                }
                // Any other kind of font only measures; its text takes up room, but just the
                // inline sprites are drawn.
                if (!ft) continue;
                FreeTypeFont::Drawn d;
                if (!ft->Draw(glyph.codePoint, glyph.size, d) || !d.ink) continue;
                // The measures that Draw gives are for a whole-number size, so they are scaled to
                // the size asked for: 14.4 rounds to 14 and gives k of about 1.029.
                const float k = glyph.size / std::max(std::round(glyph.size), 1.0f);
                const float x0 = glyph.x + d.left * k, y0 = glyph.y + d.bottom * k;
                const float x1 = x0 + static_cast<float>(d.area.width) * k, y1 = y0 + static_cast<float>(d.area.height) * k;
                const float inv = 1.0f / GlyphAtlas::SIZE;
                const float u0 = static_cast<float>(d.area.x) * inv, u1 = static_cast<float>(d.area.x + d.area.width) * inv;
                // The glyph's area counts rows from its top, so the top edge has the smaller v;
                // the uv list below therefore starts with vBottom for the lower left corner.
                const float vTop = static_cast<float>(d.area.y) * inv, vBottom = static_cast<float>(d.area.y + d.area.height) * inv;
                // AtlasId is asked after Draw, so that an atlas version moved by then is uploaded
                // before the label is shown.
                batchFor(AtlasId(), e.clip);
                const Vector2 uv[4] = {{u0, vBottom}, {u0, vTop}, {u1, vTop}, {u1, vBottom}};
                quad(m, x0, y0, x1, y1, uv, c);
                close();
                keep(nullptr, from);
            }
            continue;
        }
        Sprite* sprite = nullptr;
        auto* image = dynamic_cast<Image*>(g);
        if (image) sprite = image->sprite.Get();
        const Texture2D* tex = sprite ? sprite->texture() : nullptr;
        const Rect r = rt->rect();
        // Without a sprite the whole (white) texture is used, and the element appears in its plain
        // colour.
        Rect uvRect{0, 0, 1, 1};
        if (sprite && tex) {
            const Rect s = sprite->rect();
            uvRect = {s.x / static_cast<float>(tex->Width()), s.y / static_cast<float>(tex->Height()),
                      s.width / static_cast<float>(tex->Width()), s.height / static_cast<float>(tex->Height())};
        }
        auto uvAt = [&](float x, float y) {
            // Turns a point of the element into its share of the rectangle and that into the
            // sprite's part of the texture; a rectangle without width or height gives 0 instead of
            // a division by zero.
            const float fx = r.width != 0 ? (x - r.XMin()) / r.width : 0, fy = r.height != 0 ? (y - r.YMin()) / r.height : 0;
            return Vector2{uvRect.x + fx * uvRect.width, uvRect.y + fy * uvRect.height};
        };
        batchFor(TextureId(tex), e.clip);
        if (image && image->type == ImageType::Sliced && sprite && tex &&
            (sprite->border.x > 0 || sprite->border.y > 0 || sprite->border.z > 0 || sprite->border.w > 0)) {
            // Nine parts: the borders keep their pixel size (shrunk when the rectangle is smaller).
            const Vector4 b = sprite->border;
            // The border holds left, bottom, right and top. With 20 on both sides and a rectangle
            // 30 wide, the scale is 0.75: each side gets 15 and the middle shrinks to nothing
            // instead of the borders crossing.
            const float scaleX = std::min(1.0f, r.width / std::max(b.x + b.z, 1e-6f));
            const float scaleY = std::min(1.0f, r.height / std::max(b.y + b.w, 1e-6f));
            const float xs[4] = {r.XMin(), r.XMin() + b.x * scaleX, r.XMax() - b.z * scaleX, r.XMax()};
            const float ys[4] = {r.YMin(), r.YMin() + b.y * scaleY, r.YMax() - b.w * scaleY, r.YMax()};
            const Rect s = sprite->rect();
            const float tw = static_cast<float>(tex->Width()), th = static_cast<float>(tex->Height());
            // The uvs use the unscaled borders, so a shrunk border still shows its whole picture.
            const float us[4] = {s.XMin() / tw, (s.XMin() + b.x) / tw, (s.XMax() - b.z) / tw, s.XMax() / tw};
            const float vs[4] = {s.YMin() / th, (s.YMin() + b.y) / th, (s.YMax() - b.w) / th, s.YMax() / th};
            for (int yi = 0; yi < 3; ++yi)
                for (int xi = 0; xi < 3; ++xi) {
                    const Vector2 uv[4] = {{us[xi], vs[yi]}, {us[xi], vs[yi + 1]}, {us[xi + 1], vs[yi + 1]}, {us[xi + 1], vs[yi]}};
                    quad(m, xs[xi], ys[yi], xs[xi + 1], ys[yi + 1], uv, color);
                }
        } else if (image) {
            image->GetDrawnPolygon(polygon);
            // A fan from point 0: four points give the triangles 0-1-2 and 0-2-3. This needs a
            // convex outline, and fewer than three points draw nothing. The uvs follow the
            // position, so a partly filled image is cut off, not squeezed.
            for (std::size_t i = 1; i + 1 < polygon.size(); ++i)
                for (const std::size_t k : {std::size_t{0}, i, i + 1}) {
                    const Vector2 q = polygon[k];
                    UiVertex(m.MultiplyPoint3x4({q.x, q.y, 0}), uvAt(q.x, q.y), color);
                }
        } else {
            const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            quad(m, r.XMin(), r.YMin(), r.XMax(), r.YMax(), uv, color);
        }
        close();
    }
}

void GlRenderer::State::DrawUi(const Matrix4x4& vp, bool depthTest) {
    if (uiBatches.empty()) return;
    Program& p = programs.Ui();
    if (!p.id) return;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.Uniform("u_ViewProj"), 1, GL_FALSE, &vp.m00);
    glUniform1i(p.Uniform("u_MainTex"), 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * 4), uiVertices.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // World canvases can be hidden by the scene's solid objects; overlay canvases ignore depth and
    // lie over everything.
    if (depthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    for (const UiBatch& b : uiBatches) {
        if (b.count <= 0) continue;
        if (b.scissor) {
            // An empty scissor rectangle means the clip hides the element, so the run is passed
            // over.
            if (b.sw <= 0 || b.sh <= 0) continue;
            glEnable(GL_SCISSOR_TEST);
            glScissor(b.sx, b.sy, b.sw, b.sh);
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
        ++stats.drawCalls;
        ++stats.uiBatches;
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    // Emptied after drawing, so the next canvas starts afresh. World canvases are built and drawn
    // one at a time, while DrawFrame gathers all overlay canvases first and draws them in one go.
    uiVertices.clear();
    uiBatches.clear();
}

// Frame ----------------------------------------------------------------------------------------

void GlRenderer::RenderCamera(Camera& camera, RenderTexture* target) {
    State& st = *s;
    const auto started = std::chrono::steady_clock::now();
    // Null for a camera that draws to the window. The lookup comes before the binding, because
    // setting up a target leaves framebuffer 0 bound.
    TargetGpu* fbo = st.Target(target);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo ? fbo->fbo : 0);
    const Rect pr = camera.PixelRect();
    float scaleX = 1, scaleY = 1;
    // The camera's rectangle is in Screen units; only the window can have more drawable pixels
    // than that, so a render texture is left unscaled.
    if (!fbo) {
        scaleX = static_cast<float>(Window::DrawableWidth()) / static_cast<float>(std::max(Screen::Width(), 1));
        scaleY = static_cast<float>(Window::DrawableHeight()) / static_cast<float>(std::max(Screen::Height(), 1));
    }
    st.viewportX = static_cast<int>(pr.x * scaleX);
    st.viewportY = static_cast<int>(pr.y * scaleY);
    st.viewportW = std::max(1, static_cast<int>(pr.width * scaleX));
    st.viewportH = std::max(1, static_cast<int>(pr.height * scaleY));
    glViewport(st.viewportX, st.viewportY, st.viewportW, st.viewportH);
    // Clearing ignores the viewport but obeys the scissor, so a camera covering part of the window
    // clears only its own part.
    glEnable(GL_SCISSOR_TEST);
    glScissor(st.viewportX, st.viewportY, st.viewportW, st.viewportH);
    const Color bg = camera.backgroundColor;
    if (camera.clearFlags == CameraClearFlags::SolidColor || camera.clearFlags == CameraClearFlags::Skybox) {
        glClearColor(bg.r, bg.g, bg.b, bg.a);
        // Without depth writing on, the clear would leave the old depth values in place.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == CameraClearFlags::Depth) {
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
    const Matrix4x4 view = camera.WorldToCameraMatrix();
    const Matrix4x4 proj = camera.ProjectionMatrix();
    st.viewProj = Mul(proj, view);
    st.cameraPosition = camera.transform()->Position();
    st.cameraForward = camera.transform()->Forward();
    // The view has changed, so each program must get its per-camera uniforms again.
    st.prepared.clear();

    st.items.clear();
    // The planes come from the combined matrix and are therefore in world space, like the bounds
    // they are tested against.
    const auto planes = Frustum::CalculatePlanes(st.viewProj);
    st.CollectScene(camera, planes);
    st.CollectDynamic(camera);
    st.stats.prepareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();

    glEnable(GL_CULL_FACE);
    // The quads built here list their corners clockwise as seen from the front, and meshes are
    // taken the same way; OpenGL's default is the opposite.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    st.DrawItems(false);
    // Coming after the opaque items, the sky fills only the pixels they left free. It switches
    // culling off, hence the line that turns it on again.
    if (camera.clearFlags == CameraClearFlags::Skybox) st.DrawSky(camera, view, proj);
    glEnable(GL_CULL_FACE);
    // World-space canvases, inside the scene.
    const Matrix4x4 toPixels = Matrix4x4::Translate({static_cast<float>(st.viewportX), static_cast<float>(st.viewportY), 0}) *
                               Matrix4x4::Scale({static_cast<float>(st.viewportW) * 0.5f, static_cast<float>(st.viewportH) * 0.5f, 1}) *
                               Matrix4x4::Translate({1, 1, 0}) * st.viewProj;
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) {
        if (c->renderMode != RenderMode::WorldSpace) continue;
        if (!(camera.cullingMask & (1 << (c->gameObject()->Layer() & 31)))) continue;
        // toPixels is used just for the clips' scissor rectangles: after the division by w it maps
        // -1 to 1 onto the viewport, so 0 in a viewport 1280 wide at 0 becomes 640. The vertices
        // themselves stay in world space.
        st.BuildCanvas(*c, false, &toPixels);
        st.DrawUi(st.viewProj, true);
    }
    glEnable(GL_CULL_FACE);
    // After the sky and the world canvases, since transparent items blend with what is already
    // there and leave no depth behind to protect them from being painted over.
    st.DrawItems(true);
    st.DrawDynamic();
    glDisable(GL_CULL_FACE);

    if (fbo && target) {
        // Back into the model's pixels, for read-backs.
        auto& pixels = target->MutablePixels();
        pixels.resize(static_cast<std::size_t>(fbo->width) * fbo->height);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Waits until the GPU has finished drawing, so every camera with a target pays for this.
        // The rows arrive from the bottom, the order in which Texture2D.ReadPixels copies them.
        glReadPixels(0, 0, fbo->width, fbo->height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::DrawFrame() {
    State& st = *s;
    st.stats = {};
    const auto started = std::chrono::steady_clock::now();
    st.Sweep();
    // Must come before the cameras, because RenderCamera reads the elements of world-space
    // canvases.
    Canvas::RebuildAll();
    st.stats.uiMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    std::vector<Camera*> cameras = Camera::AllCameras();
    // Lower depths are drawn first, so higher ones end up on top; cameras of equal depth keep
    // their order.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Measured from the same start as uiMs, so the time for the canvases is contained in both
    // figures.
    st.stats.prepareMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Window::DrawableWidth(), Window::DrawableHeight());
    // When every camera draws into a texture, or there is none, nobody clears the window; it is
    // made black here so that no old picture shows under the overlay.
    if (cameras.empty() || std::none_of(cameras.begin(), cameras.end(), [](const Camera* c) { return !c->targetTexture; })) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* c : cameras)
        if (c->IsActiveAndEnabled()) c->Render();

    // Overlay canvases, after the scene.
    const auto uiStarted = std::chrono::steady_clock::now();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Window::DrawableWidth(), Window::DrawableHeight());
    // Maps Screen units to the full drawable area, with (0, 0) at the bottom left; the wide depth
    // range keeps elements with a z offset from being cut away.
    const Matrix4x4 screen = Matrix4x4::Ortho(0, static_cast<float>(Screen::Width()), 0, static_cast<float>(Screen::Height()), -100000, 100000);
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) {
        if (c->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        st.BuildCanvas(*c, true, nullptr);
    }
    const double uiMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - uiStarted).count();
    st.stats.prepareMs += uiMs;
    st.stats.uiMs += uiMs;
    // All overlay canvases go out together, so neighbouring runs with the same texture and scissor
    // are joined even across canvases.
    st.DrawUi(screen, false);
    DebugOverlay::Render();
    // Copied at the end, so LastFrame() gives the figures of a finished frame, not of one being
    // drawn.
    st.last = st.stats;
}

bool GlRenderer::ReadScreen(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    width = Window::DrawableWidth();
    height = Window::DrawableHeight();
    if (width <= 0 || height <= 0) return false;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Reads the picture that has not been presented yet; after presenting, the contents of the
    // back buffer are no longer defined.
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // OpenGL gives the bottom row first and image files want the top one, so row y is taken from
    // height - 1 - y.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.data() + static_cast<std::size_t>(height - 1 - y) * row, row, rgba.data() + static_cast<std::size_t>(y) * row);
    // Blending leaves alpha values below 255 in the window's buffer, which would make a saved
    // picture partly see-through.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool GlRenderer::WriteScreenshot(const std::string& path) {
    // Draws a fresh frame without presenting it, so the back buffer is sure to hold the picture
    // when ReadScreen looks at it.
    DrawFrame();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!ReadScreen(rgba, w, h)) {
        Debug::LogErrorFormat("The screenshot {0} cannot be taken: nothing was drawn.", path);
        return false;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, rgba.data(), w * 4)) {
        Debug::LogErrorFormat("The screenshot {0} cannot be written.", path);
        return false;
    }
    Debug::LogFormat("Screenshot written to {0} ({1} x {2}; {3} draw calls, {4} meshes, {5} culled).", path, w, h, s->last.drawCalls,
                     s->last.instances, s->last.culled);
    return true;
}

}  // namespace engine::gl
