#include "desktop/DesktopShell.h"

#include <SDL.h>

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

// `folder/name`, or with "-2", "-3", ... before the extension when that file is there already: a new
// picture never replaces an earlier one.
std::string freeFileIn(const std::string& folder, const std::string& name) {
    const size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::string ext = stem.size() == name.size() ? "" : name.substr(stem.size());
    std::string file = folder + "/" + name;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(file, ec) && n < 1000; ++n)
        file = folder + "/" + stem + "-" + std::to_string(n) + ext;
    return file;
}

}  // namespace

std::string windowTitleFor(const std::string& sceneClass) {
    return sceneClass.empty() ? kGameTitle : std::string(kGameTitle) + " \u2014 " + sceneClass;
}

DesktopShell::DesktopShell(GameWindow& window, DesktopHost& host, Render render)
    : window_(window), host_(host), render_(std::move(render)) {
    window_.setPressFilter([this](engine::Vec2 at) {
        return host_.pressAt(at, engine::Director::get().designSize());
    });
    window_.setBackFilter([this] { return host_.pressBack(); });
    window_.setKeyHandler([this](int key) { onKey(key); });
    host_.setClipboard([](const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; });
}

void DesktopShell::onKey(int key) {
    if (key == kOnlineKey) host_.setOnline(!host_.online());
    // Saved after the next frame is drawn, so that the picture is what the player sees.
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
        if (name.empty()) host_.showNotice("Gallery: no usable file name");
        else saveToPictures(name, "Picture");
    }
}

bool DesktopShell::saveFrame(const std::string& file, std::string& error, bool hostNotices) {
    render_(hostNotices);
    const engine::Size px = window_.drawableSize();
    const int w = int(px.width), h = int(px.height);
    auto& backend = engine::Director::get().renderer().backend();
    backend.beginTarget(0, w, h, engine::Director::get().designSize());
    std::vector<uint8_t> pixels;
    const bool read = backend.readPixels(0, 0, w, h, pixels);
    backend.endTarget();
    if (!read) {
        error = "cannot read the frame back";
        return false;
    }
    return engine::writePng(file, w, h, pixels, &error);
}

void DesktopShell::saveToPictures(const std::string& name, const char* what) {
    const std::string folder = picturesFolder();
    std::error_code ec;
    if (folder.empty() || (std::filesystem::create_directories(folder, ec), ec)) {
        host_.showNotice(std::string(what) + ": no pictures folder");
        return;
    }
    const std::string file = freeFileIn(folder, name);
    std::string error;
    if (saveFrame(file, error, false)) {
        std::printf("%s saved: %s\n", what, file.c_str());
        std::fflush(stdout);
        host_.showNotice(std::string(what) + " saved to " + file);
    } else {
        engine::log("desktop: cannot write %s: %s", file.c_str(), error.c_str());
        host_.showNotice(std::string(what) + ": cannot write " + file);
    }
}

}  // namespace desktop
