#include "desktop/DesktopShell.h"

#include <SDL.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "common/UserFolders.h"
#include "platform/Log.h"
#include "render/PngWriter.h"
#include "scene/Director.h"

namespace desktop {
namespace {

constexpr const char* kGameTitle = "Bride Makeover";
constexpr SDL_Keycode kOnlineKey = SDLK_F8, kScreenshotKey = SDLK_F12;

// The main layer's class is preferred to the scene's own. With no scene running the result is
// empty, which gives the plain game title.
std::string runningSceneClass() {
    const engine::Scene* scene = engine::Director::get().runningScene();
    const engine::Node* layer = scene ? scene->mainLayer() : nullptr;
    return layer ? layer->className() : scene ? scene->className() : "";
}

// "bride-20260101-120000.png" from the local time.
std::string screenshotName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "bride-%Y%m%d-%H%M%S.png", &local);
    return name;
}

// Most pictures of one name in a folder ("-2" up to this before the extension).
constexpr int kMostOfOneName = 100000;

// `folder/name` for n = 1, else with "-n" before the extension.
std::string numberedFile(const std::string& folder, const std::string& name, int n) {
    if (n == 1) return folder + "/" + name;
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    return folder + "/" + stem + "-" + std::to_string(n) + name.substr(stem.size());
}

// A new file in `folder`, made by this call: never one there already, nor through a link (a dangling
// one would lead out of the folder). Null with `error` set when there is none to be had.
FILE* createFreeFile(const std::string& folder, const std::string& name, std::string& file, std::string& error) {
    for (int n = 1; n <= kMostOfOneName; ++n) {
        file = numberedFile(folder, name, n);
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) break;
        if (FILE* f = fdopen(fd, "wb")) return f;
        ::close(fd);
        break;
    }
    error = errno == EEXIST ? "every name like " + name + " is taken" : std::strerror(errno);
    return nullptr;
}

}  // namespace

std::string windowTitleFor(const std::string& sceneClass) {
    return sceneClass.empty() ? kGameTitle : std::string(kGameTitle) + " \u2014 " + sceneClass;
}

DesktopShell::DesktopShell(GameWindow& window, DesktopHost& host, Render render)
    : window_(window), host_(host), render_(std::move(render)) {
    window_.setPressFilter([this](engine::Vec2 at) { return host_.pressAt(at, engine::Director::get().designSize()); });
    window_.setBackFilter([this] { return host_.pressBack(); });
    window_.setKeyHandler([this](int key) { onKey(key); });
    host_.setClipboard([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
}

void DesktopShell::onKey(int key) {
    if (key == kOnlineKey) host_.setOnline(!host_.online());
    // Saved after the next frame is drawn (the loop runs no further frame first), so that the picture is
    // what the player sees.
    if (key == kScreenshotKey) ++screenshotsAsked_;
}

void DesktopShell::beforeEvents(int64_t frames) {
    if (input_) input_->pushDue(frames);
}

void DesktopShell::afterFrame() {
    window_.setTitle(windowTitleFor(runningSceneClass()));
    // Every press is a picture, even when two came before one frame.
    for (; screenshotsAsked_ > 0; --screenshotsAsked_) saveToPictures(screenshotName(), "Screenshot");
    if (auto asked = host_.takeGalleryRequest()) {
        const std::string name = pictureFileName(*asked);
        if (name.empty())
            host_.showNotice("Gallery: no usable file name");
        else
            saveToPictures(name, "Picture");
    }
}

bool DesktopShell::saveFrame(const std::string& file, std::string& error, bool hostNotices) {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    return readFrame(w, h, pixels, error, hostNotices) && engine::writePng(file, w, h, pixels, &error);
}

bool DesktopShell::readFrame(int& w, int& h, std::vector<uint8_t>& pixels, std::string& error, bool hostNotices) {
    render_(hostNotices);
    const engine::Size px = window_.drawableSize();
    w = int(px.width), h = int(px.height);
    auto& backend = engine::Director::get().renderer().backend();
    backend.beginTarget(0, w, h, engine::Director::get().designSize());
    const bool read = backend.readPixels(0, 0, w, h, pixels);
    backend.endTarget();
    if (!read) error = "cannot read the frame back";
    return read;
}

void DesktopShell::saveToPictures(const std::string& name, const char* what) {
    const std::string folder = picturesFolder();
    std::error_code ec;
    if (folder.empty() || (std::filesystem::create_directories(folder, ec), ec)) {
        host_.showNotice(std::string(what) + ": no pictures folder");
        return;
    }
    std::string file, error;
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    bool saved = false;
    if (readFrame(w, h, pixels, error, false)) {
        if (FILE* f = createFreeFile(folder, name, file, error)) {
            saved = engine::writePng(f, file, w, h, pixels, &error);
            if (std::fclose(f) != 0 && saved) saved = false, error = std::strerror(errno);
            if (!saved) std::remove(file.c_str());  // ours, and cut short
        }
    }
    if (saved) {
        std::printf("%s saved: %s\n", what, file.c_str());
        std::fflush(stdout);
        host_.showNotice(std::string(what) + " saved to " + file);
    } else {
        engine::log("desktop: cannot write %s: %s", file.c_str(), error.c_str());
        host_.showNotice(std::string(what) + ": cannot write " + file);
    }
}

}  // namespace desktop
