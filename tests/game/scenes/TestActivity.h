#pragma once
// A bare activity on the shared frame, for testing the frame itself at any level's parameters.
#include <memory>

#include "activities/ActivityTable.h"
#include "scene/RenderTexture.h"
#include "scene/Sprite.h"
#include "scenes/ActivityFrame.h"
#include "scenes/Shell.h"

class TestActivity : public ActivityFrame {
public:
    explicit TestActivity(const ActivityRow& row) : ActivityFrame(row) {}
    // A factory for a TestActivity on the frame numbers of the game's row for `level`.
    static std::function<std::unique_ptr<engine::Scene>()> at(int level) {
        return [level] {
            ActivityRow row = *findActivityRow(gameActivityRows(), level);
            row.className = "TestActivity";
            return shell::makeScene<TestActivity>(row);
        };
    }
    void finishTask() { done_Button->setVisible(true); }
    void redraw(const std::function<void()>& draw) { redrawUnsqueezed(draw); }
    void redraw(engine::RenderTexture& texture, engine::Node* source) { redrawTexture(texture, {source}); }

protected:
    void addContent() override {}
};
