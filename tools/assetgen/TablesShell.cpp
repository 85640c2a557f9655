// Splash, title screen, level screen, settings panel, the activity frame and particle textures.
#include "Draw.h"
#include "Tables.h"

namespace assetgen {

std::vector<ImageRow> shellImages() {
    const int W = kDesignWidth, H = kDesignHeight;
    return {
        // splash
        {"Splase_Screen_Bg.png", {}, {}, W, H, drawBackground, 0xF06AB0, "flowers", {320, 568}, "splash"},
        {"Center_Round_Animation_Objact.png", {}, {}, 560, 560, drawRing, 0xFFD54A, "", {320, 568}, "splash", 24},
        {"Icone_Animation_%d.png", {1, 2}, {}, 220, 220, drawAppIcon, 0, "", {320, 568}, "splash"},
        // param: the words keep clear of the bottom 26 px, where the icon frame starts below them
        {"Vermaro.png", {}, {}, 420, 130, drawWordArt, 0x8A1050, "VERMARO|GAMES", {318, 735}, "splash", 26},
        {"Loading.png", {}, {}, 190, 50, drawWordArt, 0x8A1050, "Loading...", {236, 364}, "splash"},
        {"Still_Moving_Object_Left.png", {}, {}, 90, 220, drawHangingLantern, 0xE53950, "", {194, 477}, "splash", 1},
        {"Still_Moving_Object_Right.png", {}, {}, 90, 220, drawHangingLantern, 0x2F8FE0, "", {457, 477}, "splash", 2},
        // title screen
        {"mainscreen_bg.png", {}, {}, W, H, drawBackground, 0xB0123A, "curtain", {320, 568}, "main"},
        {"main_Screen_character.png", {}, {}, W, H, drawSkin, 0, "main", {320, 570}, "main", 1},
        {"Main-Screen_Eye_Blink.png", {}, {}, W, H, drawClosedEyes, 0, "main", {320, 570}, "main"},
        // The play sign hangs 136 from the title's left edge: this width puts it in the middle of the screen.
        {"mainscreen_title_1.png", {}, {}, 258, 200, drawWordArt, 0xF06AB0, "BRIDE|MAKEOVER", {313, 930}, "main"},
        {"mainscreen_play.png", {}, {}, 210, 400, drawPlayOnRope, 0, "", {}, "main"},
        {"mainscreen_soundon.png", {}, {}, 100, 100, drawSpeakerButton, 0x3DBB5A, "", {}, "main", 0},
        {"mainscreen_soundof.png", {}, {}, 100, 100, drawSpeakerButton, 0x888888, "", {}, "main", 1},
        {"mainscreen_moreapp.png", {}, {}, 100, 100, drawRoundButton, 0xF2A81D, "MORE", {}, "main"},
        {"Share_Btn.png", {}, {}, 100, 100, drawSettingItem, 0x2F8FE0, "share", {}, "main"},
        // level screen
        {"Level_bg_%d.png", {1, 2}, {}, W, H, drawBackground, 0x6A3FB5, "stars", {320, 568}, "level"},
        {"LevelMiddlePenal.png", {}, {}, 480, 720, drawPanel, 0xFFB74D, "", {320, 520}, "level"},
        {"Level_%d.png", {1, int(levelTitles().size())}, {}, 400, 150, drawLevelButton, 0, "", {}, "level"},
        {"video_Btn.png", {}, {}, 70, 60, drawVideoBadge, 0, "", {}, "level"},
        {"Up_Part_BG.png", {}, {}, W, H, drawHeaderFrame, 0x8A1050, "SELECT LEVEL", {320, 568}, "level"},
        {"Home.png", {}, {}, 90, 90, drawRoundButton, 0x2F8FE0, "HOME", {}, "level"},
        {"Loding.png", {}, {}, 160, 160, drawRing, 0xFFFFFF, "", {320, 568}, "level", 12},
        {"RP_Back_Panel.png", {}, {}, 520, 560, drawPanel, 0xF06AB0, "ENJOYING THE GAME?", {320, 568}, "level"},
        {"RP_Rate.png", {}, {}, 240, 90, drawPillButton, 0x3DBB5A, "RATE", {320, 344}, "level"},
        {"Rate_Close_Button.png", {}, {}, 80, 80, drawCloseButton, 0xE53935, "", {524, 737}, "level"},
        // settings panel: the toggle, level screen, sound and share
        {"setting_Penal_1.png", {}, {}, 90, 90, drawSettingItem, 0x9B51E0, "gear", {}, "settings"},
        {"setting_Penal_2.png", {}, {}, 90, 90, drawSettingItem, 0xF2A81D, "levels", {}, "settings"},
        {"setting_Penal_3.png", {}, {}, 90, 90, drawSpeakerButton, 0x3DBB5A, "", {}, "settings", 0},
        {"setting_Penal_3_off_Btn.png", {}, {}, 90, 90, drawSpeakerButton, 0x888888, "", {}, "settings", 1},
        {"setting_Penal_4.png", {}, {}, 90, 90, drawSettingItem, 0x2F8FE0, "share", {}, "settings"},
        // activity frame
        // Small enough to lie wholly on screen at the top-right places the activities give it.
        {"Done_btn.png", {}, {}, 100, 100, drawRoundButton, 0x3DBB5A, "DONE", {}, "frame"},
        {"DDBlack_Part.png", {}, {}, W, 240, drawSolid, 0x000000, "", {}, "frame"},
        {"Hand_Indigator.png", {}, {}, 100, 150, drawPointingHand, 0, "", {}, "frame"},
        {"particle_star.png", {}, {}, 48, 48, drawParticleStar, 0, "", {}, "particles"},
        {"particle_soft.png", {}, {}, 64, 64, drawParticleSoft, 0, "", {}, "particles"},
    };
}

}  // namespace assetgen
