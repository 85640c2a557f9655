/*
 * Drives a table of steps through two timers. start or finish sets the step number and schedules
 * enter, which runs the row's entry actions, sets the hint mode and schedules the hint callback.
 * The step and hint mode live in the scene and are changed here through references, so scene and
 * runner always see the same values. Tools must be added before a step moves them, since a slide
 * for an unknown number does nothing.
 */
#include "activities/kit/Steps.h"

#include "action/Action.h"
#include "activities/kit/Layout.h"
#include "core/Globals.h"
#include "scene/Sprite.h"
#include "scenes/Shell.h"

using namespace engine;

namespace kit {

std::vector<std::string> validateSteps(const std::vector<StepRow>& rows, const std::function<bool(int)>& isTool) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < rows.size(); ++i) {
        const StepRow& row = rows[i];
        const std::string where = "step " + std::to_string(row.step);
        // current() finds a row by step - 1, so step 3 has to stand at index 2 or the wrong row
        // would be entered.
        if (row.step != int(i) + 1) problems.push_back(where + " stands at row " + std::to_string(i + 1));
        for (const EntryOp& op : row.entry) {
            if ((op.kind == Entry::In || op.kind == Entry::Out) && !isTool(op.tool))
                problems.push_back(where + " moves tool " + std::to_string(op.tool) + ", which does not exist");
            if (op.kind == Entry::Voice && (!op.file || !op.file[0]))
                problems.push_back(where + " has a voice without a file");
        }
        if (row.hintDelay < 0 || row.advanceDelay < 0) problems.push_back(where + " has a negative delay");
    }
    return problems;
}

// The table and both ints are held by reference, not copied, so they must outlive the runner.
StepRunner::StepRunner(Node& scene, const std::vector<StepRow>& rows, int& step, int& hintMode)
    : scene_(scene), rows_(rows), step_(step), hintMode_(hintMode) {}

void StepRunner::addTool(int k, Sprite* sprite, Vec2 target) { tools_.push_back({k, sprite, target}); }

const StepRunner::Tool* StepRunner::tool(int k) const {
    for (const Tool& t : tools_)
        if (t.k == k) return &t;
    return nullptr;
}

void StepRunner::start(double delay) {
    step_ = 1;
    scene_.scheduleOnce([this] { enter(); }, delay, "Item_Action");
}

const StepRow* StepRunner::current() const {
    if (step_ < 1 || step_ > int(rows_.size())) return nullptr;
    return &rows_[size_t(step_ - 1)];
}

void StepRunner::enter() {
    const StepRow* row = current();
    if (!row) return;
    // Set before the entry runs, so an onOwn handler that asks entered() already gets true.
    entered_ = step_;
    runEntry(*row);
    hintMode_ = row->hint;
    scene_.scheduleOnce(
        [this] {
            if (onHint) onHint();
        },
        row->hintDelay, "Hand_Animation");
}

void StepRunner::finish() {
    const StepRow* row = current();
    // Read before the step grows, because the wait belongs to the row being finished. Until enter
    // runs, entered_ lags behind step_ and entered() is false.
    const double delay = row ? row->advanceDelay : 0;
    step_ += 1;
    scene_.scheduleOnce([this] { enter(); }, delay, "Item_Action");
}

void StepRunner::runEntry(const StepRow& row, bool toolsOnly) {
    for (const EntryOp& op : row.entry) {
        if (toolsOnly && op.kind != Entry::In && op.kind != Entry::Out) continue;
        switch (op.kind) {
            case Entry::In:
                slideIn(op.tool);
                break;
            case Entry::Out:
                slideOut(op.tool);
                break;
            case Entry::Voice: {
                // The callback fires after kVoiceDelay, so it keeps its own copy of the name.
                // op.file must not be null here, which validateSteps checks.
                std::string file = op.file;
                scene_.runAction(
                    actions::seq(actions::delay(kVoiceDelay), actions::callback([file] { shell::playEffect(file); })));
                break;
            }
            case Entry::Own:
                if (onOwn) onOwn(op);
                break;
        }
    }
}

void StepRunner::slideIn(int k) {
    if (const Tool* t = tool(k))
        t->sprite->runAction(actions::moveTo(kSlideInSeconds, designPoint(t->target.x, t->target.y)));
}

void StepRunner::slideOut(int k) {
    if (const Tool* t = tool(k))
        t->sprite->runAction(actions::moveTo(kSlideOutSeconds, designPoint(kToolGoneX, t->target.y)));
}

// Replays the rows up to `step` and keeps the tools still in. If step 1 brings in 1 and step 2
// takes out 1 and brings in 2, step 2 gives 2. Stopping at the first larger step relies on
// ascending rows.
int toolOfStep(const std::vector<StepRow>& rows, int step) {
    std::vector<int> in;
    for (const StepRow& row : rows) {
        if (row.step > step) break;
        for (const EntryOp& op : row.entry) {
            if (op.kind == Entry::In) in.push_back(op.tool);
            if (op.kind == Entry::Out) std::erase(in, op.tool);
        }
    }
    return in.empty() ? 0 : in.back();
}

}  // namespace kit
