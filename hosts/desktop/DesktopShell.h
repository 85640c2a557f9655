#pragma once
// What the window program adds around the game and its host: the host's presses and keys (F8 online or
// offline, F12 a screenshot), the clipboard for sharing, pictures saved into the user's pictures
// folder, and the window title naming the running scene.
#include <functional>
#include <optional>
#include <string>

#include "common/DesktopHost.h"
#include "desktop/GameWindow.h"
#include "desktop/InputScript.h"

namespace desktop {

class DesktopShell {
public:
    // `render` draws the game's frame and the host over it into the window's back buffer; with `false`
    // it leaves out the host's own notices and offline tag, which a phone's picture would not have.
    using Render = std::function<void(bool hostNotices)>;
    DesktopShell(GameWindow& window, DesktopHost& host, Render render);
    DesktopShell(const DesktopShell&) = delete;
    DesktopShell& operator=(const DesktopShell&) = delete;

    // Plays scripted input from now on.
    void play(std::vector<InputStep> steps) { input_.emplace(std::move(steps)); }
    // Before each pass of the loop: scripted input due at the frame count.
    void beforeEvents(int64_t frames);
    // How many frames may run now (-1: any number): scripted input lands on the frame it names.
    int64_t framesAllowed(int64_t frames) const { return input_ ? input_->framesBeforeNext(frames) : -1; }
    // After each pass that drew a frame: the title, and the pictures asked for since the last pass.
    void afterFrame();
    // A picture (F12, or the game's gallery request) waits for afterFrame: the pass should end here.
    bool pictureWaiting() const { return screenshotsAsked_ > 0 || host_.hasGalleryRequest(); }
    // Draws the frame now and writes the whole window as a PNG; a picture for the player (F12, a saved
    // picture) leaves out the host's own notices.
    bool saveFrame(const std::string& file, std::string& error, bool hostNotices = true);

private:
    void onKey(int key);
    // Draws the frame now (with the host's notices or not) and reads the whole window back, bottom row first.
    bool readFrame(int& width, int& height, std::vector<uint8_t>& pixels, std::string& error, bool hostNotices);
    // Saves the frame into the pictures folder as `name`, and says where in the window.
    void saveToPictures(const std::string& name, const char* what);

    GameWindow& window_;
    DesktopHost& host_;
    Render render_;
    std::optional<InputPlayer> input_;
    int screenshotsAsked_ = 0;
};

// The window title for a running scene class ("" : none yet).
std::string windowTitleFor(const std::string& sceneClass);

}  // namespace desktop
