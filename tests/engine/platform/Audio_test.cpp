#include "platform/Audio.h"

#include <gtest/gtest.h>

TEST(RecordingAudio, RecordsMusicAndEffectsInOrder) {
    engine::RecordingAudio audio;
    // Calls go through the base class, as a caller would make them, while the records are read
    // from the concrete type.
    engine::Audio& any = audio;
    any.playBackgroundMusic("bg_music.mp3", true);
    EXPECT_EQ(audio.music(), "bg_music.mp3");
    EXPECT_TRUE(audio.musicLooping());

    // The arguments left out must arrive as no loop, pitch 1, centred pan and full gain.
    unsigned a = any.playEffect("tap.mp3");
    unsigned b = any.playEffect("shower.mp3", true, 1.5f, -0.5f, 0.25f);
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    auto taken = audio.takeEffects();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].file, "tap.mp3");
    EXPECT_FALSE(taken[0].loop);
    EXPECT_EQ(taken[0].pitch, 1.0f);
    EXPECT_EQ(taken[0].pan, 0.0f);
    EXPECT_EQ(taken[0].gain, 1.0f);
    EXPECT_EQ(taken[1].file, "shower.mp3");
    EXPECT_TRUE(taken[1].loop);
    EXPECT_EQ(taken[1].pitch, 1.5f);
    EXPECT_EQ(taken[1].pan, -0.5f);
    EXPECT_EQ(taken[1].gain, 0.25f);
    // Taking the effects also clears them, so a second call finds none.
    EXPECT_TRUE(audio.takeEffects().empty());

    // Silence is a volume, never a stop: the music stays.
    any.setBackgroundMusicVolume(0);
    any.setEffectsVolume(0.1f);
    EXPECT_EQ(audio.music(), "bg_music.mp3");
    EXPECT_EQ(any.backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(any.effectsVolume(), 0.1f);
    // Each call counts, even with nothing left to stop.
    any.stopAllEffects();
    any.stopAllEffects();
    EXPECT_EQ(audio.stopAllCount(), 2);
    any.stopBackgroundMusic();
    EXPECT_EQ(audio.music(), "");
}

TEST(SilentAudio, KeepsOnlyVolumes) {
    engine::SilentAudio audio;
    // 0 is the id for an effect that did not start, which is why the recorder above must not
    // return it.
    EXPECT_EQ(audio.playEffect("tap.mp3", false, 1, 0, 1), 0u);
    audio.setBackgroundMusicVolume(0.1f);
    audio.setEffectsVolume(0);
    EXPECT_EQ(audio.backgroundMusicVolume(), 0.1f);
    EXPECT_EQ(audio.effectsVolume(), 0.0f);
}
