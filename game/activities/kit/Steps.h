#pragma once
// The step machine every guided activity runs: a table of steps, each entered by sliding its tools in
// and out, queueing a voice prompt and setting the hint mode; a finished step hands over to the next
// after the row's delay. What an entry does beyond that is the scene's own (`Entry::Own`).
#include <functional>
#include <string>
#include <vector>

#include "core/Math.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace kit {

// One action of a step's entry, in table order.
enum class Entry { In, Out, Voice, Own };
struct EntryOp {
    Entry kind;
    int tool = 0;                // In, Out: the panel tool
    const char* file = nullptr;  // Voice: the prompt; Own: the scene's argument
    int own = 0;                 // Own: which of the scene's actions
};
inline EntryOp in(int k) { return {Entry::In, k}; }
inline EntryOp out(int k) { return {Entry::Out, k}; }
inline EntryOp voice(const char* file) { return {Entry::Voice, 0, file}; }
inline EntryOp own(int what, const char* file = nullptr) { return {Entry::Own, 0, file, what}; }

struct StepRow {
    int step;
    std::vector<EntryOp> entry;
    int hint;                   // the hint mode the entry sets
    double hintDelay = 1.0;     // from the entry to the hint hand
    double advanceDelay = 1.0;  // from the step's end to the next entry
};

inline constexpr double kSlideInSeconds = 0.5;
inline constexpr double kSlideOutSeconds = 0.1;
inline constexpr double kVoiceDelay = 1.0;

// Problems of a step table: steps out of order, and In/Out entries naming a tool that `isTool` rejects.
std::vector<std::string> validateSteps(const std::vector<StepRow>& rows, const std::function<bool(int)>& isTool);

// The panel tool a player works with in `step`: the last one the rows up to it bring in and do not take
// out again; 0 when none (a shower, the finale).
int toolOfStep(const std::vector<StepRow>& rows, int step);

class StepRunner {
public:
    // `step` and `hintMode` are the scene's members; `scene` owns the timers and the voice actions.
    StepRunner(engine::Node& scene, const std::vector<StepRow>& rows, int& step, int& hintMode);

    // Where panel tool k rests while its step is on.
    void addTool(int k, engine::Sprite* sprite, engine::Vec2 target);
    // The scene's own entry actions.
    std::function<void(const EntryOp&)> onOwn;
    // The hint hand for the hint mode just set.
    std::function<void()> onHint;

    // Step 1, entered after `delay` under the timer key "Item_Action".
    void start(double delay);
    // Enters the current step; any step outside the table enters nothing.
    void enter();
    // Ends the current step: the step grows by one and the next entry follows after the row's delay.
    void finish();
    // Runs a row's entry; `toolsOnly` keeps just the tool moves.
    void runEntry(const StepRow& row, bool toolsOnly = false);
    // The current step's row, or null outside the table.
    const StepRow* current() const;
    // True once the current step's entry has run.
    bool entered() const { return entered_ == step_; }

    void slideIn(int k);
    void slideOut(int k);

private:
    struct Tool {
        int k;
        engine::Sprite* sprite;
        engine::Vec2 target;
    };
    const Tool* tool(int k) const;

    engine::Node& scene_;
    const std::vector<StepRow>& rows_;
    int& step_;
    int& hintMode_;
    int entered_ = 0;
    std::vector<Tool> tools_;
};

}  // namespace kit
