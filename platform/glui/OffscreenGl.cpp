/*
 * Gives tests and tools a GLES3 context with no visible window and turns what was drawn into a
 * PNG. Create makes or reuses the process-wide window and context, then builds a frame buffer of
 * the asked size owned by the returned object. Callers draw, fetch the pixels with ReadPixels and
 * pass them to WritePng, which takes the same tightly packed, top-first rows. Because the context
 * is shared, whichever frame buffer was bound last receives the drawing.
 */
#include "platform/glui/OffscreenGl.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
// One hidden window and context per process, made on first use and kept: the GL
// driver stays loaded, and later pictures reuse it with a frame buffer of their own.
struct Shared {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // Set by the first failed setup and kept, so later Create calls return the same message at
    // once instead of starting SDL again.
    std::string failure;
};
Shared& S() {
    static Shared s;
    return s;
}
} // namespace

std::unique_ptr<OffscreenGl> OffscreenGl::Create(int width, int height, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<OffscreenGl> {
        if (error) *error = why;
        return nullptr;
    };
    Shared& shared = S();
    if (!shared.failure.empty()) return fail(shared.failure);
    if (!shared.context) {
        auto failShared = [&](const std::string& why) {
            shared.failure = why;
            return fail(why);
        };
    // Without a chosen driver, stay off any display the machine may have.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // SDL reads this hint when video starts, so it has to come before SDL_InitSubSystem; an empty
    // variable counts as unset.
    if (!driver || !*driver) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return failShared(std::string("no video driver: ") + SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        shared.window = SDL_CreateWindow("airfight offscreen", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!shared.window) return failShared(std::string("no GL window: ") + SDL_GetError());
        shared.context = SDL_GL_CreateContext(shared.window);
        if (!shared.context) return failShared(std::string("no GLES3 context: ") + SDL_GetError());
    }
    SDL_GL_MakeCurrent(shared.window, shared.context);
    std::unique_ptr<OffscreenGl> gl(new OffscreenGl());
    gl->m_window = shared.window;
    // Stored before any GL object is made, so that if the completeness check fails, the destructor
    // can still delete the buffers.
    gl->m_context = shared.context;
    gl->m_width = width;
    gl->m_height = height;
    if (const GLubyte* r = glGetString(GL_RENDERER)) gl->m_renderer = reinterpret_cast<const char*>(r);
    glGenFramebuffers(1, &gl->m_fbo);
    glGenRenderbuffers(1, &gl->m_color);
    glBindRenderbuffer(GL_RENDERBUFFER, gl->m_color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, gl->m_fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, gl->m_color);
    // Goes through fail, not failShared: a size the driver refuses must not block a later Create
    // with another size.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) return fail("frame buffer incomplete");
    return gl;
}

// GL deletes names in the current context, so the shared one is made current first; it and its
// window stay for the next object.
OffscreenGl::~OffscreenGl() {
    if (!m_context) return;
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), static_cast<SDL_GLContext>(m_context));
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
    if (m_color) glDeleteRenderbuffers(1, &m_color);
}

void OffscreenGl::Clear(float r, float g, float b, float a) {
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_width, m_height);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

std::vector<uint8_t> OffscreenGl::ReadPixels() {
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    std::vector<uint8_t> bottomUp(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4);
    // Other code may have left a larger alignment: with 8, a 3-pixel row of 12 bytes would be
    // padded to 16 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<uint8_t> out(bottomUp.size());
    const size_t row = static_cast<size_t>(m_width) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from row 2.
    for (int y = 0; y < m_height; ++y)
        std::memcpy(out.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(m_height - 1 - y) * row, row);
    return out;
}

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba) {
    return stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4) != 0;
}

} // namespace platform
