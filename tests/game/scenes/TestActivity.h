/*
 * Gives tests a concrete scene on ActivityFrame that adds no content, with public wrappers around
 * the frame's redraw calls and its done button. The constructor takes no arguments, so the level
 * travels through the static `level`.
 */
#pragma once
// A bare activity on the shared frame, for testing the frame itself at any level's parameters.
#include <memory>

#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scenes/ActivityFrame.h"
#include "scenes/Shell.h"

class TestActivity : public ActivityFrame {
public:
    static inline int level = 2;
    TestActivity() : ActivityFrame(level) {}
    static std::unique_ptr<engine::Scene> createScene() { return shell::makeScene<TestActivity>(); }
    static std::function<std::unique_ptr<engine::Scene>()> at(int lvl) {
        // The level is set when the factory runs, not when at() is called, and it stays set for
        // later scenes.
        return [lvl] {
            level = lvl;
            return createScene();
        };
    }
    const char* className() const override { return "TestActivity"; }
    void finishTask() { done_Button->setVisible(true); }
    void redraw(const std::function<void()>& draw) { redrawUnsqueezed(draw); }
    void redraw(engine::RenderTexture& texture, engine::Node* source) { redrawTexture(texture, {source}); }

protected:
    void addContent() override {}
};
