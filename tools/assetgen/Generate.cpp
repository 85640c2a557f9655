// Runs every table row: images and particle files in a thread pool, sounds in the same pool (they wait on
// child processes), then writes the manifest.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <thread>

#include "Output.h"
#include "Paint.h"
#include "Particles.h"
#include "Sound.h"
#include "Tables.h"

namespace assetgen {

namespace {

// Each call builds its own surface and context, so several workers can render at once; the font
// face is the drawing state they share. An empty result marks a failure for Results::add.
std::vector<uint8_t> renderImage(const Job& job) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, job.width(), job.height());
    cairo_t* cr = cairo_create(surface);
    if (job.row->jpeg) {  // JPEG has no alpha: start from opaque white
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
    }
    job.row->draw(cr, job);
    cairo_destroy(cr);
    std::vector<uint8_t> bytes = job.row->jpeg ? encodeJpeg(surface, 90) : encodePng(surface);
    cairo_surface_destroy(surface);
    return bytes;
}

// The pointer goes into the given vector, so it is valid only while that vector lives unchanged. A
// null result makes the particle task in generateAll report an error.
const Job* findJob(const std::vector<Job>& jobs, const std::string& file) {
    for (const Job& j : jobs)
        if (j.file == file) return &j;
    return nullptr;
}

// Tasks are all added before run starts, since the workers read tasks_ without a lock. run blocks
// until every task is done and needs at least one thread, or nothing is executed.
class Pool {
public:
    void add(std::function<void()> task) { tasks_.push_back(std::move(task)); }
    void run(int threads) {
        std::atomic<size_t> next{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&] {
                // next++ hands each index to exactly one worker. With 3 tasks and 2 threads, the
                // indexes 0, 1 and 2 are shared out in any split, then each worker draws a number
                // of 3 or more and stops.
                for (size_t k; (k = next++) < tasks_.size();) tasks_[k]();
            });
        for (std::thread& w : workers) w.join();
    }

private:
    std::vector<std::function<void()>> tasks_;
};

// Collects what the workers report. Entries arrive in finishing order, which varies between runs;
// manifestJson sorts them.
struct Results {
    std::mutex lock;
    std::vector<ManifestEntry> entries;
    std::vector<std::string> errors;
    int rewritten = 0;

    void add(const std::string& dir, const ManifestEntry& entry, const std::vector<uint8_t>& bytes) {
        bool changed = false;
        // The file is written before the lock is taken, so slow disk work does not hold up other
        // workers. That relies on no two tasks sharing a file name, which duplicates checks
        // beforehand.
        bool ok = !bytes.empty() && writeIfChanged(dir + "/" + entry.file, bytes, changed);
        std::lock_guard<std::mutex> guard(lock);
        if (!ok)
            errors.push_back(entry.file);
        else
            entries.push_back(entry);
        rewritten += changed;
    }
};

// Looks across all three tables together, because their files land in one folder. A name used
// three times is returned twice.
std::vector<std::string> duplicates(const std::vector<Job>& images, const std::vector<SoundJob>& sounds,
                                    const std::vector<ParticleRow>& particles) {
    std::set<std::string> seen;
    std::vector<std::string> twice;
    auto note = [&](const std::string& f) {
        if (!seen.insert(f).second) twice.push_back(f);
    };
    for (const Job& j : images) note(j.file);
    for (const SoundJob& s : sounds) note(s.file);
    for (const ParticleRow& p : particles) note(p.file);
    return twice;
}

}  // namespace

int listAll() {
    std::set<std::string> names;
    for (const Job& j : expandImages(allImages())) names.insert(j.file);
    static const std::vector<SoundRow> soundTable = soundRows();
    for (const SoundJob& s : expandSounds(soundTable)) names.insert(s.file);
    for (const ParticleRow& p : particleRows()) names.insert(p.file);
    for (const std::string& n : names) std::printf("%s\n", n.c_str());
    return 0;
}

int generateAll(const Options& options) {
    const auto started = std::chrono::steady_clock::now();
    const std::string dir = options.outDir;
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) {
        std::fprintf(stderr, "assetgen: cannot make %s\n", dir.c_str());
        return 1;
    }
    initFonts();

    const std::vector<Job> images = expandImages(allImages());
    const std::vector<SoundRow> soundTable = soundRows();
    const std::vector<SoundJob> sounds = expandSounds(soundTable);
    const std::vector<ParticleRow> particles = particleRows();
    // Stops at the first repeated name, before any task can write, since two workers could
    // otherwise write the same path at once.
    for (const std::string& f : duplicates(images, sounds, particles)) {
        std::fprintf(stderr, "assetgen: %s is named twice in the tables\n", f.c_str());
        return 1;
    }

    char workTemplate[] = "/tmp/assetgen-XXXXXX";
    // mkdtemp fills in the X characters in place, so the template has to be a writable array, and
    // workDir points into it.
    const char* workDir = ::mkdtemp(workTemplate);
    if (!workDir) {
        std::fprintf(stderr, "assetgen: cannot make a work folder\n");
        return 1;
    }

    Results results;
    Pool pool;
    // sounds first: they take longest and mostly wait on lame and espeak-ng
    for (size_t k = 0; k < sounds.size(); ++k)
        pool.add([&, k] {
            // k is captured by value because the loop has moved on by the time the task runs;
            // sounds is captured by reference and outlives the pool run.
            const SoundJob& s = sounds[k];
            std::optional<std::vector<uint8_t>> bytes = makeSound(s, workDir, int(k));
            // A missing result becomes an empty vector, which Results::add records as an error
            // instead of writing a file.
            results.add(dir, {s.file, "sound", s.row->group}, bytes ? *bytes : std::vector<uint8_t>{});
        });
    for (const Job& j : images)
        pool.add([&, j] { results.add(dir, {j.file, "image", j.row->group, j.width(), j.height()}, renderImage(j)); });
    for (const ParticleRow& p : particles)
        pool.add([&, p] {
            const Job* texture = findJob(images, p.texture);
            // An embedded texture is rendered again here, not read from the folder, because the
            // task that writes that image may not have run yet. An unknown texture leaves text
            // empty, so the file is reported as failed.
            std::vector<uint8_t> png = texture && p.embed ? renderImage(*texture) : std::vector<uint8_t>{};
            std::string text = texture ? particlePlist(p, png) : "";
            results.add(dir, {p.file, "particle", p.group}, std::vector<uint8_t>(text.begin(), text.end()));
        });

    int threads = options.threads;
    // hardware_concurrency may return 0 when the count is unknown, so the clamp gives 1 thread
    // then, and 4 on a 16-core machine. A positive option is used as given.
    if (threads <= 0) threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    pool.run(threads);
    ::rmdir(workDir);
    // Only valid here, after run has joined the workers, as none of them may still be drawing with
    // the font.
    releaseFonts();

    for (const std::string& f : results.errors) std::fprintf(stderr, "assetgen: could not make %s\n", f.c_str());
    // A separate flag, so the manifest does not count in the printed number of rewritten files.
    bool rewritten = false;
    if (!writeIfChanged(
            dir + "/manifest.json",
            [&] {
                std::string text = manifestJson(results.entries);
                return std::vector<uint8_t>(text.begin(), text.end());
            }(),
            rewritten))
        results.errors.push_back("manifest.json");
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: %zu files, %d rewritten, %.1f s\n", results.entries.size(), results.rewritten, seconds);
    return results.errors.empty() ? 0 : 1;
}

}  // namespace assetgen
