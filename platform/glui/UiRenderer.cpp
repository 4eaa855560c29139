/*
 * Draws a finished interface draw list over the current frame buffer and keeps GL copies of the
 * textures it uses. Init builds the program and the vertex layout once; each Draw then uploads all
 * vertices and indices, and Bind brings a batch's texture up to date just before its draw call.
 * Texture copies are keyed by texture id, refreshed when the revision changes and dropped after
 * long disuse. The overlay part at the end owns one shared renderer and draw list, and drives both
 * from the engine's per-frame hook.
 */
#include "platform/glui/UiRenderer.h"

#include "engine/Log.h"
#include "engine/RenderHooks.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiSystem.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <vector>

namespace platform {

namespace {
// Maps pixels to clip space without flipping y, so position y = 0 is the bottom edge in GL terms.
// On an 800-pixel-wide screen, x = 200 becomes 200 / 800 * 2 - 1 = -0.5.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
void main() {
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The clip rectangle (left, low y, right, high y) is compared with gl_FragCoord, so it uses the
// same pixel space as the positions. Fragment centres lie at halves: limits of 10 and 20 keep
// pixels 10 to 19, whose centres run from 10.5 to 19.5.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
uniform sampler2D uTexture;
out vec4 outColor;
void main() {
    vec2 p = gl_FragCoord.xy;
    if (p.x < vClip.x || p.y < vClip.y || p.x > vClip.z || p.y > vClip.w) discard;
    outColor = texture(uTexture, vUv) * vColor;
}
)";

GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = std::string("interface shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

UiRenderer::UiRenderer() = default;
// Makes no GL calls, so it can run when no context is current; Shutdown is what frees the GL
// objects.
UiRenderer::~UiRenderer() = default;

bool UiRenderer::Init(std::string* error) {
    // A second call changes nothing. m_program is set only after a successful link, so ready()
    // stays false after a failure.
    if (m_program) return true;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertex, error);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment, error);
    if (!vs || !fs) return false;
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The linked program keeps what it needs, so the shader objects can go whether or not linking
    // worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("interface program: ") + log;
        glDeleteProgram(p);
        return false;
    }
    m_program = p;
    m_uScreen = glGetUniformLocation(p, "uScreen");
    m_uTexture = glGetUniformLocation(p, "uTexture");
    glGenVertexArrays(1, &m_vao);
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    // The vertex array records the index buffer binding and, with each attribute pointer, the
    // vertex buffer bound at that moment. Both buffers must therefore be bound after it and before
    // the pointers are set.
    glBindVertexArray(m_vao);
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    using V = engine::ui::UiVertex;
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, u)));
    glEnableVertexAttribArray(2);
    // Four bytes, normalised: the shader sees 255 as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V), reinterpret_cast<void*>(offsetof(V, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(offsetof(V, clip)));
    glBindVertexArray(0);
    return true;
}

// Zeroing the names makes a repeated call harmless and lets Init build everything again.
void UiRenderer::Shutdown() {
    for (auto& [id, t] : m_textures) glDeleteTextures(1, &t.name);
    m_textures.clear();
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_ibo) glDeleteBuffers(1, &m_ibo);
    if (m_vao) glDeleteVertexArrays(1, &m_vao);
    if (m_program) glDeleteProgram(m_program);
    m_vbo = m_ibo = m_vao = m_program = 0;
}

// Returns the GL name now bound, or 0 when there is no texture, which makes Draw skip the batch.
// Textures with an externalId are bound as they are: this class neither uploads nor deletes them.
uint32_t UiRenderer::Bind(const engine::ui::Texture* texture) {
    if (!texture) return 0;
    if (texture->externalId) {
        glBindTexture(GL_TEXTURE_2D, texture->externalId);
        return texture->externalId;
    }
    // Creates an empty entry on first use; its name of 0 is what marks it as fresh below.
    Tex& t = m_textures[texture->id()];
    t.lastFrame = m_frame;
    const bool fresh = t.name == 0;
    if (fresh) glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    if (fresh || t.repeat != texture->repeat) {
        GLint wrap = texture->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        t.repeat = texture->repeat;
    }
    // The dirty region is taken only once the revision differs, so an unchanged texture costs just
    // the bind.
    if (t.revision == texture->revision()) return t.name;
    auto* tex = const_cast<engine::ui::Texture*>(texture);
    int x0, y0, x1, y1;
    const bool partial = tex->TakeDirty(x0, y0, x1, y1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A new or resized texture has no matching storage to patch, so the whole image is sent, as it
    // is when no dirty region is reported.
    if (fresh || t.width != texture->width() || t.height != texture->height() || !partial) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     texture->pixels().data());
        m_uploaded += texture->pixels().size();
        t.width = texture->width();
        t.height = texture->height();
    } else {
        // A band of whole rows: one call, no row-length state needed.
        const size_t rowBytes = static_cast<size_t>(texture->width()) * 4;
        // Only the y range is used, with y1 exclusive. For a width of 256 and rows 10 to 14, this
        // sends 4 rows, 4096 bytes, starting at byte 10240.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, texture->width(), y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE,
                        texture->pixels().data() + static_cast<size_t>(y0) * rowBytes);
        m_uploaded += static_cast<size_t>(y1 - y0) * rowBytes;
    }
    t.revision = texture->revision();
    return t.name;
}

void UiRenderer::Draw(const engine::ui::DrawList& list, int width, int height) {
    m_drawCalls = 0;
    m_uploaded = 0;
    // Textures no widget has drawn for a while (a closed screen's pictures) give their GL copy back.
    if (++m_frame % 600 == 0)
        for (auto it = m_textures.begin(); it != m_textures.end();) {
            // The sweep runs every 600 frames, so a copy can outlive its last use by up to 1200.
            // One last bound in frame 700 survives the sweep at 1200 (age 500) and goes at 1800
            // (age 1100).
            if (m_frame - it->second.lastFrame > 600) {
                glDeleteTextures(1, &it->second.name);
                it = m_textures.erase(it);
            } else {
                ++it;
            }
        }
    if (!m_program || list.batches.empty()) return;
    // Read before anything is changed, so that the end of the method can put these four switches
    // back as the scene had them.
    const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE);
    const GLboolean blend = glIsEnabled(GL_BLEND), scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Expects colours already multiplied by alpha: half-transparent white arrives as 0.5 in all
    // four channels and gives 0.5 grey over black.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, width, height);

    glUseProgram(m_program);
    glUniform2f(m_uScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(m_uTexture, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(m_vao);
    // The index buffer binding belongs to the vertex array, so the array is bound before the
    // uploads.
    glBindBuffer(GL_ARRAY_BUFFER, m_vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(engine::ui::UiVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    for (const engine::ui::DrawBatch& b : list.batches) {
        if (b.indexCount == 0 || !Bind(b.texture)) continue;
        // With an index buffer bound, the last argument is a byte offset: firstIndex 6 means byte
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
        ++m_drawCalls;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (!blend) glDisable(GL_BLEND);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

namespace {
// Shared by the hook and OverlayRenderer. The draw list lives here so that one object is refilled
// from frame to frame.
struct Overlay {
    std::unique_ptr<UiRenderer> renderer;
    engine::ui::DrawList list;
    bool failed = false;
};
Overlay& O() {
    static Overlay o;
    return o;
}
} // namespace

// Returns whatever AddOverlay returns. GL objects are made inside the hook, not here, because
// registration may happen before a context exists.
int InstallUiOverlay(int order) {
    return engine::RenderHooks::AddOverlay(order, [](int width, int height) {
        Overlay& o = O();
        if (o.failed) return;
        if (!o.renderer) {
            o.renderer = std::make_unique<UiRenderer>();
            std::string error;
            if (!o.renderer->Init(&error)) {
                engine::Log::Error(error);
                // Stops further attempts, so a broken shader is logged once and not on every
                // frame.
                o.failed = true;
                return;
            }
        }
        engine::ui::UiSystem::BuildDrawList(o.list, width, height);
        o.renderer->Draw(o.list, width, height);
    });
}

// After a failed Init this still returns the renderer, with ready() false.
UiRenderer* OverlayRenderer() { return O().renderer.get(); }

} // namespace platform
