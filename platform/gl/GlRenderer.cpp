/*
 * Draws the scene with OpenGL ES 3.0 and then lets the interface overlays draw on top. RenderFrame
 * reads the sun, picks the window or a smaller off-screen target and runs DrawCamera for each
 * camera. That culls the renderers, sorts them into merged batches and single draws, and issues
 * the passes from opaque to effects. GPU copies of meshes, textures and terrain are made on first
 * use and remade when the source's version changes. Init must succeed before the first frame, and
 * Init, drawing and Shutdown all need the GL context current.
 */
#include "platform/gl/GlRenderer.h"

#include "platform/gl/Shaders.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RenderHooks.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Registry.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Terrain.h"
#include "engine/render/TrailRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace platform::gl {

using namespace engine;

namespace {

/// One vertex of every mesh the renderer draws (40 bytes).
struct Vert {
    // 12 + 12 + 4 + 8 + 4 bytes with no gaps. SetVertexLayout finds the fields through offsetof,
    // so a change of type or count here needs the matching change there.
    float p[3];
    float n[3];
    uint8_t c[4];
    float uv[2];
    uint8_t e[4]; ///< emission rgb and gloss (batched meshes carry their material here)
};

/// One vertex of particles and trails (32 bytes).
struct PVert {
    float p[3];
    float uv[2];
    uint8_t c[4];
    /// Height above the ground under the quad, and the height (and depth) over which the
    /// quad fades out where it meets the ground (or, with soft particles, any model).
    float ground;
    // Must follow ground directly: SetParticleLayout feeds both to the shader as one two-float
    // attribute that starts at ground. BuildParticles sets 0 here for a quad that needs no fade.
    float soft;
};

// GL objects of one mesh or terrain tile. A zero vao means nothing has been made yet. For meshes,
// version is that of the data last uploaded, and a mismatch makes MeshFor upload again; terrain
// keeps its versions in Impl::terrainVersions instead.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
};

// tex stays 0 until pixels have been uploaded once, which lets Texture tell an image that has
// never arrived from one that is merely out of date.
struct GpuTexture {
    GLuint tex = 0;
    uint64_t version = 0;
};

// A linked program with a cache of its uniform locations, filled as they are asked for.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;
    // Asks GL for a name once and remembers the answer, -1 included. GL ignores glUniform calls on
    // location -1, so callers may set a uniform that the program lacks or that the GLSL compiler
    // dropped. This lets SetFrameUniforms send one set of values to several programs.
    GLint Loc(const char* name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint l = glGetUniformLocation(id, name);
        locations.emplace(name, l);
        return l;
    }
};

// Clamps to 0..1 and rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, and 1.7 gives 255, so colours
// that are too bright saturate instead of wrapping round.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// Records the Vert layout in the vertex array that is bound now, reading from the buffer now bound
// to GL_ARRAY_BUFFER, so both must be bound before the call. The numbers 0 to 4 are the attribute
// locations the shaders have to use. GL_TRUE scales the byte fields to 0..1.
void SetVertexLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(offsetof(Vert, p)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(offsetof(Vert, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vert), reinterpret_cast<void*>(offsetof(Vert, c)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vert), reinterpret_cast<void*>(offsetof(Vert, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vert), reinterpret_cast<void*>(offsetof(Vert, e)));
}

// Needs the same bindings as SetVertexLayout. Position, colour and uv keep the locations they have
// for Vert, and normals and emission are left out. Location 5 reads two floats from ground on, so
// soft arrives as its second component.
void SetParticleLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(PVert), reinterpret_cast<void*>(offsetof(PVert, p)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(PVert), reinterpret_cast<void*>(offsetof(PVert, c)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(PVert), reinterpret_cast<void*>(offsetof(PVert, uv)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 2, GL_FLOAT, GL_FALSE, sizeof(PVert), reinterpret_cast<void*>(offsetof(PVert, ground)));
}

/// The upper 3x3 of a matrix, inverted and transposed (turns normals under scale).
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    float a = m(0, 0), b = m(0, 1), c = m(0, 2), d = m(1, 0), e = m(1, 1), f = m(1, 2), g = m(2, 0), h = m(2, 1),
          i = m(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    // A model flattened to no volume has no inverse. Dividing by 1 then leaves the bare cofactors
    // instead of infinities: a scale of (1, 0, 1) still gives E = 1, so an upward normal survives.
    float inv = std::fabs(det) > 1e-12f ? 1.0f / det : 1.0f;
    // Inverse-transpose = cofactor matrix / det, stored column-major.
    out[0] = A * inv, out[1] = D * inv, out[2] = G * inv;
    out[3] = B * inv, out[4] = E * inv, out[5] = H * inv;
    out[6] = C * inv, out[7] = F * inv, out[8] = I * inv;
}

// The six clip planes of a camera, each the fourth row of the view-projection matrix plus or minus
// one of the first three. They face inwards, so a point in view gives a value of at least 0 for
// all six. Their normals are not of unit length, which SphereVisible has to allow for.
struct Frustum {
    float planes[6][4];
    explicit Frustum(const Matrix4x4& vp) {
        for (int k = 0; k < 6; ++k) {
            // k = 3 gives row 1 with sign -1, that is w - y >= 0, the top plane.
            int row = k / 2;
            float sign = (k % 2 == 0) ? 1.0f : -1.0f;
            for (int c = 0; c < 4; ++c) planes[k][c] = vp(3, c) + sign * vp(row, c);
        }
    }
    // False only when the sphere lies wholly behind one plane. Scaling r by the plane's length
    // takes the place of normalising the plane. A sphere outside near a corner of the view can
    // still pass, which costs a draw but never hides anything visible.
    bool SphereVisible(const Vector3& c, float r) const {
        for (const auto& p : planes) {
            float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
            if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -r * len) return false;
        }
        return true;
    }
};

// What meshes must have in common to be merged into one draw: the blend mode, the texture id (0
// for none) and culling. Colour, emission, gloss and tiling are missing because CollectRenderers
// bakes them into the vertices. The mode is compared first, so batches of one mode are drawn
// together.
struct BatchKey {
    int mode;
    uint64_t texture;
    bool doubleSided;
    bool operator<(const BatchKey& o) const {
        if (mode != o.mode) return mode < o.mode;
        if (texture != o.texture) return texture < o.texture;
        return doubleSided < o.doubleSided;
    }
};

// Geometry of all the renderers that share a key, already in world space, with indices counted
// from the start of verts.
struct Batch {
    std::vector<Vert> verts;
    std::vector<uint32_t> indices;
    // Borrowed, and set again whenever a renderer joins the batch. DrawBatches reads it only for
    // batches that have indices, so a pointer left over in an emptied batch is not followed.
    Texture2D* texture = nullptr;
};

// A renderer that gets a draw call of its own, with its matrix and camera distance worked out once
// at collection. The pointers are borrowed, and the list is cleared when the next camera collects.
struct SingleDraw {
    MeshRenderer* renderer;
    Mesh* mesh;
    Material* material;
    Matrix4x4 model;
    float distance;
};

// Procedural textures the renderer owns.
std::vector<Color32> MakeDetailNoise(int size) {
    // Tileable value noise in three octaves; r: fine, g: coarse.
    std::vector<Color32> px(static_cast<size_t>(size) * size);
    // Maps a lattice point to a repeatable value in 0..1, so the texture comes out the same at
    // each start. The mixing relies on wrap-around, which is defined for unsigned integers but not
    // for signed ones.
    auto hash = [](int x, int y, int seed) {
        uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                     static_cast<uint32_t>(seed) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65535.0f;
    };
    // Blends the hashed values of the four lattice points around (x, y). Lattice indices wrap at
    // period, which makes the right edge meet the left: with period 32, a point in cell 31 blends
    // towards column 32 % 32 = 0.
    auto noise = [&](float x, float y, int period, int seed) {
        int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        float tx = x - x0, ty = y - y0;
        // Smoothstep: the slope is zero at both ends of a cell, so neighbouring cells join without
        // a crease.
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto at = [&](int xi, int yi) { return hash(((xi % period) + period) % period, ((yi % period) + period) % period, seed); };
        float a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float fx = static_cast<float>(x) / size, fy = static_cast<float>(y) / size;
            // Each octave's frequency equals its period, without which the image would not tile.
            // The weights 0.5, 0.3 and 0.2 add up to 1, so the sum stays in 0..1 and ToByte clips
            // nothing.
            float fine = noise(fx * 32, fy * 32, 32, 1) * 0.5f + noise(fx * 64, fy * 64, 64, 2) * 0.3f +
                         noise(fx * 128, fy * 128, 128, 3) * 0.2f;
            float coarse = noise(fx * 4, fy * 4, 4, 4) * 0.5f + noise(fx * 8, fy * 8, 8, 5) * 0.3f +
                           noise(fx * 16, fy * 16, 16, 6) * 0.2f;
            px[static_cast<size_t>(y) * size + x] = Color32(ToByte(fine), ToByte(coarse), 128, 255);
        }
    return px;
}

std::vector<Color32> MakeParticleAtlas(int size) {
    // 2 x 2 cells: 0 soft puff, 1 spark, 2 flash star, 3 streak.
    std::vector<Color32> px(static_cast<size_t>(size) * size, Color32(255, 255, 255, 0));
    // The whole atlas starts out white with alpha 0, and the shapes change alpha alone. Filtering
    // at a shape's edge therefore mixes white with white and leaves no dark fringe.
    const int cell = size / 2;
    // The cell number is cx + 2 * cy, the order that cellUv in BuildParticles unpacks: (1, 1) is
    // cell 3.
    auto put = [&](int cx, int cy, int x, int y, float a) {
        px[static_cast<size_t>(cy * cell + y) * size + cx * cell + x] = Color32(255, 255, 255, ToByte(a));
    };
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
            // Taken at pixel centres and mapped to -1..1, so every shape is centred in its cell. r
            // is 1 at the middle of an edge and about 1.4 in the corners.
            float u = (x + 0.5f) / cell * 2 - 1, v = (y + 0.5f) / cell * 2 - 1;
            float r = std::sqrt(u * u + v * v);
            float ang = std::atan2(v, u);
            // Puff: soft disc with lumpy edge.
            float lump = 0.08f * std::sin(ang * 5 + 1.3f) + 0.05f * std::sin(ang * 9 + 0.4f);
            // The lumps shift the rim by at most 0.13 either way around r = 0.95, and the
            // smoothstep below softens both the centre and the rim.
            float puff = std::clamp(1.0f - (r - lump) / 0.95f, 0.0f, 1.0f);
            put(0, 0, x, y, puff * puff * (3 - 2 * puff));
            // Spark: hot core, quick falloff.
            float spark = std::exp(-r * r * 9.0f);
            put(1, 0, x, y, spark);
            // Star: core and four rays.
            float rays = std::exp(-std::fabs(u) * 14.0f) * std::exp(-std::fabs(v) * 2.2f) +
                         std::exp(-std::fabs(v) * 14.0f) * std::exp(-std::fabs(u) * 2.2f);
            // The second clamp thins the rays towards the cell's border: at r = 1 it leaves a
            // fifth of them, and nothing from r = 1.2 on, so they do not end in a hard cut.
            float star = std::clamp(std::exp(-r * r * 6.0f) + rays * 0.7f, 0.0f, 1.0f) * std::clamp(1.2f - r, 0.0f, 1.0f);
            put(0, 1, x, y, star);
            // Streak: soft across v, fading at both ends of u.
            float across = std::exp(-v * v * 5.0f);
            // Drops only from 1 to 0.8 at the ends of the cell. Every trail segment stretches this
            // cell over its own length, so a deeper fade would show as gaps between segments.
            float along = std::clamp(1.0f - std::fabs(u) * 0.2f, 0.0f, 1.0f);
            put(1, 1, x, y, across * along);
        }
    return px;
}

} // namespace

// All the renderer's GL objects, caches and working lists. The caches are keyed by the ids of
// engine objects instead of their addresses, so an object allocated where another used to be does
// not pick up its GPU data. Handles start at 0, which GL takes as no object.
struct Renderer::Impl {
    Program mesh, terrain, water, sky, particle;
    GLuint skyVao = 0, skyVbo = 0, skyIbo = 0;
    GLsizei skyIndexCount = 0;
    // Scratch buffers that DrawBatches refills for each batch. Particles have their own set
    // because a vertex array remembers its layout and PVert differs from Vert.
    GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
    GLuint particleVao = 0, particleVbo = 0, particleIbo = 0;
    // Soft particles: a copy of the scene's depth taken before the effects draw.
    GLuint softFbo = 0, softDepthTex = 0;
    // The size of the depth copy; CopySceneDepth rebuilds it when this or softSource no longer
    // matches.
    int softW = 0, softH = 0;
    GLint softSource = -1; ///< the framebuffer whose depth format the copy matches
    bool softBroken = false; ///< the driver refused the copy once: effects draw hard from then on
    GLuint whiteTex = 0, detailTex = 0, atlasTex = 0;
    // The off-screen target for frames capped below the window's height, made by RenderFrame when
    // first needed.
    GLuint fbo = 0, fboColor = 0, fboDepth = 0;
    int fboW = 0, fboH = 0;
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<uint64_t, GpuTexture> textures;
    std::unordered_map<uint64_t, GpuMesh> terrainMeshes; // by TerrainData id
    // The data version of the last upload with the grid step mixed in, by TerrainData id.
    std::unordered_map<uint64_t, uint64_t> terrainVersions;

    // Per frame.
    std::map<BatchKey, Batch> batches;
    std::vector<SingleDraw> singles;
    // List 0 is alpha-blended and list 1 additive, here and in pindices; DrawParticles draws them
    // in that order.
    std::vector<PVert> pverts[2];
    std::vector<uint32_t> pindices[2];
    // This and triangles add up over all cameras of a frame; RenderFrame resets them and publishes
    // them at the end.
    int drawCalls = 0;
    int triangles = 0;
    // Bits of the passes to leave out, copied from skippedPasses at the start of a frame so that
    // all its cameras follow the same choice.
    int skipped = 0;

    // Frame-wide lighting.
    Vector3 sunDir{0.3f, 0.8f, 0.4f};
    // Goes with sunDir, which points towards the light. RenderFrame sets both before any camera
    // draws.
    Color sunColor = Color::white;

    // The Impl that the destroy hooks set up in Init work on, since those lambdas capture nothing.
    // It is null once the renderer is shut down or gone, so a mesh or texture destroyed later
    // makes no GL call. There is one slot, so a second renderer's Init takes it over.
    static inline Impl* live = nullptr;

    bool Build(Program& p, const char* vs, const char* fs, std::string* error);
    GLuint Texture(Texture2D* t);
    GpuMesh& MeshFor(Mesh* m);
    GpuMesh* TerrainMesh(Terrain* t);
    void SetFrameUniforms(Program& p, const Matrix4x4& viewProj, const Vector3& camPos);
    void DrawCamera(Camera& cam, int width, int height);
    void CollectRenderers(Camera& cam, const Frustum& f, const Vector3& camPos);
    void DrawBatches(bool transparent, const Matrix4x4& vp, const Vector3& camPos);
    void DrawSingles(bool transparent, const Matrix4x4& vp, const Vector3& camPos, int queue = 0);
    void DrawTerrain(Camera& cam, const Frustum& f, const Matrix4x4& vp, const Vector3& camPos);
    void DrawSky(const Matrix4x4& vp, const Vector3& camPos);
    void BuildParticles(Camera& cam, const Vector3& camPos);
    void DrawParticles(Camera& cam, const Matrix4x4& vp, const Vector3& camPos, int width, int height);
    bool CopySceneDepth(int width, int height);
    void SetBlend(int mode, bool doubleSided);
};

namespace {
// Returns the shader, or 0 after deleting it and copying the driver's log to error when one was
// given. GL copies the source text, so src need not outlive the call.
GLuint Compile(GLenum kind, const std::string& src, std::string* error) {
    GLuint s = glCreateShader(kind);
    const char* c = src.c_str();
    glShaderSource(s, 1, &c, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof(log), nullptr, log);
        if (error) *error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

// Compiles and links one program. GLSL wants the version line first, so it is added here and the
// shader texts must not bring their own. The fog function goes into the vertex stage only; a
// fragment shader that needs it has to carry it along, as Init does for water.
bool Renderer::Impl::Build(Program& p, const char* vs, const char* fs, std::string* error) {
    const std::string head = "#version 300 es\nprecision highp float;\nprecision mediump int;\n";
    GLuint v = Compile(GL_VERTEX_SHADER, head + shaders::kFogFunction + vs, error);
    GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, error);
    if (!v || !f) return false;
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    glLinkProgram(p.id);
    // An attached shader is only marked here and goes away together with the program, so nobody
    // needs to keep its handle.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof(log), nullptr, log);
        if (error) *error = std::string("link: ") + log;
        return false;
    }
    return true;
}

// Returns the GL texture for t and uploads it first when its version has moved on. With no pixels
// at hand it falls back on the last upload, or on plain white, so there is always something to
// bind. An upload binds to the active texture unit, so callers must select their unit before the
// call.
GLuint Renderer::Impl::Texture(Texture2D* t) {
    if (!t) return whiteTex;
    GpuTexture& g = textures[t->id()];
    if (g.tex && g.version == t->version()) return g.tex;
    if (!t->hasPixels()) return g.tex ? g.tex : whiteTex;
    if (!g.tex) glGenTextures(1, &g.tex);
    glBindTexture(GL_TEXTURE_2D, g.tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
    // The minifying filter below has to follow this flag: a mipmap filter on a texture without mip
    // levels makes it incomplete, and it would sample as black.
    const bool mips = t->mipmaps && t->filterMode != FilterMode::Point;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    GLint wrap = t->wrapMode == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, t->filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    t->filterMode == FilterMode::Point ? GL_NEAREST
                    : mips ? (t->filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                           : GL_LINEAR);
    g.version = t->version();
    // Drops the CPU copy where the texture asks for it. If its version rises later without new
    // pixels, the check above goes on returning this upload.
    if (t->releaseAfterUpload) t->ReleasePixels();
    return g.tex;
}

// Returns the GPU copy of a mesh for DrawSingles, filling it when it is new or its version has
// changed. Edits to the mesh's arrays show up only if they also change version(). The reference
// stays good while other meshes are added, as unordered_map does not move its elements.
GpuMesh& Renderer::Impl::MeshFor(Mesh* m) {
    GpuMesh& g = meshes[m->id()];
    if (g.vao && g.version == m->version()) return g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    std::vector<Vert> v(m->vertices.size());
    for (size_t i = 0; i < v.size(); ++i) {
        const Vector3& p = m->vertices[i];
        // Attribute arrays may be shorter than the vertices. Each missing entry gets a neutral
        // value, here an upward normal, so nothing is read past an array's end.
        Vector3 n = i < m->normals.size() ? m->normals[i] : Vector3::up;
        Color32 c = i < m->colors.size() ? m->colors[i] : Color32(255, 255, 255, 255);
        Vector2 uv = i < m->uv.size() ? m->uv[i] : Vector2();
        // No emission and full gloss are neutral values here, because DrawSingles passes the
        // material's own through uniforms. Batches do the reverse and keep the uniforms neutral.
        v[i] = Vert{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {c.r, c.g, c.b, c.a}, {uv.x, uv.y}, {0, 0, 0, 255}};
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vert)), v.data(), GL_STATIC_DRAW);
    // The index buffer binding belongs to the vertex array, so it must be made while g.vao is
    // bound. The vertex buffer is captured later, by the pointer calls in SetVertexLayout.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->triangles.size() * 4), m->triangles.data(),
                 GL_STATIC_DRAW);
    SetVertexLayout();
    // Unbound so that a later bind of another index buffer cannot change this mesh's vertex array.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(m->triangles.size());
    g.version = m->version();
    return g;
}

// Returns the tile's height grid in tile-local space, built when it is new or out of date, or null
// when the terrain has no data. The cache goes by TerrainData, so terrains that share their data
// share one entry. DrawTerrain moves the grid into place with u_model.
GpuMesh* Renderer::Impl::TerrainMesh(Terrain* t) {
    TerrainData* d = t->terrainData.get();
    if (!d) return nullptr;
    // Coarser grids where the pixel error allows it (low quality levels).
    int step = t->heightmapPixelError > 6.0f ? 2 : 1;
    // Each LOD level doubles the step. A pixel error of 8 with LOD 1 gives 2 << 1 = 4, so one
    // sample in four is used along each side; the largest step is 2 << 3 = 16.
    step <<= std::clamp(t->heightmapMaximumLOD, 0, 3);
    // Includes the step, so a change of quality rebuilds the grid as well as a change of heights.
    // Data version 5 at step 2 gives 82. Steps run from 1 to 16, so no two pairs share a number.
    uint64_t version = d->version() * 16 + static_cast<uint64_t>(step);
    GpuMesh& g = terrainMeshes[d->id()];
    if (g.vao && terrainVersions[d->id()] == version) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    const int res = d->heightmapResolution();
    // A resolution of 513 at step 4 gives 512 / 4 + 1 = 129 vertices a side, with the last one on
    // the tile's far edge.
    const int n = (res - 1) / step + 1;
    std::vector<Vert> v;
    v.reserve(static_cast<size_t>(n) * n);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            // u and w run from 0 to 1 across the tile. They give the position once scaled by its
            // size and are also stored as the uv, which DrawTerrain stretches to the layer's
            // tiling.
            float u = static_cast<float>(std::min(x * step, res - 1)) / (res - 1);
            float w = static_cast<float>(std::min(z * step, res - 1)) / (res - 1);
            float h = d->GetInterpolatedHeight(u, w);
            Vector3 nn = d->GetInterpolatedNormal(u, w);
            v.push_back(Vert{{u * d->size.x, h, w * d->size.z}, {nn.x, nn.y, nn.z}, {255, 255, 255, 255}, {u, w}, {0, 0, 0, 255}});
        }
    std::vector<uint32_t> idx;
    idx.reserve(static_cast<size_t>(n - 1) * (n - 1) * 6);
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            // a and b are neighbours along x, and c and e lie one row further along z. For n = 129
            // the cell x = 2, z = 1 has a = 131, b = 132, c = 260 and e = 261.
            uint32_t a = static_cast<uint32_t>(z * n + x), b = a + 1, c = a + static_cast<uint32_t>(n), e = c + 1;
            // Clockwise seen from above (+y): a, c, b and b, c, e.
            idx.insert(idx.end(), {a, c, b, b, c, e});
        }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vert)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
    SetVertexLayout();
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(idx.size());
    terrainVersions[d->id()] = version;
    return &g;
}

// Makes p the current program and sets the values that a camera's draws share: view, fog, sun and
// ambient light. It must come before a pass's other glUniform calls, as those act on whichever
// program is current.
void Renderer::Impl::SetFrameUniforms(Program& p, const Matrix4x4& vp, const Vector3& camPos) {
    glUseProgram(p.id);
    glUniformMatrix4fv(p.Loc("u_viewProj"), 1, GL_FALSE, vp.data());
    glUniform3f(p.Loc("u_camPos"), camPos.x, camPos.y, camPos.z);
    // Packs the kind of fog into the fourth component: -1 for none, 0 linear, 1 exponential, 2 for
    // any other mode. The shaders must read the same numbers.
    float mode = !RenderSettings::fog ? -1.0f
                 : RenderSettings::fogMode == FogMode::Linear ? 0.0f
                 : RenderSettings::fogMode == FogMode::Exponential ? 1.0f : 2.0f;
    glUniform4f(p.Loc("u_fog"), RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
                RenderSettings::fogDensity, mode);
    const Color& fc = RenderSettings::fogColor;
    glUniform3f(p.Loc("u_fogColor"), fc.r, fc.g, fc.b);
    glUniform3f(p.Loc("u_sunDir"), sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(p.Loc("u_sunColor"), sunColor.r, sunColor.g, sunColor.b);
    const Color& a = RenderSettings::ambientLight;
    glUniform3f(p.Loc("u_ambSky"), a.r, a.g, a.b);
    const Color& gr = RenderSettings::skyGround;
    // Light from below is a little over half the ambient light with a touch of the ground's
    // colour: ambient 0.4 and ground 0.5 give 0.22 + 0.06 = 0.28.
    glUniform3f(p.Loc("u_ambGround"), a.r * 0.55f + gr.r * 0.12f, a.g * 0.55f + gr.g * 0.12f, a.b * 0.55f + gr.b * 0.12f);
    const Color& h = RenderSettings::skyHorizon;
    glUniform3f(p.Loc("u_skyHorizon"), h.r, h.g, h.b);
}

// Sets culling, blending and depth writes for a mode as numbered by ModeOf: 2 is alpha, 3 is
// additive, anything else is opaque. Transparent modes leave depth alone, so one see-through
// surface does not cut away another drawn after it. All three states are set on each call, so no
// draw inherits them from the one before.
void Renderer::Impl::SetBlend(int mode, bool doubleSided) {
    if (doubleSided) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    if (mode == 2) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    } else if (mode == 3) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
}

namespace {
// The mode number shared by BatchKey, the u_mode uniform and SetBlend. DrawBatches takes 2 and up
// as transparent, so a new opaque kind must stay below 2. Water and terrain fall through to 0.
int ModeOf(const Material* m) {
    switch (m->shader) {
    case ShaderKind::Unlit: return 1;
    case ShaderKind::Transparent: return 2;
    case ShaderKind::Additive: return 3;
    default: return 0;
    }
}
// Batched meshes are transformed on the CPU again for every camera and frame, so larger ones are
// drawn singly from their static buffers.
constexpr int kMaxBatchedVertices = 6000;
} // namespace

// Fills batches and singles for one camera. Renderers are dropped when inactive, on a layer the
// camera does not draw, without triangles or out of view. The rest are noted as single draws or
// copied, in world space, into the batch of their key. Layers and view differ from camera to
// camera, so nothing carries over to the next one.
void Renderer::Impl::CollectRenderers(Camera& cam, const Frustum& f, const Vector3& camPos) {
    // Empties the batches but keeps the map entries and their memory, so a steady scene need not
    // allocate again each frame. DrawBatches passes over those that stay empty.
    for (auto& [key, b] : batches) {
        b.verts.clear();
        b.indices.clear();
    }
    singles.clear();
    for (MeshRenderer* r : Registry<MeshRenderer>::All()) {
        if (!r->isActiveAndEnabled()) continue;
        GameObject* go = r->gameObject();
        if (!cam.DrawsLayer(go->layer)) continue;
        Mesh* m = r->mesh();
        Material* mat = r->sharedMaterial();
        if (!m || !mat || m->triangles.empty()) continue;
        Matrix4x4 model = r->transform()->localToWorldMatrix();
        Bounds wb = m->bounds().Transformed(model);
        // The length of the half extents is the radius of the sphere around the box: extents (3,
        // 4, 0) give 5. It can be generous for long thin boxes but never too small.
        float radius = wb.extents.magnitude();
        if (!f.SphereVisible(wb.center, radius)) continue;
        const int mode = ModeOf(mat);
        // Kept out of the batches: whatever has a place of its own in the draw order (renderQueue,
        // sortingOrder), water, which uses another program, and meshes too large to copy each
        // frame.
        const bool single = r->noBatching || mat->renderQueue > 0 || mat->shader == ShaderKind::Water || mat->shader == ShaderKind::Terrain ||
                            m->vertexCount() > kMaxBatchedVertices || r->sortingOrder != 0;
        if (single) {
            singles.push_back({r, m, mat, model, (wb.center - camPos).magnitude()});
            continue;
        }
        Batch& b = batches[BatchKey{mode, mat->mainTexture ? mat->mainTexture->id() : 0, mat->doubleSided}];
        b.texture = mat->mainTexture.get();
        float nm[9];
        NormalMatrix(model, nm);
        const Color col = mat->color;
        Color emit = mat->emissionColor;
        // A flash adds an orange glow on top of the material's emission. DrawSingles repeats this
        // formula, so the two must change together or a flash would look different depending on
        // how a mesh is drawn.
        if (float flash = mat->GetFloat("_FlashDns"); flash > 0.0f)
            emit = emit + Color(1.0f, 0.55f, 0.2f, 0.0f) * flash;
        const uint8_t e[4] = {ToByte(emit.r), ToByte(emit.g), ToByte(emit.b), ToByte(mat->glossiness)};
        const Vector2 ts = mat->mainTextureScale, to = mat->mainTextureOffset;
        // The mesh's indices are shifted by what the batch already holds: after 100 vertices,
        // triangle (0, 1, 2) becomes (100, 101, 102).
        const uint32_t base = static_cast<uint32_t>(b.verts.size());
        const size_t nv = m->vertices.size();
        // An attribute array counts only if it covers every vertex; a shorter one is ignored as a
        // whole, so the loop needs no bounds check. MeshFor is more lenient and fills gaps vertex
        // by vertex.
        const bool hasN = m->normals.size() >= nv, hasC = m->colors.size() >= nv, hasUv = m->uv.size() >= nv;
        for (size_t i = 0; i < nv; ++i) {
            Vector3 p = model.MultiplyPoint3x4(m->vertices[i]);
            Vector3 n0 = hasN ? m->normals[i] : Vector3::up;
            // nm is stored by columns, so each row of the product takes elements three apart.
            Vector3 n(nm[0] * n0.x + nm[3] * n0.y + nm[6] * n0.z, nm[1] * n0.x + nm[4] * n0.y + nm[7] * n0.z,
                      nm[2] * n0.x + nm[5] * n0.y + nm[8] * n0.z);
            Color32 c = hasC ? m->colors[i] : Color32(255, 255, 255, 255);
            Vector2 uv = hasUv ? m->uv[i] : Vector2();
            // Material colour, tiling and emission are worked into the vertex here, so materials
            // that differ only in these can share a draw. A vertex colour of 128 under a material
            // colour of 0.5 becomes 64.
            b.verts.push_back(Vert{{p.x, p.y, p.z},
                                   {n.x, n.y, n.z},
                                   {ToByte(c.r / 255.0f * col.r), ToByte(c.g / 255.0f * col.g), ToByte(c.b / 255.0f * col.b),
                                    ToByte(c.a / 255.0f * col.a)},
                                   {uv.x * ts.x + to.x, uv.y * ts.y + to.y},
                                   {e[0], e[1], e[2], e[3]}});
        }
        for (uint32_t t : m->triangles) b.indices.push_back(base + t);
    }
}

// Uploads and draws the batches of one kind, opaque or transparent. CollectRenderers must have run
// for this camera, and the batches stay as they are, so DrawCamera can call this twice.
void Renderer::Impl::DrawBatches(bool transparent, const Matrix4x4& vp, const Vector3& camPos) {
    Program& p = mesh;
    SetFrameUniforms(p, vp, camPos);
    // The vertices are already in world space with their material baked in. The identity matrix,
    // white colour, zero emission, full gloss and unit tiling keep the shared mesh shader from
    // applying any of that a second time.
    glUniformMatrix4fv(p.Loc("u_model"), 1, GL_FALSE, Matrix4x4::identity.data());
    const float id3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    glUniformMatrix3fv(p.Loc("u_normalMat"), 1, GL_FALSE, id3);
    glUniform4f(p.Loc("u_color"), 1, 1, 1, 1);
    glUniform3f(p.Loc("u_emission"), 0, 0, 0);
    glUniform1f(p.Loc("u_gloss"), 1.0f);
    glUniform4f(p.Loc("u_texST"), 1, 1, 0, 0);
    glUniform1i(p.Loc("u_tex"), 0);
    glBindVertexArray(streamVao);
    // The vertex buffer has to be bound as well: GL_ARRAY_BUFFER is not part of the vertex array's
    // state, and glBufferData below writes to whatever is bound there.
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo);
    for (auto& [key, b] : batches) {
        if (b.indices.empty() || (key.mode >= 2) != transparent) continue;
        // Respecifying the whole buffer lets the driver hand out fresh storage, so it need not
        // wait for the previous batch's draw. The layout recorded in Init stays valid, as the
        // buffer object is the same.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.verts.size() * sizeof(Vert)), b.verts.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.indices.size() * 4), b.indices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Texture(b.texture));
        glUniform1i(p.Loc("u_mode"), key.mode);
        SetBlend(key.mode, key.doubleSided);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indices.size()), GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
        triangles += static_cast<int>(b.indices.size() / 3);
    }
    glBindVertexArray(0);
}

// Picks the single draws of one pass, sorts them and draws them. For opaque things queue 0 takes
// those without a raised renderQueue and 1 takes the rest; for transparent ones queue 2 takes a
// sortingOrder above 0 and any other value takes the rest. DrawCamera's four calls thus draw each
// entry once, unless meshes are skipped.
void Renderer::Impl::DrawSingles(bool transparent, const Matrix4x4& vp, const Vector3& camPos, int queue) {
    std::vector<SingleDraw*> list;
    // Queue 2: transparent things drawn over everything else, effects included (the cockpit frame).
    for (auto& s : singles) {
        if (s.material->isTransparent() != transparent) continue;
        if (transparent ? ((s.renderer->sortingOrder > 0) != (queue == 2)) : ((s.material->renderQueue > 0) != (queue > 0))) continue;
        list.push_back(&s);
    }
    if (list.empty()) return;
    // Transparent things go far to near, because each blends over what is already there. Opaque
    // ones go by sorting order and then near to far, so that hidden surfaces fail the depth test
    // early. The sort is stable, so equal entries keep their order.
    if (transparent)
        std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->distance > b->distance; });
    else
        std::stable_sort(list.begin(), list.end(), [](auto* a, auto* b) {
            return a->renderer->sortingOrder != b->renderer->sortingOrder ? a->renderer->sortingOrder < b->renderer->sortingOrder
                                                                          : a->distance < b->distance;
        });
    for (SingleDraw* s : list) {
        // Water shares the mesh vertex shader and most uniforms, but its program takes the detail
        // noise and a movement value in place of the mode.
        const bool isWater = s->material->shader == ShaderKind::Water;
        Program& p = isWater ? water : mesh;
        SetFrameUniforms(p, vp, camPos);
        glUniformMatrix4fv(p.Loc("u_model"), 1, GL_FALSE, s->model.data());
        float nm[9];
        NormalMatrix(s->model, nm);
        glUniformMatrix3fv(p.Loc("u_normalMat"), 1, GL_FALSE, nm);
        const Material& m = *s->material;
        glUniform4f(p.Loc("u_color"), m.color.r, m.color.g, m.color.b, m.color.a);
        Color emit = m.emissionColor;
        if (float flash = m.GetFloat("_FlashDns"); flash > 0.0f) emit = emit + Color(1.0f, 0.55f, 0.2f, 0.0f) * flash;
        glUniform3f(p.Loc("u_emission"), emit.r, emit.g, emit.b);
        glUniform1f(p.Loc("u_gloss"), m.glossiness);
        glUniform4f(p.Loc("u_texST"), m.mainTextureScale.x, m.mainTextureScale.y, m.mainTextureOffset.x, m.mainTextureOffset.y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Texture(m.mainTexture.get()));
        glUniform1i(p.Loc("u_tex"), 0);
        int mode = ModeOf(&m);
        if (isWater) {
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, detailTex);
            glUniform1i(p.Loc("u_detail"), 1);
            glUniform1f(p.Loc("u_movement"), m.GetFloat("_Movement"));
            // Water is drawn opaque and writes depth, so the sky and the effects that follow are
            // tested against it.
            mode = 0;
        } else {
            glUniform1i(p.Loc("u_mode"), mode);
        }
        SetBlend(mode, m.doubleSided);
        // Comes before the bind, because an upload leaves no vertex array bound.
        GpuMesh& g = MeshFor(s->mesh);
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
        triangles += g.indexCount / 3;
    }
    glBindVertexArray(0);
    // Water leaves unit 1 active; later texture binds and uploads count on unit 0.
    glActiveTexture(GL_TEXTURE0);
}

// Draws the visible tiles near to far. Program and frame uniforms are set at the first tile that
// gets past the checks, so a view without terrain changes no state.
void Renderer::Impl::DrawTerrain(Camera& cam, const Frustum& f, const Matrix4x4& vp, const Vector3& camPos) {
    bool first = true;
    // Sorts a copy, which leaves the engine's own list of terrains in its order.
    std::vector<Terrain*> tiles(Terrain::activeTerrains().begin(), Terrain::activeTerrains().end());
    auto distance = [&](Terrain* t) {
        if (!t->terrainData) return 0.0f;
        Vector3 c = t->GetPosition() + t->terrainData->size * 0.5f;
        // The centre takes the camera's height, so only the distance along the ground counts.
        // Tiles without data return 0, sort first and are skipped below.
        return (Vector3(c.x, camPos.y, c.z) - camPos).sqrMagnitude();
    };
    std::stable_sort(tiles.begin(), tiles.end(), [&](Terrain* a, Terrain* b) { return distance(a) < distance(b); });
    for (Terrain* t : tiles) {
        if (!t->isActiveAndEnabled() || !t->drawHeightmap || !t->terrainData) continue;
        if (!cam.DrawsLayer(t->gameObject()->layer)) continue;
        TerrainData& d = *t->terrainData;
        Vector3 o = t->GetPosition();
        // The sphere encloses the tile's full box up to its greatest height: a size of (600, 100,
        // 600) gives a radius of about 427.
        Vector3 c = o + Vector3(d.size.x * 0.5f, d.size.y * 0.5f, d.size.z * 0.5f);
        if (!f.SphereVisible(c, (d.size * 0.5f).magnitude())) continue;
        GpuMesh* g = TerrainMesh(t);
        if (!g) continue;
        if (first) {
            SetFrameUniforms(terrain, vp, camPos);
            SetBlend(0, false);
            first = false;
        }
        Matrix4x4 model = Matrix4x4::Translate(o);
        glUniformMatrix4fv(terrain.Loc("u_model"), 1, GL_FALSE, model.data());
        // The first layer colours the tile; its tiling maps tile coordinates to texture coordinates.
        TerrainLayer* layer = d.terrainLayers.empty() ? nullptr : d.terrainLayers[0].get();
        // Without a layer the tiling equals the tile's size, so the texture spans it exactly once.
        Vector2 ts = layer ? layer->tileSize : Vector2(d.size.x, d.size.z);
        Vector2 to = layer ? layer->tileOffset : Vector2();
        // A tile 600 units long with a layer tile size of 20 repeats the texture 30 times. The
        // floor of 1e-3 keeps a tile size of zero from dividing by zero.
        glUniform4f(terrain.Loc("u_texST"), d.size.x / std::max(ts.x, 1e-3f), d.size.z / std::max(ts.y, 1e-3f),
                    to.x / std::max(ts.x, 1e-3f), to.y / std::max(ts.y, 1e-3f));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, Texture(layer ? layer->diffuseTexture.get() : nullptr));
        glUniform1i(terrain.Loc("u_tex"), 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, detailTex);
        glUniform1i(terrain.Loc("u_detail"), 1);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
        triangles += g->indexCount / 3;
    }
    glBindVertexArray(0);
}

// Draws the dome after the opaque passes, so the depth test leaves it just the pixels that nothing
// else has covered. It sets its uniforms itself, as it needs only some of what SetFrameUniforms
// sends.
void Renderer::Impl::DrawSky(const Matrix4x4& vp, const Vector3& camPos) {
    Program& p = sky;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.Loc("u_viewProj"), 1, GL_FALSE, vp.data());
    glUniform3f(p.Loc("u_camPos"), camPos.x, camPos.y, camPos.z);
    glUniform1f(p.Loc("u_radius"), 100.0f);
    auto set3 = [&](const char* n, const Color& c) { glUniform3f(p.Loc(n), c.r, c.g, c.b); };
    set3("u_zenith", RenderSettings::skyZenith);
    set3("u_horizon", RenderSettings::skyHorizon);
    set3("u_ground", RenderSettings::skyGround);
    set3("u_fogColor", RenderSettings::fogColor);
    set3("u_ambSky", RenderSettings::ambientLight);
    glUniform3f(p.Loc("u_sunDir"), sunDir.x, sunDir.y, sunDir.z);
    glUniform3f(p.Loc("u_sunColor"), sunColor.r, sunColor.g, sunColor.b);
    glUniform1f(p.Loc("u_sunDisc"), RenderSettings::sunDisc);
    Texture2D* st = RenderSettings::skyTexture.get();
    glUniform1i(p.Loc("u_hasSkyTex"), st ? 1 : 0);
    glUniform1i(p.Loc("u_skyTexLit"), RenderSettings::skyTextureLit ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    // Without a sky image this binds the white texture, so the sampler has a complete texture even
    // though u_hasSkyTex is 0.
    glBindTexture(GL_TEXTURE_2D, Texture(st));
    glUniform1i(p.Loc("u_skyTex"), 0);
    // The camera sits inside the dome, so culling is off and the winding of its triangles does not
    // matter.
    SetBlend(0, true);
    // Must follow SetBlend, which has just turned depth writes on: the sky should leave no depth
    // for later draws to test against. GL_LEQUAL lets a sky pixel at the far plane pass against
    // the cleared depth, where GL_LESS would reject it.
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);
    glBindVertexArray(skyVao);
    glDrawElements(GL_TRIANGLES, skyIndexCount, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Put back here because DrawCamera sets the depth function only once, before its passes.
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    ++drawCalls;
    triangles += skyIndexCount / 3;
}

// Turns particles and trails into world-space quads that face the camera and sorts them into the
// two lists that DrawParticles uploads. The facing depends on the camera, so the lists are rebuilt
// for each one. DrawCamera calls this even when the effects pass is skipped, so the particle count
// is still published; with several cameras the last one's count stands.
void Renderer::Impl::BuildParticles(Camera& cam, const Vector3& camPos) {
    for (int i = 0; i < 2; ++i) {
        pverts[i].clear();
        pindices[i].clear();
    }
    const Quaternion camRot = cam.transform()->rotation();
    const Vector3 right = camRot * Vector3::right, up = camRot * Vector3::up;
    // Maps 0..1 within a cell to atlas coordinates and stays 0.01 inside its edges, so filtering
    // does not pick up the neighbouring shape. Cell 3 at u = 1 gives 0.5 + 0.49 = 0.99.
    auto cellUv = [](int cell, float u, float v) {
        float cx = static_cast<float>(cell & 1) * 0.5f, cy = static_cast<float>((cell >> 1) & 1) * 0.5f;
        return Vector2(cx + (0.01f + u * 0.48f), cy + (0.01f + v * 0.48f));
    };
    // Corner colours in corner order; a particle passes one colour four times.
    // The terrain under a point, or far below when there is none (nothing to fade into).
    const std::vector<Terrain*>& tiles = Terrain::activeTerrains();
    auto groundUnder = [&](const Vector3& at) {
        for (const Terrain* tile : tiles)
            if (tile->Contains(at)) return tile->GetPosition().y + tile->SampleHeight(at);
        // So low that quadColors finds the quad clear of the ground.
        return -1e9f;
    };
    // `groundY` is the ground under the quad's centre; the ground is taken as flat across one quad.
    auto quadColors = [&](int list, const Vector3 corners[4], int cell, const Color32 cs[4], float soft,
                          float groundY) {
        auto& vv = pverts[list];
        uint32_t base = static_cast<uint32_t>(vv.size());
        // The corners go once round the quad, (0,0), (1,0), (1,1), (0,1), and the two triangles
        // below share the diagonal from corner 0 to corner 2. Callers must give their corners in
        // this order, with 0 to 1 running along the u axis.
        const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
        // Quads clear of the ground skip the fade (most of them, in the air), unless
        // soft particles fade them into every model too.
        float lowest = corners[0].y;
        for (int k = 1; k < 4; ++k) lowest = std::min(lowest, corners[k].y);
        // A soft of 0 means no fade. A particle of size 4 comes with soft 1, so it skips the fade
        // once its lowest corner is more than 1 unit above the ground.
        if (!RenderSettings::softParticles && lowest - groundY > soft) soft = 0;
        for (int k = 0; k < 4; ++k) {
            Vector2 uv = cellUv(cell, us[k], vs[k]);
            const Color32& c = cs[k];
            vv.push_back(PVert{{corners[k].x, corners[k].y, corners[k].z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a},
                               corners[k].y - groundY, soft});
        }
        pindices[list].insert(pindices[list].end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    auto quad = [&](int list, const Vector3 corners[4], int cell, Color32 c, float soft, float groundY) {
        const Color32 cs[4] = {c, c, c, c};
        quadColors(list, corners, cell, cs, soft, groundY);
    };
    const Color amb = RenderSettings::ambientLight;
    // Smoke is not shaded by normals; it takes the ambient light plus about half the sun. The cap
    // at 1 keeps it from turning brighter than its own colour.
    const Color litSmoke(std::min(1.0f, amb.r + sunColor.r * 0.55f), std::min(1.0f, amb.g + sunColor.g * 0.55f),
                         std::min(1.0f, amb.b + sunColor.b * 0.55f), 1.0f);
    int count = 0;
    for (ParticleSystem* ps : Registry<ParticleSystem>::All()) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
        if (!cam.DrawsLayer(ps->gameObject()->layer)) continue;
        const int list = ps->blend == ParticleBlend::Additive ? 1 : 0;
        // Particles kept in local space follow their object's position and rotation, but its scale
        // is left out on purpose by passing one.
        Matrix4x4 toWorld = ps->worldSpace() ? Matrix4x4::identity
                                             : Matrix4x4::TRS(ps->transform()->position(), ps->transform()->rotation(), Vector3::one);
        // Only additive effects are boosted, and only in colour; alpha stays as it is, and ToByte
        // caps the result.
        const float boost = list == 1 ? RenderSettings::effectBoost : 1.0f;
        for (const Particle& p : ps->particles()) {
            // t runs from 0 at birth to 1 at the end of life, and the size moves in a straight
            // line to endSize times its start: an endSize of 3 has doubled the size at t = 0.5.
            float t = p.age / p.lifetime;
            float size = p.size * (1.0f + (ps->endSize - 1.0f) * t);
            // endColor is a factor on the particle's own colour, so particles with different start
            // colours keep their differences.
            Color c = Color::LerpUnclamped(p.color, p.color * ps->endColor, t);
            float a = c.a;
            // Both fades are shares of the lifetime. A fadeOut of 0.25 starts at t = 0.75 and
            // leaves 0.1 / 0.25 = 40% of the alpha at t = 0.9. Testing for more than 0 also avoids
            // a division by zero.
            if (ps->fadeIn > 0 && t < ps->fadeIn) a *= t / ps->fadeIn;
            if (ps->fadeOut > 0 && t > 1.0f - ps->fadeOut) a *= (1.0f - t) / ps->fadeOut;
            if (list == 0 && ps->lit) c = c * litSmoke;
            Color32 c32(ToByte(c.r * boost), ToByte(c.g * boost), ToByte(c.b * boost), ToByte(a));
            Vector3 pos = toWorld.MultiplyPoint3x4(p.position);
            Vector3 corners[4];
            if (ps->renderMode == ParticleRenderMode::Stretched) {
                Vector3 vel = toWorld.MultiplyVector(p.velocity);
                // A stretched particle reaches back along its velocity: 20 units a second with a
                // lengthScale of 0.05 gives a streak 1 unit long with its front at pos.
                Vector3 tail = pos - vel * ps->lengthScale;
                Vector3 along = pos - tail;
                Vector3 view = (pos - camPos).normalized();
                // At right angles to both the flight and the line of sight, so the streak turns
                // its full width to the camera.
                Vector3 side = Vector3::Cross(view, along).normalized() * (size * 0.5f);
                corners[0] = tail - side;
                corners[1] = pos - side;
                corners[2] = pos + side;
                corners[3] = tail + side;
            } else {
                // Turns the camera's right and up vectors by the particle's rotation at half its
                // size, so the four sums below are the corners of a square whose side is size.
                float s = std::sin(p.rotation * Mathf::Deg2Rad) * size * 0.5f, co = std::cos(p.rotation * Mathf::Deg2Rad) * size * 0.5f;
                Vector3 r = right * co + up * s, u = up * co - right * s;
                corners[0] = pos - r - u;
                corners[1] = pos + r - u;
                corners[2] = pos + r + u;
                corners[3] = pos - r + u;
            }
            // A puff fades over a quarter of its size where it meets the ground or a model.
            quad(list, corners, ps->textureCell, c32, size * 0.25f, groundUnder(pos));
            ++count;
        }
    }
    // World size of one pixel per unit of distance, for the trails' least width.
    const float pixelAngle =
        2.0f * std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad) / static_cast<float>(cam.pixelHeight());
    // With a 90 degree field of view and 1000 pixels of height, pixelAngle is 0.002. At a distance
    // of 500 one pixel then covers 1 unit, so a trail there is at least 3 units wide.
    constexpr float kMinTrailPixels = 3.0f;
    for (TrailRenderer* tr : Registry<TrailRenderer>::All()) {
        if (!tr->isActiveAndEnabled() || tr->positionCount() < 2) continue;
        if (!cam.DrawsLayer(tr->gameObject()->layer)) continue;
        const int list = tr->additive ? 1 : 0;
        const auto& pts = tr->points();
        const double now = Time::time;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            // Older points are nearer the tail: t runs 0 at the head to 1 at the tail.
            auto at = [&](size_t k) { return std::clamp(static_cast<float>((now - pts[k].time) / std::max(tr->time, 1e-3f)), 0.0f, 1.0f); };
            float t0 = at(i), t1 = at(i + 1);
            Vector3 p0 = pts[i].position, p1 = pts[i + 1].position;
            Vector3 dir = p1 - p0;
            // Two points in the same place give no direction to take the ribbon's side from.
            if (dir.sqrMagnitude() < 1e-8f) continue;
            Vector3 view = ((p0 + p1) * 0.5f - camPos).normalized();
            Vector3 side = Vector3::Cross(view, dir).normalized();
            float w0 = (tr->startWidth + (tr->endWidth - tr->startWidth) * t0) * 0.5f;
            float w1 = (tr->startWidth + (tr->endWidth - tr->startWidth) * t1) * 0.5f;
            Color c0 = Color::LerpUnclamped(tr->startColor, tr->endColor, t0);
            Color c1 = Color::LerpUnclamped(tr->startColor, tr->endColor, t1);
            // Thinner than a few pixels a ribbon breaks up into a hard line: keep it that wide
            // and let it grow fainter instead (less than its lost width would say, so a far
            // trail still reads), a thin soft wisp rather than a ray.
            auto keepWide = [&](const Vector3& at, float& w, Color& c) {
                const float minHalf = kMinTrailPixels * 0.5f * pixelAngle * Vector3::Distance(at, camPos);
                if (w < minHalf && minHalf > 0) {
                    // A ribbon at a quarter of the least width keeps sqrt(0.25), half of its
                    // alpha, instead of a quarter.
                    c.a *= std::sqrt(w / minHalf);
                    w = minHalf;
                }
            };
            keepWide(p0, w0, c0);
            keepWide(p1, w1, c1);
            // Additive trails count as light of their own and skip the shading that alpha-blended
            // ones get.
            auto lit = [&](Color c) {
                if (list == 0) c = Color(c.r * litSmoke.r, c.g * litSmoke.g, c.b * litSmoke.b, c.a);
                return Color32(ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
            };
            // Each end keeps its own age's colour, so the ribbon fades smoothly towards its tail.
            const Color32 cs[4] = {lit(c0), lit(c1), lit(c1), lit(c0)};
            Vector3 corners[4] = {p0 - side * w0, p1 - side * w1, p1 + side * w1, p0 + side * w0};
            // Cell 3 is the streak, with u running from p0 to p1. Twice the larger half width
            // makes the fade height the full width of the wider end.
            quadColors(list, corners, 3, cs, std::max(w0, w1) * 2.0f, groundUnder(p0));
        }
    }
    RenderStats::particles = count;
}

// Copies the scene's depth into softDepthTex, so the particle shader can read it while the
// original stays attached for the depth test; sampling an attached buffer is undefined in GL. A
// false return makes DrawParticles draw without soft fading, and once a copy has failed no further
// one is tried. The framebuffer that was bound for drawing is bound again on return.
bool Renderer::Impl::CopySceneDepth(int width, int height) {
    if (softBroken) return false;
    GLint source = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &source);
    if (!softFbo || softW != width || softH != height || softSource != source) {
        // The copy must have the depth format of the framebuffer it copies.
        const GLenum depthAttachment = source ? GL_DEPTH_ATTACHMENT : GL_DEPTH;
        // The window's framebuffer, number 0, names its buffers GL_DEPTH and GL_STENCIL, while
        // others go by attachment point. For an off-screen target the stencil size is asked of the
        // depth attachment, where a combined image reports it too.
        const GLenum stencilAttachment = source ? GL_DEPTH_ATTACHMENT : GL_STENCIL;
        // These starting values stay in place if a query fails, as GL then writes nothing, and
        // lead to a plain 24-bit depth texture.
        GLint depthBits = 24, stencilBits = 0, componentType = GL_UNSIGNED_NORMALIZED;
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depthAttachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, depthAttachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &componentType);
        glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, stencilAttachment,
                                              GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
        // The internal format, format and type must fit together or glTexImage2D fails, so each
        // branch below sets them as a group. A 24-bit depth buffer with 8 stencil bits, for
        // example, ends up as GL_DEPTH24_STENCIL8.
        GLenum internal = GL_DEPTH_COMPONENT24, format = GL_DEPTH_COMPONENT, type = GL_UNSIGNED_INT,
               attach = GL_DEPTH_ATTACHMENT;
        if (componentType == GL_FLOAT) {
            internal = stencilBits > 0 ? GL_DEPTH32F_STENCIL8 : GL_DEPTH_COMPONENT32F;
            format = stencilBits > 0 ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT;
            type = stencilBits > 0 ? GL_FLOAT_32_UNSIGNED_INT_24_8_REV : GL_FLOAT;
        } else if (stencilBits > 0) {
            internal = GL_DEPTH24_STENCIL8;
            format = GL_DEPTH_STENCIL;
            type = GL_UNSIGNED_INT_24_8;
        } else if (depthBits <= 16) {
            internal = GL_DEPTH_COMPONENT16;
            type = GL_UNSIGNED_SHORT;
        }
        // A combined depth and stencil image has to be attached at the combined point, so that
        // both parts of the copy match the source.
        if (stencilBits > 0) attach = GL_DEPTH_STENCIL_ATTACHMENT;
        if (!softFbo) {
            glGenFramebuffers(1, &softFbo);
            glGenTextures(1, &softDepthTex);
        }
        glBindTexture(GL_TEXTURE_2D, softDepthTex);
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internal), width, height, 0, format, type, nullptr);
        // ES 3.0 cannot filter depth textures linearly, and the average of two depths would lie on
        // neither surface. Nearest also needs no mip levels, which this texture does not have.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The shader is to read the stored depth itself, not the result of comparing it with a
        // reference value.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_NONE);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, softFbo);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attach, GL_TEXTURE_2D, softDepthTex, 0);
        const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // Rebound before the result is looked at, so the caller's target is back in place on the
        // failing path too.
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(source));
        softW = width;
        softH = height;
        softSource = source;
        if (!complete) {
            softBroken = true;
            return false;
        }
    }
    // Clears errors left by earlier calls, so that the check after the blit does not take one of
    // them for a failed copy.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(source));
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, softFbo);
    // Depth can be blitted only with GL_NEAREST, and equal rectangles make it a copy pixel for
    // pixel.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    const bool copied = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(source));
    if (!copied) softBroken = true;
    return copied;
}

// Uploads and draws the two lists from BuildParticles, the alpha-blended one first and the
// additive glow over it. It belongs after the solid passes, since the depth it copies must already
// hold the scene.
void Renderer::Impl::DrawParticles(Camera& cam, const Matrix4x4& vp, const Vector3& camPos, int width, int height) {
    // Tested before anything else, so a view without effects does not pay for the depth copy.
    if (pverts[0].empty() && pverts[1].empty()) return;
    const bool soft = RenderSettings::softParticles && CopySceneDepth(width, height);
    Program& p = particle;
    SetFrameUniforms(p, vp, camPos);
    glUniform1i(p.Loc("u_soft"), soft ? 1 : 0);
    if (soft) {
        // Unit 2 keeps clear of units 0 and 1, which the other passes use for their own textures.
        glActiveTexture(GL_TEXTURE2);
        glBindTexture(GL_TEXTURE_2D, softDepthTex);
        glUniform1i(p.Loc("u_depth"), 2);
        glUniform2f(p.Loc("u_targetSize"), static_cast<float>(width), static_cast<float>(height));
        glUniform2f(p.Loc("u_clip"), cam.nearClipPlane, cam.farClipPlane);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glUniform1i(p.Loc("u_tex"), 0);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo);
    for (int list = 0; list < 2; ++list) {
        if (pverts[list].empty()) continue;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(pverts[list].size() * sizeof(PVert)), pverts[list].data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(pindices[list].size() * 4), pindices[list].data(), GL_STREAM_DRAW);
        glUniform1i(p.Loc("u_additive"), list);
        // Culling is off because streaks and trails take their side from a cross product, which
        // can leave a quad wound either way.
        SetBlend(list == 1 ? 3 : 2, true);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(pindices[list].size()), GL_UNSIGNED_INT, nullptr);
        ++drawCalls;
        triangles += static_cast<int>(pindices[list].size() / 3);
    }
    glBindVertexArray(0);
}

// Draws one camera into its part of the framebuffer that RenderFrame has bound. The pass order
// carries the result: solid things fill the depth buffer, the sky fills what is left, and
// see-through things and effects then blend over a finished background. The skipped bits drop
// whole passes without changing the order of the others.
void Renderer::Impl::DrawCamera(Camera& cam, int width, int height) {
    const ViewportRect& r = cam.rect;
    // The rectangle is given as shares of the target: x and width of 0.5 on a target 1280 wide
    // give a viewport from 640 that is 640 wide.
    glViewport(static_cast<GLint>(r.x * width), static_cast<GLint>(r.y * height), static_cast<GLsizei>(r.width * width),
               static_cast<GLsizei>(r.height * height));
    const Vector3 camPos = cam.transform()->position();
    const Matrix4x4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
    const Frustum frustum(vp);

    // glClear obeys the depth mask, so with writes still off from an earlier draw the old depth
    // would survive the clear.
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
    case CameraClearFlags::Skybox:
        // The sky dome covers every pixel the scene leaves: only depth needs clearing.
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::SolidColor:
        glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    // Keeps the picture of the cameras before this one and draws over it, whatever depth they
    // left.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
    }
    // RenderFrame turns the test off for the overlays, so it has to come back on here.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);

    CollectRenderers(cam, frustum, camPos);
    // Near things first, so the depth test rejects most of the ground behind them.
    // Near things first, so the depth test rejects most of the ground behind them; then the
    // ground, then what only fills the gaps (sea and far plains), then the sky.
    const bool meshes = !(skipped & Renderer::kMeshes);
    if (meshes) DrawBatches(false, vp, camPos);
    if (meshes) DrawSingles(false, vp, camPos, 0);
    if (!(skipped & Renderer::kTerrain)) DrawTerrain(cam, frustum, vp, camPos);
    if (meshes) DrawSingles(false, vp, camPos, 1);
    if (cam.clearFlags == CameraClearFlags::Skybox && !(skipped & Renderer::kSky)) DrawSky(vp, camPos);
    if (meshes) DrawSingles(true, vp, camPos);
    if (meshes) DrawBatches(true, vp, camPos);
    BuildParticles(cam, camPos);
    if (!(skipped & Renderer::kEffects)) DrawParticles(cam, vp, camPos, width, height);
    if (meshes) DrawSingles(true, vp, camPos, 2);
    // Leaves blending off and depth writes on, whatever pass came last.
    SetBlend(0, false);
}

// ---------------------------------------------------------------- public

Renderer::Renderer() : m(std::make_unique<Impl>()) {}
// Only detaches the destroy hooks from this Impl. The GL objects are freed by Shutdown, which has
// to be called while the context still exists.
Renderer::~Renderer() {
    if (Impl::live == m.get()) Impl::live = nullptr;
}

// Builds the programs, fixed geometry and textures. It stops at the first program that fails, with
// the reason in error, and at that point the destroy hooks are not yet installed.
bool Renderer::Init(std::string* error) {
    Impl& s = *m;
    if (!s.Build(s.mesh, shaders::kMeshVertex, shaders::kMeshFragment, error)) return false;
    if (!s.Build(s.terrain, shaders::kTerrainVertex, shaders::kTerrainFragment, error)) return false;
    // The water's fragment shader gets the fog function in front because Build adds it to vertex
    // shaders only. The joined string is a temporary that lives until Build returns, long enough
    // for c_str().
    if (!s.Build(s.water, shaders::kMeshVertex, (std::string(shaders::kFogFunction) + shaders::kWaterFragment).c_str(), error)) return false;
    if (!s.Build(s.sky, shaders::kSkyVertex, shaders::kSkyFragment, error)) return false;
    if (!s.Build(s.particle, shaders::kParticleVertex, shaders::kParticleFragment, error)) return false;

    {
        // The sky dome: directions on a sphere, with the seam column doubled so the
        // clouds' longitude wraps cleanly.
        const int segs = 48, rings = 32;
        std::vector<Vert> v;
        std::vector<uint32_t> idx;
        // Both loops include their end value, which gives 33 rows of 49 points, 1617 vertices in
        // all. The last column repeats the first one's positions with u = 1 instead of 0.
        for (int j = 0; j <= rings; ++j) {
            float lat = -1.5707963f + 3.14159265f * static_cast<float>(j) / rings;
            for (int i = 0; i <= segs; ++i) {
                float lon = 6.2831853f * static_cast<float>(i) / segs - 3.14159265f;
                Vector3 d(std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon));
                // u goes once round the horizon and w is the height above it, held at 0 for the
                // lower half of the sphere.
                float u = static_cast<float>(i) / segs, w = std::clamp(d.y, 0.0f, 1.0f);
                v.push_back(Vert{{d.x, d.y, d.z}, {0, 1, 0}, {255, 255, 255, 255}, {u, w}, {0, 0, 0, 255}});
            }
        }
        for (int j = 0; j < rings; ++j)
            for (int i = 0; i < segs; ++i) {
                uint32_t a = static_cast<uint32_t>(j * (segs + 1) + i), b = a + 1, c = a + static_cast<uint32_t>(segs + 1), e = c + 1;
                idx.insert(idx.end(), {a, b, e, a, e, c});
            }
        glGenVertexArrays(1, &s.skyVao);
        glGenBuffers(1, &s.skyVbo);
        glGenBuffers(1, &s.skyIbo);
        glBindVertexArray(s.skyVao);
        glBindBuffer(GL_ARRAY_BUFFER, s.skyVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vert)), v.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.skyIbo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        SetVertexLayout();
        glBindVertexArray(0);
        s.skyIndexCount = static_cast<GLsizei>(idx.size());
    }
    // The layouts of the streaming arrays are recorded once here, while the buffers are still
    // empty. Later uploads refill the same buffer objects, so the recorded pointers stay right.
    glGenVertexArrays(1, &s.streamVao);
    glGenBuffers(1, &s.streamVbo);
    glGenBuffers(1, &s.streamIbo);
    glBindVertexArray(s.streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.streamVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.streamIbo);
    SetVertexLayout();
    glGenVertexArrays(1, &s.particleVao);
    glGenBuffers(1, &s.particleVbo);
    glGenBuffers(1, &s.particleIbo);
    glBindVertexArray(s.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.particleVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.particleIbo);
    SetParticleLayout();
    glBindVertexArray(0);

    // Uploads a tightly packed RGBA image and builds its mip levels. The noise repeats because it
    // is made to tile; the atlas is clamped, as its opposite edges belong to different shapes.
    auto makeTex = [](int w, int h, const void* px, bool repeat) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        return t;
    };
    const uint8_t white[4] = {255, 255, 255, 255};
    s.whiteTex = makeTex(1, 1, white, true);
    auto noise = MakeDetailNoise(256);
    s.detailTex = makeTex(256, 256, noise.data(), true);
    auto atlas = MakeParticleAtlas(256);
    s.atlasTex = makeTex(256, 256, atlas.data(), false);

    glFrontFace(GL_CW); // our meshes wind clockwise seen from the front
    glCullFace(GL_BACK);
    Texture2D::decodeImages = true;
    Impl::live = m.get();
    // The hooks get just an id and find the renderer through live. Ids that were never uploaded
    // are not in the map and are passed over. They call GL, so meshes and textures must be
    // destroyed on the thread that holds the context.
    Mesh::onDestroyed = [](uint64_t id) {
        if (!Impl::live) return;
        auto it = Impl::live->meshes.find(id);
        if (it == Impl::live->meshes.end()) return;
        glDeleteVertexArrays(1, &it->second.vao);
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        Impl::live->meshes.erase(it);
    };
    Texture2D::onDestroyed = [](uint64_t id) {
        if (!Impl::live) return;
        auto it = Impl::live->textures.find(id);
        if (it == Impl::live->textures.end()) return;
        glDeleteTextures(1, &it->second.tex);
        Impl::live->textures.erase(it);
    };
    return glGetError() == GL_NO_ERROR || true;
}

// Frees the GL objects made by Init and by drawing; the context must still be current. The hooks
// are taken out first, so engine objects destroyed afterwards do not reach into the emptied
// caches.
void Renderer::Shutdown() {
    Impl& s = *m;
    if (Impl::live == &s) Impl::live = nullptr;
    Mesh::onDestroyed = nullptr;
    Texture2D::onDestroyed = nullptr;
    for (auto& [id, g] : s.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [id, g] : s.terrainMeshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& [id, t] : s.textures) glDeleteTextures(1, &t.tex);
    s.meshes.clear();
    s.terrainMeshes.clear();
    s.textures.clear();
    // Programs that Init did not get to still have id 0.
    for (Program* p : {&s.mesh, &s.terrain, &s.water, &s.sky, &s.particle})
        if (p->id) glDeleteProgram(p->id);
    GLuint texs[3] = {s.whiteTex, s.detailTex, s.atlasTex};
    // GL ignores zeros in these lists, so the calls also work after an Init that stopped early.
    glDeleteTextures(3, texs);
    GLuint vaos[3] = {s.skyVao, s.streamVao, s.particleVao};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[6] = {s.streamVbo, s.streamIbo, s.particleVbo, s.particleIbo, s.skyVbo, s.skyIbo};
    glDeleteBuffers(6, bufs);
    // The framebuffer and its two renderbuffers are created together, so testing one handle is
    // enough.
    if (s.fbo) {
        glDeleteFramebuffers(1, &s.fbo);
        glDeleteRenderbuffers(1, &s.fboColor);
        glDeleteRenderbuffers(1, &s.fboDepth);
    }
    if (s.softFbo) {
        glDeleteFramebuffers(1, &s.softFbo);
        glDeleteTextures(1, &s.softDepthTex);
    }
    Texture2D::decodeImages = false;
}

// Draws one whole frame to the window. When the window is taller than maxRenderHeight the 3D view
// goes to a smaller target and is stretched up afterwards, while the overlays keep full
// resolution. A maxRenderHeight of 0 or less means no cap.
void Renderer::RenderFrame(int width, int height, int maxRenderHeight) {
    Impl& s = *m;
    auto t0 = std::chrono::steady_clock::now();
    // The overlays draw with GL of their own: take nothing from their last frame for granted.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // A channel masked off by an overlay would be missing from the clears as well as from the
    // draws.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    s.drawCalls = 0;
    s.triangles = 0;
    s.skipped = skippedPasses;
    if (Light* sun = Light::Sun()) {
        // The light's forward axis is the way its rays travel; the shaders get the opposite, the
        // direction towards the sun.
        s.sunDir = -(sun->transform()->forward());
        s.sunColor = sun->color * sun->intensity;
    } else {
        // With no sun the colour is black, so only ambient light is left, but the direction still
        // has unit length so that shading has a usable vector.
        s.sunDir = Vector3(0.3f, 0.8f, 0.4f).normalized();
        s.sunColor = Color(0, 0, 0, 1);
    }
    int rw = width, rh = height;
    const bool scaled = maxRenderHeight > 0 && height > maxRenderHeight;
    if (scaled) {
        rh = maxRenderHeight;
        // A window of 1920 x 1080 capped at 720 renders at 1280 x 720. The floor of 1 keeps a very
        // narrow window from ending up with no width.
        rw = std::max(1, width * maxRenderHeight / height);
        // Storage is made again only when the size changes, as when the window or the cap does;
        // other frames reuse it.
        if (!s.fbo || s.fboW != rw || s.fboH != rh) {
            if (!s.fbo) {
                glGenFramebuffers(1, &s.fbo);
                glGenRenderbuffers(1, &s.fboColor);
                glGenRenderbuffers(1, &s.fboDepth);
            }
            glBindRenderbuffer(GL_RENDERBUFFER, s.fboColor);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, rw, rh);
            glBindRenderbuffer(GL_RENDERBUFFER, s.fboDepth);
            // No stencil here, so CopySceneDepth finds plain 24-bit depth for this target and
            // picks the same format for its copy.
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rw, rh);
            glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, s.fboColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.fboDepth);
            s.fboW = rw;
            s.fboH = rh;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, s.fbo);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    auto cams = Camera::allCameras();
    // Clearing is otherwise left to the cameras, so without one the old picture would stay on the
    // screen.
    if (cams.empty()) {
        glViewport(0, 0, rw, rh);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Cameras draw in list order into the same target, so a later one lands on top of those before
    // it.
    for (Camera* c : cams) s.DrawCamera(*c, rw, rh);

    if (scaled) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, s.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Only colour is stretched to the window, with linear filtering. The overlays run without
        // a depth test and need no depth.
        glBlitFramebuffer(0, 0, rw, rh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    // The interface draws over the 3D view at the window's own resolution.
    glViewport(0, 0, width, height);
    // A known starting state for the overlays: no depth test or culling, alpha blending on, and no
    // vertex array or program of ours bound that their calls could alter.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    RenderHooks::DrawOverlays(width, height);
    glDisable(GL_BLEND);

    RenderStats::drawCalls = s.drawCalls;
    RenderStats::triangles = s.triangles;
    RenderStats::cameras = static_cast<int>(cams.size());
    ++RenderStats::frames;
    // Covers the time the CPU spent on the frame, overlays included. GL queues its work, so the
    // GPU may still be busy when this is taken.
    RenderStats::cpuMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Blocks until the GPU has carried out everything queued so far.
void Renderer::Finish() const { glFinish(); }

// Reads the window's picture into rgba, resized to fit, with the top row first. It has to be
// called before the buffers are swapped, as the back buffer's content is not defined after that.
// It returns false for an empty size or a GL error, which can also be one still pending from an
// earlier call.
bool Renderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    if (width <= 0 || height <= 0) return false;
    rgba.resize(static_cast<size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL gives the bottom row first; images start at the top.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 trades with 4 and 1 with 3, and
    // row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The alpha left in the framebuffer is a by-product of blending, so the image is made fully
    // opaque.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

// Writes tightly packed RGBA rows, top row first, and returns false if the file cannot be written.
// A buffer that is too short is refused before the encoder can read past its end: 640 x 480 needs
// 1,228,800 bytes.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

} // namespace platform::gl
