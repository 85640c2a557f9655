#include "desktop/InputScript.h"

#include <SDL.h>

#include <algorithm>
#include <sstream>

namespace desktop {
namespace {

struct KeyName {
    const char* name;
    SDL_Keycode code;
};
constexpr KeyName kKeys[] = {
    {"back", SDLK_ESCAPE}, {"f8", SDLK_F8}, {"f12", SDLK_F12}, {"enter", SDLK_RETURN},
};

void pushKey(SDL_Keycode code) {
    for (const Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }
}

void pushClick(int x, int y) {
    for (const Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
}

}  // namespace

ParsedInput parseInputScript(std::istream& in) {
    ParsedInput out;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::istringstream words(line);
        std::string what;
        InputStep step;
        bool ok = bool(words >> step.frame) && step.frame >= 0 && bool(words >> what);
        if (ok && what == "click") {
            step.kind = InputStep::Click;
            ok = bool(words >> step.x >> step.y);
        } else if (ok && what == "resize") {
            step.kind = InputStep::Resize;
            ok = bool(words >> step.x >> step.y) && step.x > 0 && step.y > 0;
        } else if (ok && what == "key") {
            std::string name;
            ok = bool(words >> name);
            const auto* k = std::find_if(std::begin(kKeys), std::end(kKeys),
                                         [&](const KeyName& n) { return name == n.name; });
            ok = ok && k != std::end(kKeys);
            if (ok) step.kind = InputStep::Key, step.key = int(k->code);
        } else {
            ok = false;
        }
        std::string extra;
        if (!ok || words >> extra)
            return {{}, "line " + std::to_string(number) +
                            ": expected FRAME click X Y, FRAME key back|f8|f12|enter or FRAME resize WIDTH HEIGHT"};
        out.steps.push_back(step);
    }
    std::stable_sort(out.steps.begin(), out.steps.end(),
                     [](const InputStep& a, const InputStep& b) { return a.frame < b.frame; });
    return out;
}

void InputPlayer::pushDue(int64_t frame) {
    for (; next_ < steps_.size() && steps_[next_].frame <= frame; ++next_) {
        const InputStep& s = steps_[next_];
        if (s.kind == InputStep::Click) pushClick(s.x, s.y);
        else if (s.kind == InputStep::Key) pushKey(SDL_Keycode(s.key));
        else if (SDL_Window* window = SDL_GL_GetCurrentWindow()) SDL_SetWindowSize(window, s.x, s.y);
    }
}

}  // namespace desktop
