#pragma once
// A GL context the GLES2 backend draws through. Kept apart from any loader (EGL here, another on a
// phone) so that the renderer links GLES2 alone.
namespace engine {

class GlContext {
public:
    virtual ~GlContext() = default;
    // Makes this context current on the calling thread (cheap when it already is).
    virtual bool makeCurrent() = 0;
};

}  // namespace engine
