// Voice prompts say their file names' words; appreciation voices praise; the rest are synthesised.
#include "Tables.h"

namespace assetgen {

// Supplies the table rows for sounds and particle effects. The sound list starts from fixed rows
// for prompts, effects and music, then gains numbered praise voices in a loop, while the particle
// list is a plain constant table. Both functions take no input and build a fresh list on each
// call.
std::vector<SoundRow> soundRows() {
    using K = SoundKind;
    // The fourth field depends on the kind: for K::Voice it is the phrase itself, for K::Effect a
    // short key such as "pluck", which need not match the file name. Not const, because the praise
    // rows are appended below.
    std::vector<SoundRow> rows = {
        {"wash with shower.mp3", {}, K::Voice, "wash with shower", "voice"},
        {"apply the face mask.mp3", {}, K::Voice, "apply the face mask", "voice"},
        {"remove the unwanted hair.mp3", {}, K::Voice, "remove the unwanted hair", "voice"},
        {"blue mask.mp3", {}, K::Effect, "mask", "effect"},
        {"eyebrow pluking.mp3", {}, K::Effect, "pluck", "effect"},
        {"free_roll.mp3", {}, K::Effect, "roll", "effect"},
        {"hair dryer.mp3", {}, K::Effect, "dryer", "effect"},
        {"leaves drag.mp3", {}, K::Effect, "leaves", "effect"},
        {"object put in bin.mp3", {}, K::Effect, "bin", "effect"},
        {"object tap sparkle.mp3", {}, K::Effect, "sparkle", "effect"},
        {"particle 1.mp3", {}, K::Effect, "chime", "effect"},
        {"particle 2.mp3", {}, K::Effect, "fanfare", "effect"},
        {"pimple pik.mp3", {}, K::Effect, "pik", "effect"},
        {"play_btn_click 3.mp3", {}, K::Effect, "playclick", "effect"},
        {"pop up Window close.mp3", {}, K::Effect, "popclose", "effect"},
        {"pop up Window open.mp3", {}, K::Effect, "popopen", "effect"},
        {"shower_sound.mp3", {}, K::Effect, "shower", "effect"},
        {"soap rub.mp3", {}, K::Effect, "rub", "effect"},
        {"spray.mp3", {}, K::Effect, "spray", "effect"},
        {"start.mp3", {}, K::Effect, "start", "effect"},
        {"tap button 2.mp3", {}, K::Effect, "tap2", "effect"},
        {"tap button.mp3", {}, K::Effect, "tap", "effect"},
        {"title_Sound.mp3", {}, K::Effect, "title", "effect"},
        {"wax remove.mp3", {}, K::Effect, "wax", "effect"},
        {"Splash_Sound.mp3", {}, K::Effect, "jingle", "effect"},
        {"Music_Sound.mp3", {}, K::Music, "music", "music"},
    };
    // Order matters: a phrase's place here decides its file number, so inserting one in the middle
    // shifts the words of all later files.
    static const char* praise[] = {"Wow!",     "Excellent!", "Amazing!",   "Very good!", "Great job!", "Beautiful!",
                                   "Perfect!", "Awesome!",   "Fantastic!", "Well done!", "Superb!"};
    // File numbers start at 1 but the array at 0, hence n - 1: appritation_1.mp3 gets "Wow!" and
    // appritation_11.mp3 gets praise[10], "Superb!". The bound 11 is written by hand and must
    // equal the number of phrases; a larger one would read past the array.
    for (int n = 1; n <= 11; ++n)
        rows.push_back({"appritation_" + std::to_string(n) + ".mp3", {}, K::Voice, praise[n - 1], "voice"});
    return rows;
}

std::vector<ParticleRow> particleRows() {
    // The texture names repeat the particle images listed in shellImages, so a rename there has to
    // be made here as well.
    return {
        {"New_Event_Complete.plist", "sparkle", "particle_star.png", false, "particles"},
        {"full_clean.plist", "fullclean", "particle_star.png", true, "particles"},
        {"steamWave.plist", "steam", "particle_soft.png", false, "particles"},
        {"earings.plist", "earrings", "particle_star.png", true, "particles"},
        {"successParticles.plist", "success", "particle_star.png", false, "particles"},
    };
}

}  // namespace assetgen
