/*
 * Creates an offscreen GLES2 context on Mesa's surfaceless platform and hands it to the GLES
 * backend. create() picks the display and config once, then leaves making the context to renew(),
 * which can later replace it on the same two. Failures travel back as false or null, with the
 * reason in why.
 */
#include "render/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "render/Backends.h"

namespace engine {
namespace {

// Returns false in every case, so callers can return it directly or follow it with a null. Call it
// straight after the failing step, because eglGetError reports only the latest EGL call.
bool fail(std::string* why, const char* what) {
    if (why) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", unsigned(eglGetError()));
        *why = std::string(what) + " (EGL error " + code + ")";
    }
    return false;
}

}  // namespace

std::unique_ptr<EglContext> EglContext::create(std::string* why) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail(why, "no eglGetPlatformDisplayEXT"), nullptr;
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) return fail(why, "no surfaceless EGL display"), nullptr;
    // The display is shared by every context of the process, so it is never terminated here.
    if (!eglInitialize(display, nullptr, nullptr)) return fail(why, "eglInitialize failed"), nullptr;
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(why, "eglBindAPI(GLES) failed"), nullptr;

    // The surface type is named because EGL otherwise asks for window support, which an offscreen
    // display need not offer.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    EGL_PBUFFER_BIT,
                                    EGL_RENDERABLE_TYPE,
                                    EGL_OPENGL_ES2_BIT,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1)
        return fail(why, "no GLES2 EGL config"), nullptr;
    std::unique_ptr<EglContext> result(new EglContext);
    result->display_ = display;
    result->config_ = config;
    // With no context yet, renew skips its teardown and just creates one. On failure the
    // destructor cleans up whatever was made.
    if (!result->renew(why)) return nullptr;
    return result;
}

bool EglContext::renew(std::string* why) {
    if (context_) {
        // EGL puts off destroying a context while it is current, so it is released first.
        if (eglGetCurrentContext() == context_)
            eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
        context_ = nullptr;
    }
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display_, config_, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) return fail(why, "eglCreateContext failed");
    // Stored before the next call because makeCurrent reads it, and so that the destructor frees
    // it if that call fails.
    context_ = context;
    if (!makeCurrent()) return fail(why, "eglMakeCurrent failed");
    return true;
}

EglContext::~EglContext() {
    if (!context_) return;
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
}

bool EglContext::makeCurrent() {
    // Saves a redundant switch when the context is already current on this thread.
    if (eglGetCurrentContext() == context_) return true;
    return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

std::unique_ptr<RenderBackend> makeGlesOffscreenBackend(int widthPx, int heightPx, std::string* why) {
    auto context = EglContext::create(why);
    if (!context) return nullptr;
    return makeGlesBackend(std::move(context), widthPx, heightPx, why);
}

}  // namespace engine
