/*
 * Turns sound requests into static calls on the host, each by method name and JNI signature. File
 * names pass through assetName() first, and one the game cannot find goes no further. Volumes are
 * limited to 0 to 1 and kept here too, so the getters answer without asking the host.
 */
#include "android/HostAudio.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "scene/Director.h"

namespace android {

namespace {

// std::clamp would let NaN through, so non-finite values are caught first: 1.7 gives 1, -0.2 gives
// 0, NaN and infinity give 0.
float unit(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

HostResult HostAudio::call(const char* method, const char* signature, const HostArgs& args) {
    return host_ ? host_->callStatic(method, signature, args) : HostResult{};
}

std::string HostAudio::assetName(const std::string& file) {
    engine::Files& files = engine::Director::get().files();
    // The host finds its packaged files by the same relative name; one the game cannot find is not
    // handed over.
    if (file.empty() || file.front() == '/' || !files.find(file)) {
        files.reportBadAsset(file, "sound not found");
        return "";
    }
    return file;
}

void HostAudio::playBackgroundMusic(const std::string& file, bool loop) {
    const std::string name = assetName(file);
    if (!name.empty()) call("audioPlayMusic", "(Ljava/lang/String;Z)V", {name, loop});
}

void HostAudio::stopBackgroundMusic() { call("audioStopMusic", "()V"); }

void HostAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = unit(volume);
    call("audioSetMusicVolume", "(F)V", {double(musicVolume_)});
}

unsigned HostAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    const std::string name = assetName(file);
    if (name.empty()) return 0;
    const HostResult r =
        call("audioPlayEffect", "(Ljava/lang/String;ZFFF)I", {name, loop, double(pitch), double(pan), double(gain)});
    const int32_t* id = std::get_if<int32_t>(&r.value);
    // A missing method, a host that throws and an id of 0 or below all end as 0, which
    // stopEffect() ignores.
    return id && *id > 0 ? unsigned(*id) : 0;
}

void HostAudio::stopEffect(unsigned id) {
    // 0 is "not played"; an id the host never gave cannot come back as a Java int.
    if (id == 0 || id > unsigned(INT32_MAX)) return;
    call("audioStopEffect", "(I)V", {int32_t(id)});
}

void HostAudio::stopAllEffects() { call("audioStopAllEffects", "()V"); }

void HostAudio::setEffectsVolume(float volume) {
    effectsVolume_ = unit(volume);
    call("audioSetEffectsVolume", "(F)V", {double(effectsVolume_)});
}

void HostAudio::pauseAll() { call("audioPauseAll", "()V"); }
void HostAudio::resumeAll() { call("audioResumeAll", "()V"); }

}  // namespace android
