#pragma once
// A surfaceless EGL context (Mesa): GLES2 with no display or window.
#include <memory>
#include <string>

namespace engine {

class EglContext {
public:
    // Null, with `why` set, when EGL or a GLES2 context cannot be had.
    static std::unique_ptr<EglContext> create(std::string* why);
    ~EglContext();
    EglContext(const EglContext&) = delete;
    EglContext& operator=(const EglContext&) = delete;

    // Makes this context current on the calling thread (cheap when it already is).
    bool makeCurrent();

private:
    EglContext() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
