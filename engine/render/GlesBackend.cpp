#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "render/Backends.h"
#include "render/GlesPrograms.h"
#include "render/Texture.h"

namespace engine {
namespace {

// Two floats of position, two of texture coordinates and four colour bytes: 8 + 8 + 4 = 20.
// Padding would break the agreement with the attribute layout that drawQuads describes.
static_assert(sizeof(Vertex) == 20, "vertices are uploaded as they are laid out");

constexpr GLenum kBgra = 0x80E1;  // GL_BGRA_EXT

// Two triangles per quad from the corners BL, BR, TL, TR.
constexpr int kQuadCorners[6] = {0, 1, 2, 1, 3, 2};

class GlesBackend final : public RenderBackend {
public:
    GlesBackend(std::unique_ptr<GlContext> context, int widthPx, int heightPx)
        : context_(std::move(context)), width_(widthPx), height_(heightPx) {}
    ~GlesBackend() override;

    bool init(std::string* why);
    const char* name() const override { return context_ ? "gles2-offscreen" : "gles2-window"; }

    // Render targets (no pixels given) take the layout llvmpipe fills fastest when it has it.
    uint32_t createTexture(int width, int height, const uint8_t* rgba) override {
        return createTexture(width, height, rgba, rgba ? GL_RGBA : targetFormat_);
    }
    uint32_t createTexture(int width, int height, const uint8_t* rgba, GLenum format);
    uint32_t createTarget(int width, int height, const uint8_t* rgba) override;
    void destroyTexture(uint32_t handle) override;
    bool restoreContext(std::string* why) override;
    void beginTarget(uint32_t textureHandle, int width, int height, Size designSize) override;
    void clear(Color4F color) override;
    void drawQuads(const QuadCommand* first, size_t count) override;
    void endTarget() override {}
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) override;

private:
    // In window mode this does nothing, so there the caller must already have the window's context
    // current on this thread.
    void makeCurrent() {
        if (context_) context_->makeCurrent();
    }
    GLuint framebufferFor(uint32_t textureHandle);
    const GlProgram& programFor(const QuadCommand* first, size_t count) const;
    bool pixelExact(const QuadCommand* first, size_t count) const;
    void setFilter(GLuint texture, GLint filter);
    void useProgramFor(const QuadCommand* first, size_t count);

    std::unique_ptr<GlContext> context_;  // null: the window's context, current already
    int width_, height_;
    GlesPrograms programs_;
    GLint maxTextureSize_ = 0;
    GLuint screenTexture_ = 0, screenFramebuffer_ = 0;   // offscreen only; the window draws to 0
    // Filled on first use by framebufferFor and keyed by texture name. The offscreen screen's
    // framebuffer is in here too.
    std::unordered_map<uint32_t, GLuint> framebuffers_;  // render-target textures
    float viewport_[4] = {1, 1, 0, 0};
    // Target pixels per design unit on each axis, used by pixelExact to find where a quad lands.
    float pixelsPerUnitX_ = 1, pixelsPerUnitY_ = 1;
    std::unordered_map<GLuint, GLint> filters_;  // sampling set on each texture
    GLenum targetFormat_ = GL_RGBA;
    // A member so that its memory is reused from one batch to the next.
    std::vector<Vertex> vertices_;
};

bool GlesBackend::init(std::string* why) {
    makeCurrent();
    if (!programs_.build(why)) return false;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    if (extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888")) targetFormat_ = kBgra;
    if (context_) {
        screenTexture_ = createTexture(width_, height_, nullptr);
        screenFramebuffer_ = screenTexture_ ? framebufferFor(screenTexture_) : 0;
        if (!screenFramebuffer_ && targetFormat_ != GL_RGBA) {
            // A driver that samples BGRA but cannot render to it: targets stay RGBA.
            destroyTexture(screenTexture_);
            targetFormat_ = GL_RGBA;
            screenTexture_ = createTexture(width_, height_, nullptr);
            screenFramebuffer_ = screenTexture_ ? framebufferFor(screenTexture_) : 0;
        }
        if (!screenFramebuffer_) {
            if (why)
                *why = "cannot make an offscreen framebuffer of " + std::to_string(width_) + " x " +
                       std::to_string(height_);
            return false;
        }
    }
    return true;
}

// Also runs after a failed init. context_ is a member, so it outlives this body and the GL
// deletions still have a context. screenFramebuffer_ needs no deletion of its own, since
// framebufferFor put it in framebuffers_.
GlesBackend::~GlesBackend() {
    makeCurrent();
    for (auto& [texture, fbo] : framebuffers_) glDeleteFramebuffers(1, &fbo);
    if (screenTexture_) glDeleteTextures(1, &screenTexture_);
    programs_.release();
}

// Returns 0 when the size is out of range or the driver refuses the upload. On success the new
// texture is left bound. With null rgba the storage is allocated but its contents are undefined
// until something is drawn or cleared into it.
uint32_t GlesBackend::createTexture(int width, int height, const uint8_t* rgba, GLenum format) {
    makeCurrent();
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Sizes are not powers of two: GLES2 then allows only clamped, unmipmapped sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // A shared context may have been left with a larger alignment: at 8, a row of 3 pixels (12
    // bytes) would be read as if it took 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    while (glGetError() != GL_NO_ERROR) {
    }  // only this upload's error counts
    // GLES2 wants the internal format and the pixel format to be the same, hence the one value for
    // both.
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), width, height, 0, format, GL_UNSIGNED_BYTE, rgba);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

uint32_t GlesBackend::createTarget(int width, int height, const uint8_t* rgba) {
    if (!rgba || targetFormat_ == GL_RGBA) return createTexture(width, height, rgba, targetFormat_);
    // Read back as RGBA, stored as the targets are.
    std::vector<uint8_t> bgra(rgba, rgba + size_t(std::max(width, 0)) * size_t(std::max(height, 0)) * 4);
    for (size_t i = 0; i < bgra.size(); i += 4) std::swap(bgra[i], bgra[i + 2]);
    return createTexture(width, height, bgra.data(), targetFormat_);
}

bool GlesBackend::restoreContext(std::string* why) {
    // The old context took its objects with it: nothing to delete, and no name of it means anything now.
    framebuffers_.clear();
    filters_.clear();
    screenTexture_ = screenFramebuffer_ = 0;
    programs_.forget();
    targetFormat_ = GL_RGBA;
    renewContext();
    return init(why);
}

void GlesBackend::destroyTexture(uint32_t handle) {
    makeCurrent();
    if (auto it = framebuffers_.find(handle); it != framebuffers_.end()) {
        glDeleteFramebuffers(1, &it->second);
        framebuffers_.erase(it);
    }
    GLuint texture = handle;
    // GL may hand the same name out again. If texture 5 was last set to nearest and a new texture
    // 5 starts out linear, a stale entry would make setFilter skip a change that is needed.
    filters_.erase(texture);
    glDeleteTextures(1, &texture);
}

// Returns the texture's framebuffer, making it on first use. Only a newly made one is left bound,
// so callers must bind the result themselves. A failure returns 0 and is not remembered, so the
// next call tries again.
GLuint GlesBackend::framebufferFor(uint32_t textureHandle) {
    if (auto it = framebuffers_.find(textureHandle); it != framebuffers_.end()) return it->second;
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, textureHandle, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &fbo);
        return 0;
    }
    framebuffers_[textureHandle] = fbo;
    return fbo;
}

void GlesBackend::beginTarget(uint32_t textureHandle, int width, int height, Size designSize) {
    makeCurrent();
    // Handle 0 means the screen. In window mode screenFramebuffer_ is still 0, which is GL's name
    // for the window's own framebuffer.
    GLuint fbo = textureHandle == 0 ? screenFramebuffer_ : framebufferFor(textureHandle);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    // The window's context may be shared with other drawing: set what we rely on each time.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // An empty design size falls back to one unit per pixel, which also keeps the divisions below
    // away from zero.
    if (designSize.width <= 0 || designSize.height <= 0) designSize = Size(float(width), float(height));
    // Design (0, 0)–(w, h) onto clip (−1, −1)–(1, 1): stretched per axis.
    viewport_[0] = 2.0f / designSize.width;
    // With a design height of 720 the scale is 2/720: y = 0 gives -1, y = 360 gives 0 and y = 720
    // gives 1.
    viewport_[1] = 2.0f / designSize.height;
    viewport_[2] = -1;
    viewport_[3] = -1;
    // A target 1920 pixels wide showing 1280 design units has 1.5 pixels per unit.
    pixelsPerUnitX_ = float(width) / designSize.width;
    pixelsPerUnitY_ = float(height) / designSize.height;
    setCountedTarget(textureHandle, designSize);
}

void GlesBackend::clear(Color4F color) {
    makeCurrent();
    glClearColor(color.r, color.g, color.b, color.a);
    // glClear ignores the viewport, and beginTarget turned the scissor test off, so the whole
    // target is filled.
    glClear(GL_COLOR_BUFFER_BIT);
}

// True when every vertex of the batch is opaque white, so the tint multiply can be left out.
bool untinted(const QuadCommand* first, size_t count) {
    // 255 reaches the shader as 1.0, so multiplying by it changes nothing. A single vertex with
    // alpha 128 is enough to need the tinted program.
    constexpr Color4B white{255, 255, 255, 255};
    for (size_t q = 0; q < count; ++q)
        for (const Vertex& v : first[q].quad)
            if (!(v.color == white)) return false;
    return true;
}

// True when the blend result does not depend on what the fragment outputs (the erase blend: the
// destination scaled by its own alpha), so no texel needs fetching.
bool sourceIgnored(BlendFunc b) {
    auto fromDestination = [](BlendFactor f) {
        return f == BlendFactor::Zero || f == BlendFactor::One || f == BlendFactor::DstAlpha ||
               f == BlendFactor::OneMinusDstAlpha || f == BlendFactor::DstColor || f == BlendFactor::OneMinusDstColor;
    };
    // The source term is multiplied by zero, so the fragment matters only if the destination
    // factor reads it, as a factor based on source alpha would.
    return b.src == BlendFactor::Zero && fromDestination(b.dst);
}

// Texture, blend and program are taken from the first command alone, so the whole batch must share
// them; only the tint is checked on every quad. The colour test comes first because it also covers
// commands without a texture, which the other programs could not sample.
const GlProgram& GlesBackend::programFor(const QuadCommand* first, size_t count) const {
    if (!first->texture || sourceIgnored(first->blend)) return programs_.get(kColorProgram);
    if (first->program.kind == ProgramState::Kind::Hue) return programs_.get(kHueProgram);
    return programs_.get(untinted(first, count) ? kPlainTextureProgram : kTextureProgram);
}

// True when every quad puts one texel on one pixel, with texel centres on pixel centres. Needs a
// texture. For example, a quad at x = 10 with 1.5 pixels per unit starts at pixel 15; if its u
// starts at texel 8, the pixel centre 15.5 samples 8.5, the middle of that texel.
bool GlesBackend::pixelExact(const QuadCommand* first, size_t count) const {
    constexpr float kTolerance = 1e-3f;
    auto same = [](float a, float b) { return std::fabs(a - b) < kTolerance; };
    auto whole = [&](float a) { return same(a, std::round(a)); };
    const float texW = float(first->texture->pixelWidth()), texH = float(first->texture->pixelHeight());
    for (size_t q = 0; q < count; ++q) {
        const auto& c = first[q].quad;
        const Vec2 bl{c[0].pos.x * pixelsPerUnitX_, c[0].pos.y * pixelsPerUnitY_};
        const Vec2 br{c[1].pos.x * pixelsPerUnitX_, c[1].pos.y * pixelsPerUnitY_};
        const Vec2 tl{c[2].pos.x * pixelsPerUnitX_, c[2].pos.y * pixelsPerUnitY_};
        const bool axisAligned = same(br.y, bl.y) && same(tl.x, bl.x) && same(c[1].v, c[0].v) && same(c[2].u, c[0].u);
        // Absolute values let mirrored quads through: u running from 1 to 0 over 64 texels still
        // has to cover 64 pixels.
        const bool unitScale = same(std::fabs(br.x - bl.x), texW * std::fabs(c[1].u - c[0].u)) &&
                               same(std::fabs(tl.y - bl.y), texH * std::fabs(c[2].v - c[0].v));
        // A quad cut by a clip window starts part-way into a texel: only linear sampling shows that part.
        const bool texelAligned = whole(c[0].u * texW) && whole(c[0].v * texH);
        if (!axisAligned || !unitScale || !texelAligned || !whole(bl.x) || !whole(bl.y)) return false;
    }
    return true;
}

// The texture must already be bound to the active unit, because glTexParameteri acts on the
// binding and not on the name given here. A texture seen for the first time is taken as linear, as
// createTexture left it.
void GlesBackend::setFilter(GLuint texture, GLint filter) {
    GLint& current = filters_.try_emplace(texture, GL_LINEAR).first->second;
    if (current == filter) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    current = filter;
}

void GlesBackend::useProgramFor(const QuadCommand* first, size_t count) {
    const GlProgram& program = programFor(first, count);
    glUseProgram(program.id);
    // Uniform values belong to each program, so the mapping is sent at every use: the program may
    // last have run for another target.
    glUniform4fv(program.viewport, 1, viewport_);
    // A location is -1 when the program has no such uniform; the colour program therefore binds no
    // texture.
    if (program.texture >= 0) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, first->texture->handle());
        glUniform1i(program.texture, 0);
        // Where texels fall exactly on pixels, nearest sampling gives the same pixels as linear, faster.
        setFilter(first->texture->handle(), pixelExact(first, count) ? GL_NEAREST : GL_LINEAR);
    }
    if (program.hue >= 0) {
        // Column by column, as stored: GLES2 allows no transposition here.
        glUniformMatrix3fv(program.hue, 1, GL_FALSE, first->program.hue.data());
        glUniform1f(program.alpha, first->program.alpha);
    }
}

void GlesBackend::drawQuads(const QuadCommand* first, size_t count) {
    if (count == 0) return;
    countBatch(first, count);
    // A texture the GPU could not take (or a 0 × 0 image) shows nothing.
    if (first->texture && first->texture->handle() == 0) return;
    makeCurrent();

    // Sized to exactly this batch, since the draw call takes its vertex count from here: 3 quads
    // make 18 vertices.
    vertices_.resize(count * 6);
    for (size_t q = 0; q < count; ++q)
        for (int k = 0; k < 6; ++k) vertices_[q * 6 + size_t(k)] = first[q].quad[size_t(kQuadCorners[k])];
    // Client-side arrays: the vertices are copied at the draw, so nothing waits on a buffer still in use.
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    useProgramFor(first, count);
    // The enumerators are passed on unchanged, so BlendFactor's values have to be GL's own
    // constants.
    glBlendFunc(GLenum(first->blend.src), GLenum(first->blend.dst));

    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(kAttribPosition);
    glEnableVertexAttribArray(kAttribTexCoord);
    glEnableVertexAttribArray(kAttribColor);
    // With no buffer bound these are plain memory addresses, so vertices_ must not be resized
    // before glDrawArrays has read it.
    glVertexAttribPointer(kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride, &vertices_[0].pos);
    glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride, &vertices_[0].u);
    // GL_TRUE scales the bytes from 0–255 to 0–1.
    glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &vertices_[0].color);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
}

// Reads the bound framebuffer as RGBA, whatever format the target has. GL counts y from the
// bottom, so the bottom row comes first in `out`. When this returns false after a GL error, `out`
// has its full size but its contents mean nothing.
bool GlesBackend::readPixels(int x, int y, int width, int height, std::vector<uint8_t>& out) {
    makeCurrent();
    if (width <= 0 || height <= 0) {
        out.clear();
        return false;
    }
    out.resize(size_t(width) * size_t(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Errors left by earlier calls are dropped, so that the result speaks for this read alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return glGetError() == GL_NO_ERROR;
}

}  // namespace

std::unique_ptr<RenderBackend> makeGlesBackend(std::unique_ptr<GlContext> context, int widthPx, int heightPx,
                                               std::string* why) {
    // A null context would put the backend into window mode, so it is turned down here.
    if (!context) return nullptr;
    auto backend = std::make_unique<GlesBackend>(std::move(context), widthPx, heightPx);
    if (!backend->init(why)) return nullptr;
    return backend;
}

// The window's context must be current before this call, as init issues GL calls at once.
std::unique_ptr<RenderBackend> makeGlesWindowBackend(int widthPx, int heightPx) {
    auto backend = std::make_unique<GlesBackend>(nullptr, widthPx, heightPx);
    if (!backend->init(nullptr)) return nullptr;
    return backend;
}

}  // namespace engine
