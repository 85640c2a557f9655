#pragma once
// The generated asset set when the build has one; otherwise a small folder of plain images with the
// sizes the shell's hit tests need, so that scene tests do not depend on how the set is drawn.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "render/PngWriter.h"

namespace fallback_assets {

struct Image {
    std::string file;
    int width, height;
};

inline std::vector<Image> images() {
    std::vector<Image> list = {
        {"Done_btn.png", 120, 80},
        {"DDBlack_Part.png", 640, 200},
        {"LevelMiddlePenal.png", 480, 700},
        {"video_Btn.png", 60, 60},
        {"Home.png", 100, 100},
        {"RP_Back_Panel.png", 500, 600},
        {"RP_Rate.png", 220, 90},
        {"Rate_Close_Button.png", 80, 80},
        {"Loding.png", 120, 120},
        {"mainscreen_bg.png", 640, 1136},
        {"mainscreen_title_1.png", 420, 220},
        {"mainscreen_play.png", 210, 330},
        {"mainscreen_soundon.png", 100, 100},
        {"mainscreen_soundof.png", 100, 100},
        {"mainscreen_moreapp.png", 100, 100},
        {"Share_Btn.png", 100, 100},
        {"Vermaro.png", 300, 120},
        {"Loading.png", 160, 40},
        {"Gajra_Charater.png", 640, 1136},
        {"Hair_Middel.png", 200, 200},
    };
    for (int n = 1; n <= 4; ++n) list.push_back({"setting_Penal_" + std::to_string(n) + ".png", 90, 90});
    list.push_back({"setting_Penal_3_off_Btn.png", 90, 90});
    for (int n = 1; n <= 8; ++n) list.push_back({"Level_" + std::to_string(n) + ".png", 400, 160});
    for (int k = 1; k <= 3; ++k) {
        list.push_back({"Gajra_Btn_" + std::to_string(k) + ".png", 110, 110});
        for (int v = 0; v <= 15; ++v)
            list.push_back({"Gajra_Item_" + std::to_string(k) + "_" + std::to_string(v) + ".png", 120, 120});
    }
    return list;
}

// The folder the tests load assets from.
inline std::string root() {
    namespace fs = std::filesystem;
    if (fs::exists(fs::path(BRIDE_ASSET_DIR) / "manifest.json")) return BRIDE_ASSET_DIR;
    static std::string folder;
    if (!folder.empty()) return folder;
    folder = (fs::temp_directory_path() / ("bride-shell-assets-" + std::to_string(getpid()))).string();
    fs::create_directories(folder);
    for (const Image& img : images()) {
        std::vector<uint8_t> rgba(size_t(img.width) * img.height * 4, 200);
        engine::writePng(folder + "/" + img.file, img.width, img.height, rgba);
    }
    return folder;
}

}  // namespace fallback_assets
