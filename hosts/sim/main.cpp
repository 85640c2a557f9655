// bride-sim: runs the game on a virtual clock from a script of touches and host callbacks.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "platform/WorkerPool.h"
#include "scene/Director.h"
#include "sim/ContactSheet.h"
#include "sim/Finisher.h"
#include "sim/Liveness.h"
#include "sim/Monkey.h"
#include "common/ScriptLine.h"
#include "sim/SimDriver.h"
#include "sim/SimOptions.h"
#include "sim/SimSession.h"
#include "sim/StateDump.h"

namespace {

// Under --strict-assets: names every missing or damaged asset; true when there was one.
bool reportAssetErrors(const sim::SimSession& session, const std::string& prefix) {
    // Printing does not return early, so each error in the list gets its line before the caller
    // stops the run.
    const auto errors = session.assetErrors();
    for (const auto& e : errors) std::cerr << prefix << e << '\n';
    std::cerr.flush();
    return !errors.empty();
}

// Under --check the monkey's checks run after every frame and one JSON line at the end gives their result
// and the state's hash; 1 when a check failed.
int reportCheck(sim::FrameChecker& checker, sim::SimSession& session) {
    if (checker.failure().empty()) checker.checkWholeStore();
    nlohmann::json failures = nlohmann::json::array();
    if (!checker.failure().empty()) failures.push_back(checker.failure());
    const std::string hash = sim::stateHash(
        sim::buildDump({session.audio(), &session.host(), &session.openedUrls(), session.runtime().isInBackground()}));
    std::cout << nlohmann::json{{"check", failures.empty() ? "ok" : "failed"},
                                {"hash", hash},
                                {"scenes", checker.scenesJson()},
                                {"failures", failures}}
                     .dump()
              << std::endl;
    return failures.empty() ? sim::kExitOk : sim::kExitFailed;
}

// The script the monkey plays first, every line read and parsed before the game starts: a malformed one
// stops the run as it would a script's.
int readPrefix(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream file;
    if (path != "-") {
        file.open(path);
        if (!file) {
            std::cerr << "bride-sim: cannot read the script " << path << ": " << std::strerror(errno) << std::endl;
            return sim::kExitFailed;
        }
    }
    std::istream& in = file.is_open() ? static_cast<std::istream&>(file) : std::cin;
    std::string line;
    for (long number = 1;; ++number) {
        const sim::LineRead read = sim::readScriptLine(in, line);
        if (read == sim::LineRead::End) return sim::kExitOk;
        if (read == sim::LineRead::Failed) {
            std::cerr << "bride-sim: cannot read the script " << path << std::endl;
            return sim::kExitFailed;
        }
        if (read == sim::LineRead::TooLong) {
            std::cerr << "line " << number << ": the line is longer than " << sim::kMaxLineBytes << " bytes"
                      << std::endl;
            return sim::kExitMalformed;
        }
        if (const auto parsed = sim::parseScriptLine(line); !parsed.command) {
            std::cerr << "line " << number << ": " << parsed.error << std::endl;
            return sim::kExitMalformed;
        }
        lines.push_back(line);
    }
}

// Reads and carries out the script line by line; returns the exit status.
// --finish-every: after every `every` lines with an activity running, the finisher in a forked copy; one
// JSON line each. States played to their end before are not played again (Liveness.h).
class CutChecks {
public:
    CutChecks(sim::SimSession& session, sim::SimDriver& driver, int64_t every)
        : session_(session), driver_(driver), every_(every) {}
    void afterLine(long number) {
        if (every_ <= 0 || number % every_ != 0 || !sim::activityRunning()) return;
        const sim::LivenessCheck check = sim::checkLiveness(session_, driver_, finishable_);
        nlohmann::json line = sim::finishJson(check.result);
        line["line"] = number;
        if (check.crashed) line["crashed"] = true;
        if (!check.hang.empty()) line["hang"] = check.hang;
        std::cout << line.dump() << std::endl;
        if (check.result.end == sim::FinishEnd::Finished)
            finishable_.insert(check.path.begin(), check.path.end());
        else
            failed_ = true;
    }
    bool failed() const { return failed_; }

private:
    sim::SimSession& session_;
    sim::SimDriver& driver_;
    int64_t every_;
    std::set<std::string> finishable_;
    bool failed_ = false;
};

int runScript(std::istream& in, const std::string& name, sim::SimSession& session, sim::ContactSheet* sheet,
              const sim::SimOptions& options) {
    const bool check = options.check, finish = options.finish;
    sim::SimDriver driver(session, std::cout);
    CutChecks cuts(session, driver, options.finishEvery);
    std::optional<sim::FrameChecker> checker;
    if (check) checker.emplace(session, driver);
    if (sheet) {
        // A frame for the sheet whenever the scene or its step changes, the first one before any frame runs.
        auto look = [&session, sheet] {
            std::string label;
            std::vector<uint8_t> pixels;
            if (sheet->changed(engine::Director::get().elapsedSeconds(), label) && session.readScreen(pixels))
                sheet->add(pixels, label);
        };
        look();
        driver.afterEachFrame(look);
    }
    std::string line;
    long number = 1;
    for (errno = 0;; ++number, errno = 0) {
        const sim::LineRead read = sim::readScriptLine(in, line);
        if (read == sim::LineRead::End || read == sim::LineRead::Failed) break;
        if (read == sim::LineRead::TooLong) {
            std::cerr << "line " << number << ": the line is longer than " << sim::kMaxLineBytes << " bytes"
                      << std::endl;
            return sim::kExitMalformed;
        }
        const auto parsed = sim::parseScriptLine(line);
        sim::Outcome outcome;
        if (!parsed.command)
            outcome = {sim::kExitMalformed, parsed.error};
        else
            outcome = driver.execute(*parsed.command);
        if (outcome.status == sim::kExitOk && reportAssetErrors(session, "line " + std::to_string(number) + ": "))
            return sim::kExitFailed;
        if (outcome.status != sim::kExitOk) {
            std::cerr << "line " << number << ": " << outcome.message << std::endl;
            return outcome.status;
        }
        if (checker && !checker->failure().empty()) {
            std::cerr << "line " << number << ": check failed: " << checker->failure() << std::endl;
            break;
        }
        cuts.afterLine(number);
    }
    // The loop also ends on a read error (a folder, a failing disk): that is no end of the script.
    const int readError = in.bad() ? errno : 0;
    int status = sim::kExitOk;
    if (in.bad()) {
        std::cerr << "bride-sim: cannot read the script " << name << " at line " << number << ": "
                  << (readError ? std::strerror(readError) : "read error") << std::endl;
        status = sim::kExitFailed;
    }
    bool finished = true;
    if (finish && status == sim::kExitOk) {
        // A player who left the app comes back to it before playing on.
        if (session.runtime().isInBackground()) {
            sim::Command foreground;
            foreground.op = sim::Op::Foreground;
            driver.execute(foreground);
        }
        const sim::FinishResult r = sim::runFinisher(driver);
        std::cout << sim::finishJson(r).dump() << std::endl;
        if (r.end != sim::FinishEnd::Finished)
            std::cerr << "bride-sim: the finisher did not finish " << r.scene
                      << (r.stuckIn.empty() ? "" : ": stuck in " + r.stuckIn) << std::endl;
        finished = r.end == sim::FinishEnd::Finished;
    }
    if (const auto outcome = driver.finish(); outcome.status != sim::kExitOk) {
        std::cerr << "bride-sim: " << outcome.message << std::endl;
        return outcome.status;
    }
    if (!finished || cuts.failed()) return sim::kExitFailed;
    if (checker && status == sim::kExitOk) return reportCheck(*checker, session);
    return status;
}

// A forked copy that plays on has only the thread that forked: Mesa's drawing and shader-cache threads and
// the image workers stay with the parent, and a task or lock of theirs would never end in the copy.
void prepareForForkedCopies() {
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    engine::keepWorkOnTheCallingThread();
}

}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // One malloc arena for every thread: a decoded image is made on a worker and let go on the main thread,
    // and a worker's own arena would keep what it let go (tens of MB over a whole game) instead of reusing it.
    mallopt(M_ARENA_MAX, 1);
#endif
    const auto parsed = sim::parseSimOptions(argc, argv);
    if (!parsed.options) {
        std::cerr << "bride-sim: " << parsed.error << '\n' << sim::kSimUsage << std::endl;
        return sim::kExitMalformed;
    }
    const sim::SimOptions& options = *parsed.options;
    if (options.help) {
        std::cout << sim::kSimUsage << "\n\n" << sim::kSimHelp << std::endl;
        return sim::kExitOk;
    }

    if (options.monkey > 0) {
        std::vector<std::string> prefix;
        if (!options.script.empty())
            if (const int status = readPrefix(options.script, prefix); status != sim::kExitOk) return status;
        if (options.liveness > 0) prepareForForkedCopies();
        sim::SimSession session;
        std::string error;
        if (const int status = session.start(options, error); status != sim::kExitOk) {
            std::cerr << "bride-sim: " << error << std::endl;
            return status;
        }
        return sim::runMonkey(session, options.monkey, options.seed, options.monkeyReplay, std::cout, options.liveness,
                              prefix);
    }

    std::ifstream file;
    if (!options.script.empty() && options.script != "-") {
        file.open(options.script);
        if (!file) {
            std::cerr << "bride-sim: cannot read the script " << options.script << ": " << std::strerror(errno)
                      << std::endl;
            return sim::kExitFailed;
        }
    }
    std::istream& in = file.is_open() ? static_cast<std::istream&>(file) : std::cin;

    if (options.finishEvery > 0) prepareForForkedCopies();
    sim::SimSession session;
    std::string error;
    if (const int status = session.start(options, error); status != sim::kExitOk) {
        std::cerr << "bride-sim: " << error << std::endl;
        return status;
    }
    if (reportAssetErrors(session, "bride-sim: at start: ")) return sim::kExitFailed;
    const std::string name = file.is_open() ? options.script : "(standard input)";
    if (options.contactSheet.empty()) return runScript(in, name, session, nullptr, options);

    if (!session.hasGl()) {
        std::cerr << "bride-sim: --contact-sheet needs GL, and this run has only the null backend" << std::endl;
        return sim::kExitFailed;
    }
    sim::ContactSheet sheet;
    const int status = runScript(in, name, session, &sheet, options);
    std::string why;
    if (status == sim::kExitOk && !sheet.write(options.contactSheet, why)) {
        std::cerr << "bride-sim: cannot write " << options.contactSheet << ": " << why << std::endl;
        return sim::kExitFailed;
    }
    return status;
}
