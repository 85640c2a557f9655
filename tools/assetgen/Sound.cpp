/*
 * Turns one sound job into MP3 bytes. An effect or music preset becomes a list of notes, which are
 * added together into one buffer of float samples, scaled, clamped and packed as a WAV file; a
 * voice gets its WAV from espeak-ng instead. Both paths then meet in makeSound, which runs lame on
 * the WAV and reads the MP3 back. The steps hand over through temporary files named after the
 * job's slot. Noise starts from a fixed seed, so a preset gives the same samples on each run.
 */
#include "Sound.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>

// Handed to posix_spawnp so that the child programs inherit this process's environment; POSIX
// leaves the declaration to the program.
extern char** environ;

namespace assetgen {

namespace {

enum class Wave { Sine, Square, Triangle, Noise };

// One voice of an effect: a tone or noise with a pitch glide and an envelope.
struct Note {
    double start, length;  // seconds
    double freq, freqEnd;  // Hz (glide from freq to freqEnd)
    Wave wave;
    double gain;
    // Zero means no ramp: "dryer" and "shower" use it to hold full level from the first sample to
    // the last.
    double attack, release;  // seconds
    double smooth = 0;       // 0..1, low-pass for noise (higher is duller)
};

using N = Note;
constexpr Wave S = Wave::Sine, Q = Wave::Square, T = Wave::Triangle, Z = Wave::Noise;

// Columns follow the fields of Note. Notes may overlap and are summed: "bin" drops from 160 to 80
// Hz over 0.15 s while a 1200 Hz tone enters at 0.05 s, so the effect lasts 0.3 s.
const std::map<std::string, std::vector<Note>> kPresets = {
    {"tap", {N{0, 0.12, 880, 880, S, 0.6, 0.003, 0.1}, N{0, 0.08, 1320, 1320, S, 0.3, 0.003, 0.07}}},
    {"tap2", {N{0, 0.08, 660, 660, T, 0.6, 0.003, 0.06}, N{0.07, 0.1, 990, 990, T, 0.6, 0.003, 0.08}}},
    {"playclick", {N{0, 0.2, 523, 523, T, 0.5, 0.005, 0.15}, N{0, 0.2, 784, 784, S, 0.4, 0.005, 0.15}}},
    {"popopen", {N{0, 0.25, 300, 900, S, 0.7, 0.01, 0.1}}},
    {"popclose", {N{0, 0.25, 900, 300, S, 0.7, 0.01, 0.1}}},
    {"chime",
     {N{0, 0.3, 1047, 1047, S, 0.5, 0.005, 0.25}, N{0.1, 0.3, 1319, 1319, S, 0.5, 0.005, 0.25},
      N{0.2, 0.4, 1568, 1568, S, 0.5, 0.005, 0.35}}},
    {"fanfare",
     {N{0, 0.25, 523, 523, T, 0.5, 0.01, 0.1}, N{0.2, 0.25, 659, 659, T, 0.5, 0.01, 0.1},
      N{0.4, 0.25, 784, 784, T, 0.5, 0.01, 0.1}, N{0.6, 0.7, 1047, 1047, T, 0.5, 0.01, 0.5},
      N{0.6, 0.7, 659, 659, S, 0.3, 0.01, 0.5}}},
    {"sparkle",
     {N{0, 0.1, 2093, 2093, S, 0.4, 0.002, 0.08}, N{0.08, 0.1, 2637, 2637, S, 0.4, 0.002, 0.08},
      N{0.16, 0.1, 3136, 3136, S, 0.4, 0.002, 0.08}, N{0.24, 0.2, 4186, 4186, S, 0.3, 0.002, 0.18}}},
    {"bin", {N{0, 0.15, 160, 80, S, 0.8, 0.002, 0.12}, N{0.05, 0.25, 1200, 1200, S, 0.3, 0.002, 0.2}}},
    {"pik", {N{0, 0.1, 1800, 1200, Q, 0.25, 0.001, 0.08}}},
    {"pluck", {N{0, 0.05, 0, 0, Z, 0.6, 0.001, 0.04, 0.2}, N{0, 0.15, 2400, 1800, S, 0.3, 0.001, 0.12}}},
    {"roll", {N{0, 0.5, 400, 1600, T, 0.5, 0.01, 0.2}}},
    {"rub",
     {N{0, 0.2, 0, 0, Z, 0.5, 0.05, 0.1, 0.85}, N{0.25, 0.2, 0, 0, Z, 0.5, 0.05, 0.1, 0.85},
      N{0.5, 0.2, 0, 0, Z, 0.5, 0.05, 0.1, 0.85}}},
    {"mask", {N{0, 0.8, 0, 0, Z, 0.6, 0.1, 0.3, 0.95}, N{0, 0.8, 120, 90, S, 0.2, 0.1, 0.3}}},
    {"leaves", {N{0, 0.5, 0, 0, Z, 0.5, 0.1, 0.3, 0.6}}},
    {"wax", {N{0, 0.3, 0, 0, Z, 0.9, 0.002, 0.25, 0.3}}},
    {"spray", {N{0, 0.5, 0, 0, Z, 0.5, 0.02, 0.1, 0.1}}},
    {"dryer", {N{0, 2.0, 0, 0, Z, 0.4, 0.0, 0.0, 0.7}, N{0, 2.0, 220, 220, Q, 0.08, 0.0, 0.0}}},
    {"shower", {N{0, 3.0, 0, 0, Z, 0.5, 0.0, 0.0, 0.5}}},
    {"start",
     {N{0, 0.15, 392, 392, T, 0.5, 0.005, 0.1}, N{0.12, 0.15, 523, 523, T, 0.5, 0.005, 0.1},
      N{0.24, 0.15, 659, 659, T, 0.5, 0.005, 0.1}, N{0.36, 0.4, 784, 784, T, 0.5, 0.005, 0.35}}},
    {"title",
     {N{0, 0.4, 659, 659, S, 0.5, 0.01, 0.3}, N{0.3, 0.4, 784, 784, S, 0.5, 0.01, 0.3},
      N{0.6, 0.4, 988, 988, S, 0.5, 0.01, 0.3}, N{0.9, 0.6, 1319, 1319, S, 0.5, 0.01, 0.5}}},
    {"jingle",
     {N{0, 0.3, 523, 523, T, 0.5, 0.01, 0.2}, N{0.3, 0.3, 659, 659, T, 0.5, 0.01, 0.2},
      N{0.6, 0.3, 784, 784, T, 0.5, 0.01, 0.2}, N{0.9, 0.3, 659, 659, T, 0.5, 0.01, 0.2},
      N{1.2, 1.0, 1047, 1047, T, 0.5, 0.01, 0.8}, N{1.2, 1.0, 523, 523, S, 0.3, 0.01, 0.8}}},
};

// The music loop: two bars of melody over a bass, notes as semitones above A3 (-99 is a rest).
constexpr double kBeat = 0.3;
// One entry per kBeat. The 32 entries match the 32 beats that synthesise cuts the music to, so a
// change of length must be made there too.
const int kMelody[] = {7, 9, 12, 9, 7, 4, 2, 4, 7, 9, 12, 14, 12, 9, 7, -99,
                       4, 7, 9,  7, 4, 2, 0, 2, 4, 7, 9,  7,  4,  2, 0, -99};
// One entry per four beats; 8 * 4 covers the same 32 beats as the melody.
const int kBass[] = {-12, -12, -5, -5, -7, -7, -12, -12};

// Twelve semitones double the frequency: 0 gives 220 Hz, -12 gives 110 Hz and 7 about 329.6 Hz.
double noteFreq(int semitones) { return 220.0 * std::pow(2.0, semitones / 12.0); }

// Phase counts cycles, not radians, and keeps growing; the square and triangle take its fractional
// part. Only noise uses seed and smoothState, which carry over from sample to sample within a
// note.
float waveAt(Wave w, double phase, unsigned& seed, float& smoothState, double smooth) {
    switch (w) {
        case Wave::Sine:
            return float(std::sin(2 * M_PI * phase));
        case Wave::Square:
            return std::fmod(phase, 1.0) < 0.5 ? 1.f : -1.f;
        case Wave::Triangle:
            // Runs from 1 at phase 0 through 0 at 0.25 to -1 at 0.5, then back up.
            return float(4 * std::fabs(std::fmod(phase, 1.0) - 0.5) - 1);
        case Wave::Noise: {
            // Unsigned arithmetic wraps by definition, so the sequence is repeatable. The upper 23
            // bits are then mapped to -1 up to just below 1.
            seed = seed * 1664525u + 1013904223u;
            float white = float((seed >> 9) / double(1u << 23) * 2 - 1);
            smoothState = float(smooth * smoothState + (1 - smooth) * white);
            // Smoothing lowers the level, so this makes up for part of it: at 0.85 each new value
            // weighs 0.15 and the result is multiplied by 2.7. It can pass 1, which the clamp in
            // synthesise catches.
            return smoothState * float(1 + smooth * 2);
        }
    }
    return 0;
}

// Adds one note to out. The seed is a copy, so the caller's value does not move.
void render(const Note& n, std::vector<float>& out, int rate, unsigned seed) {
    const size_t first = size_t(n.start * rate), count = size_t(n.length * rate);
    // Only ever grows the buffer, so a short note leaves the tail of a longer one in place.
    if (out.size() < first + count) out.resize(first + count, 0.f);
    double phase = 0;
    float smoothState = 0;
    for (size_t k = 0; k < count; ++k) {
        const double t = double(k) / rate;
        double env = 1;
        if (n.attack > 0 && t < n.attack) env = t / n.attack;
        // With length 0.12 and release 0.1 the fade starts at 0.02 s and reaches 0.5 at 0.07 s.
        // Where attack and release overlap, the release value replaces the attack value.
        if (n.release > 0 && t > n.length - n.release) env = std::max(0.0, (n.length - t) / n.release);
        const double f = n.freq + (n.freqEnd - n.freq) * t / n.length;
        // Summing the steps keeps a glide on pitch. Using f * t as the phase would make the 300 to
        // 900 Hz glide of "popopen" end at 1500 Hz.
        phase += f / rate;
        out[first + k] += float(n.gain * env) * waveAt(n.wave, phase, seed, smoothState, n.smooth);
    }
}

std::vector<Note> musicNotes() {
    std::vector<Note> notes;
    const int steps = int(sizeof kMelody / sizeof kMelody[0]);
    for (int k = 0; k < steps; ++k)
        if (kMelody[k] != -99)
            notes.push_back(N{k * kBeat, kBeat * 0.95, noteFreq(kMelody[k]), noteFreq(kMelody[k]), T, 0.3, 0.01, 0.1});
    // Each bass note sounds for 1.17 s of its 1.2 s slot, which leaves a short gap before the
    // next.
    for (int k = 0; k < 8; ++k) {
        const double f = noteFreq(kBass[k]);
        notes.push_back(N{k * kBeat * 4, kBeat * 3.9, f, f, S, 0.35, 0.02, 0.2});
    }
    return notes;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(f);
}

std::optional<std::vector<uint8_t>> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    // An empty file gives an empty vector; only a file that cannot be opened gives nullopt.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

}  // namespace

// "music" is named apart because its notes are built in code and have no entry in kPresets.
bool knownSynthPreset(const std::string& preset) { return preset == "music" || kPresets.count(preset) > 0; }

std::vector<float> synthesise(const std::string& preset, int rate) {
    std::vector<Note> notes;
    if (preset == "music") {
        notes = musicNotes();
    } else {
        auto it = kPresets.find(preset);
        if (it == kPresets.end()) return {};
        notes = it->second;
    }
    std::vector<float> out;
    unsigned seed = 0x5eed;
    // Each note gets its own seed, so the noise bursts of "rub" differ from one another.
    for (const Note& n : notes) render(n, out, rate, seed++);
    if (preset == "music") out.resize(size_t(32 * kBeat * rate), 0.f);  // exactly two bars, so it loops evenly
    // A sum of 1.5 becomes 1.2 and is cut to 1. wavBytes relies on this range, as a larger value
    // would not fit in 16 bits.
    for (float& s : out) s = std::max(-1.f, std::min(1.f, s * 0.8f));
    return out;
}

std::vector<uint8_t> wavBytes(const std::vector<float>& samples, int rate) {
    std::vector<uint8_t> out;
    // Tags byte by byte: GCC 12 warns of an overflow that cannot happen when one is inserted whole.
    auto tag = [&](const char* t) {
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(t[k]));
    };
    // Lowest byte first, as WAV requires, whatever the byte order of the host.
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
    };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)), out.push_back(uint8_t(v >> 8)); };
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    tag("RIFF");
    // Counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk, 8 for the data
    // chunk's header, then the samples.
    u32(36 + dataBytes);
    tag("WAVE"), tag("fmt ");
    // In order: chunk size, PCM, one channel, sample rate, bytes per second, bytes per sample
    // frame, bits per sample.
    u32(16), u16(1), u16(1), u32(uint32_t(rate)), u32(uint32_t(rate) * 2), u16(2), u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : samples) u16(uint16_t(int16_t(std::lround(s * 32767))));
    return out;
}

// Blocks until the child ends, so its output file can be read on return. argv must hold at least
// the program name.
bool runProgram(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    // The pointers borrow the strings of argv, which outlive the child's start.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Searches PATH for a bare name such as "lame", and returns an error number instead of setting
    // errno.
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    int status = 0;
    // A signal can interrupt the wait; trying again keeps the child from being left uncollected.
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Each step runs only if the one before succeeded, and a failure in any of them gives nullopt.
std::optional<std::vector<uint8_t>> makeSound(const SoundJob& job, const std::string& workDir, int slot) {
    const std::string stem = workDir + "/" + std::to_string(slot);
    const std::string wav = stem + ".wav", mp3 = stem + ".mp3";
    bool ok = false;
    if (job.row->kind == SoundKind::Voice) {
        std::string words = fillPattern(job.row->recipe, job.i, 0);
        // "--" ends the options, so words can never be read as one
        ok = runProgram({"espeak-ng", "-v", "en-us", "-s", "150", "-w", wav, "--", words});
    } else {
        std::vector<float> samples = synthesise(job.row->recipe, kSampleRate);
        // No samples means an unknown preset, which counts as a failure here.
        ok = !samples.empty() && writeFile(wav, wavBytes(samples, kSampleRate));
    }
    ok = ok && runProgram({"lame", "--quiet", "--noreplaygain", "-b", "128", wav, mp3});
    std::optional<std::vector<uint8_t>> bytes = ok ? readFile(mp3) : std::nullopt;
    // Runs after success and failure alike; removing a file that was never made does no harm.
    std::remove(wav.c_str());
    std::remove(mp3.c_str());
    return bytes;
}

}  // namespace assetgen
