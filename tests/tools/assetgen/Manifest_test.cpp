// The generated set holds every file the game names, each one valid for its kind.
#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <zlib.h>

#include <cstring>
#include <set>

#include "AssetSet.h"
#include "render/ImageDecode.h"

using namespace assettest;

namespace {

// One numbered run of file names: expectedNames hands the fields to expand in this order. Both
// ends of a range count, so 1, 27 stands for 27 names. Rows whose pattern has a single %d leave
// the second pair at 0, 0.
struct Family {
    const char* pattern;
    int from, to, from2, to2;
};

// Numbered families as the game uses them (first and second %d ranges).
const Family kFamilies[] = {
    {"Shower_Animation_%d.png", 1, 27, 0, 0},
    {"Shower_Water_Pip_Animation_%d.png", 1, 28, 0, 0},
    {"Mahndi_Shower_Animation_%d.png", 1, 27, 0, 0},
    {"Gajra_Item_1_%d.png", 0, 15, 0, 0},
    {"Gajra_Item_2_%d.png", 0, 8, 0, 0},
    {"Gajra_Item_3_%d.png", 0, 15, 0, 0},
    {"Spa_Towal_%d.png", 1, 9, 0, 0},
    {"Towal_Thumb_%d.png", 1, 9, 0, 0},
    {"Spa_use_item_9_%d.png", 1, 9, 0, 0},
    {"Level_%d.png", 1, 8, 0, 0},
    {"appritation_%d.mp3", 1, 11, 0, 0},
    {"setting_Penal_%d.png", 1, 4, 0, 0},
    {"mask_%d.png", 1, 4, 0, 0},
    {"Dirt_%d.png", 1, 2, 0, 0},
    {"Leg_Durt_%d.png", 1, 2, 0, 0},
    {"Left_Leg_Hair_%d.png", 1, 4, 0, 0},
    {"Wex_mask_%d.png", 1, 4, 0, 0},
    {"Wax_Belt_Use_%d.png", 1, 4, 0, 0},
    {"Leg_Pain_%d.png", 1, 2, 0, 0},
    {"Tube_Care_%d.png", 1, 2, 0, 0},
    {"Leg_Penal_tiem_%d.png", 1, 6, 0, 0},
    {"Leg_use_item_%d.png", 1, 6, 0, 0},
    {"Mahndi_Penal_Tool_%d.png", 1, 3, 0, 0},
    {"Mahndi_Use_Tool_%d.png", 1, 3, 0, 0},
    {"Gajra_Btn_%d.png", 1, 3, 0, 0},
    {"Gajra_BG_Animation_%d.png", 1, 2, 0, 0},
    {"Level_bg_%d.png", 1, 2, 0, 0},
    {"Icone_Animation_%d.png", 1, 2, 0, 0},
    {"Black_Hand_Mhandi_%d.png", 1, 8, 0, 0},
    {"Red_Hand_Mhandi_%d.png", 1, 8, 0, 0},
    {"Black_Leg_Mhandi_%d.png", 1, 8, 0, 0},
    {"Red_Leg_Mhandi_%d.png", 1, 8, 0, 0},
    {"Hand_Mahendi_Thumb_%d.png", 1, 8, 0, 0},
    {"Leg_Mahendi_Thumb_%d.png", 1, 8, 0, 0},
    {"Botam_makup_item_%d.png", 1, 7, 0, 0},
    {"Botam_Garment_item_%d.png", 1, 6, 0, 0},
    {"Botam_dressup_item_%d.png", 1, 10, 0, 0},
    {"makeup_use_item_7_%d_1.png", 0, 8, 0, 0},
    {"Dressup_use_item_4_%d_1.png", 0, 8, 0, 0},
    {"Dressup_Eye_Ball_1_%d.png", 0, 8, 0, 0},
    {"Dressup_Blush_1_%d.png", 0, 8, 0, 0},
    {"Dressup_EyeBrow_1_%d.png", 0, 8, 0, 0},
    {"Dressup_EyeShadow_1_%d.png", 0, 8, 0, 0},
    {"Dressup_EyeLesh_1_%d.png", 0, 8, 0, 0},
    {"Dressup_Lip_1_%d.png", 0, 8, 0, 0},
};

// Item counts per category of the three dress-up family lists.
const std::vector<int> kMakeupCounts = {8, 8, 8, 8, 8, 8, 8};
// Position is the category number less one, so the 10 here belongs to category 4. The vector's
// length sets how many categories expectedNames walks, so adding a category means adding an entry.
const std::vector<int> kGarmentCounts = {8, 8, 8, 10, 8, 8};
const std::vector<int> kDressCounts = {8, 8, 8, 8, 8, 8, 8, 10, 8, 8};

// Names that follow no numbered run. They are looked up exactly as spelled, so BTN_Close.png and
// btn_Colse.png are two separate files, and tidying a spelling here would make the manifest test
// look for a different name.
const char* kSingles[] = {
    "BTN_Close.png",
    "Belt_01.png",
    "Center_Round_Animation_Objact.png",
    "Clock_Round.png",
    "Color_Changes_Buttons_img.png",
    "Color_Changes_Panle1_img.png",
    "Color_Changes_Panle_img.png",
    "Color_Changes_Panle_img_bg.png",
    "DDBlack_Part.png",
    "DOT.png",
    "Done_btn.png",
    "Dressup_Body.png",
    "Dressup_EyeWhite.png",
    "Dressup_Face.png",
    "Dressup_View_Penal.png",
    "Dressup_View_Sub_Penal.png",
    "Dressup_bg.png",
    "Foam_Particuls.png",
    "Gajra_Charater.png",
    "Garment_View_Penal.png",
    "Garment_View_Sub_Penal.png",
    "Hair_Middel.png",
    "Hand_Indigator.png",
    "Hand_Mahndi_Bg.png",
    "Hand_Shadow.png",
    "Home.png",
    "Left_eye_sedow.png",
    "Leg_Penal_tiem_1_1.png",
    "Leg_Penal_tiem_1_2.png",
    "Leg_Penal_tiem_1_3.png",
    "Leg_Penal_tiem_4_1.png",
    "Leg_Shadow.png",
    "Leg_Spa_Bg.png",
    "Leg_use_item_3_1.png",
    "Leg_use_item_6_1.png",
    "Lemon_Hand_Mask.png",
    "Lemon_Leg_Mask.png",
    "LevelDone_next.png",
    "LevelMiddlePenal.png",
    "Loading.png",
    "Loding.png",
    "Long_Hair.png",
    "Mahndi_Hand.png",
    "Mahndi_Leg.png",
    "Mahndi_Penal_Tool_2_1.png",
    "Main-Screen_Eye_Blink.png",
    "Makeup_Penal.png",
    "Mhandi_penal.png",
    "Penal_Lemon.png",
    "RP_Back_Panel.png",
    "RP_Rate.png",
    "Rate_Close_Button.png",
    "Rigth_eye_Sedow.png",
    "Share_Btn.png",
    "Shower_Off.png",
    "Shower_On.png",
    "Spa_Bg.jpg",
    "Spa_Eye_Ball.png",
    "Spa_Eye_Blink.png",
    "Spa_Eye_Brow_Hair_L.png",
    "Spa_Eye_Brow_Hair_R.png",
    "Spa_Eye_Whit_Part.png",
    "Spa_Hair_Back.png",
    "Spa_Hair_Front.png",
    "Spa_Leg.png",
    "Spa_Panel.png",
    "Spa_Penal_tiem_2_1.png",
    "Spa_Penal_tiem_2_2.png",
    "Spa_Penal_tiem_2_3.png",
    "Spa_Penal_tiem_2_4.png",
    "Spa_Penal_tiem_4_1.png",
    "Spa_Penal_tiem_7_1.png",
    "Spa_Penal_tiem_10_1.png",
    "Spa_use_item_8_1.png",
    "Spa_use_item_12_1.png",
    "Spa_use_item_12_2.png",
    "Splase_Screen_Bg.png",
    "Still_Moving_Object_Left.png",
    "Still_Moving_Object_Right.png",
    "Towl_Penal.png",
    "Tube_Drop.png",
    "Tube_Drop_On_Leg.png",
    "Up_Part_BG.png",
    "Vermaro.png",
    "Wax_Box_up.png",
    "btn_Colse.png",
    "bubble.png",
    "drop.png",
    "macup_char_1.png",
    "main_Screen_character.png",
    "mainscreen_bg.png",
    "mainscreen_moreapp.png",
    "mainscreen_play.png",
    "mainscreen_soundof.png",
    "mainscreen_soundon.png",
    "mainscreen_title_1.png",
    "makeup_EyeWhite.png",
    "makeup_bg.png",
    "makeup_side_panel.png",
    "right_hair_1.png",
    "setting_Penal_3_off_Btn.png",
    "spa_char.png",
    "video_Btn.png",
    "Music_Sound.mp3",
    "Splash_Sound.mp3",
    "apply the face mask.mp3",
    "blue mask.mp3",
    "eyebrow pluking.mp3",
    "free_roll.mp3",
    "hair dryer.mp3",
    "leaves drag.mp3",
    "object put in bin.mp3",
    "object tap sparkle.mp3",
    "particle 1.mp3",
    "particle 2.mp3",
    "pimple pik.mp3",
    "play_btn_click 3.mp3",
    "pop up Window close.mp3",
    "pop up Window open.mp3",
    "remove the unwanted hair.mp3",
    "shower_sound.mp3",
    "soap rub.mp3",
    "spray.mp3",
    "start.mp3",
    "tap button 2.mp3",
    "tap button.mp3",
    "title_Sound.mp3",
    "wash with shower.mp3",
    "wax remove.mp3",
    "New_Event_Complete.plist",
    "full_clean.plist",
    "steamWave.plist",
    "earings.plist",
    "successParticles.plist",
};

// Builds the full list from three sources: the single names, the numbered families, and the thumb
// and worn pictures of the dress-up lists. The result is what the manifest must contain at least.
std::vector<std::string> expectedNames() {
    std::vector<std::string> names(std::begin(kSingles), std::end(kSingles));
    for (const Family& f : kFamilies)
        for (const std::string& n : expand(f.pattern, f.from, f.to, f.from2, f.to2)) names.push_back(n);
    // Written out by hand because the numbering has gaps: 5 and 6 are absent here, and the list
    // below also lacks 1. A plain range would demand pictures that are not expected.
    for (int k : {1, 2, 3, 4, 7, 8, 9, 10, 11, 12}) names.push_back("Spa_Penal_tiem_" + std::to_string(k) + ".png");
    for (int k : {2, 3, 4, 7, 8, 9, 10, 11, 12}) names.push_back("Spa_use_item_" + std::to_string(k) + ".png");
    // Pairs the two patterns of one dress-up list with its item counts. The counts member is a
    // reference, so it must be bound to something that outlives the loop, as the namespace-level
    // vectors do.
    struct List {
        const char *thumb, *worn;
        const std::vector<int>& counts;
    };
    for (const List& l : {List{"makup_panel_%d_%d.png", "makeup_use_item_%d_%d.png", kMakeupCounts},
                          List{"Garment_View_panel_%d_%d.png", "Garment_use_item_%d_%d.png", kGarmentCounts},
                          List{"Dressup_View_panel_%d_%d.png", "Dressup_use_item_%d_%d.png", kDressCounts}})
        for (int c = 1; c <= int(l.counts.size()); ++c) {
            // Passing c as both ends of the first range pins the category while the second number
            // runs over the items. With c = 4 in the garment list this gives
            // Garment_View_panel_4_1.png to Garment_View_panel_4_10.png.
            for (const std::string& n : expand(l.thumb, c, c, 1, l.counts[c - 1])) names.push_back(n);
            // Worn pictures start at 0, the state with nothing chosen, which has no thumb. A
            // category of 8 items therefore adds 8 thumbs but 9 worn pictures.
            for (const std::string& n : expand(l.worn, c, c, 0, l.counts[c - 1])) names.push_back(n);
        }
    return names;
}

}  // namespace

// The name check runs one way: every expected name must be in the manifest, while additional
// manifest entries are accepted. Those extras still have to exist on disk and carry a known kind.
TEST(AssetManifest, ListsEveryNamedFileAndEachExists) {
    const auto manifest = loadManifest();
    // Stops here when nothing was loaded, so the failure points at the directory instead of
    // reporting every name as missing.
    ASSERT_FALSE(manifest.empty()) << "no manifest in " << assetDir();
    // Collected first and reported once, so a broken set gives a count and one example rather than
    // hundreds of separate failures.
    std::vector<std::string> missing;
    for (const std::string& name : expectedNames())
        if (!manifest.count(name)) missing.push_back(name);
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << (missing.empty() ? "" : missing[0]);
    for (const auto& [file, entry] : manifest) {
        auto bytes = readBytes(assetDir() + "/" + file);
        EXPECT_TRUE(bytes && !bytes->empty()) << file << " is listed but not written";
        // The tests below pick their entries by these three kinds and skip the rest, so a
        // misspelled kind would otherwise escape the content checks.
        EXPECT_TRUE(entry.kind == "image" || entry.kind == "sound" || entry.kind == "particle") << file;
    }
}

TEST(AssetManifest, EveryImageDecodesAtItsListedSizeAndShowsSomething) {
    int images = 0;
    for (const auto& [file, entry] : loadManifest()) {
        if (entry.kind != "image") continue;
        ++images;
        engine::Image image = loadImage(file);
        // Fatal on a mismatch, which ends the whole test at the first image whose decoded size
        // differs from the manifest.
        ASSERT_EQ(image.width, entry.width) << file;
        ASSERT_EQ(image.height, entry.height) << file;
        bool visible = false;
        // Alpha is the fourth byte of each RGBA pixel, hence the start at 3 and the step of 4. A
        // single pixel with alpha above 0 is enough, and the scan ends there.
        for (size_t k = 3; k < image.rgba.size() && !visible; k += 4) visible = image.rgba[k] > 0;
        // entry 0 of a worn list is the bare state and may show nothing
        const bool bareState = file.size() > 6 && file.compare(file.size() - 6, 6, "_0.png") == 0 &&
                               (entry.group == "makeup" || entry.group == "garment" || entry.group == "dressup");
        // The exemption needs both the _0.png ending and one of the three dress-up groups. A name
        // such as makeup_use_item_7_0_1.png ends in _1.png, so it must show something.
        EXPECT_TRUE(visible || bareState) << file << " is fully transparent";
    }
    // Keeps the test from passing on an empty or badly shrunken manifest, where the loop would
    // have little or nothing to check.
    EXPECT_GT(images, 700);
}

TEST(AssetManifest, EverySoundIsAnMp3OfReasonableLength) {
    for (const auto& [file, entry] : loadManifest()) {
        if (entry.kind != "sound") continue;
        auto bytes = readBytes(assetDir() + "/" + file);
        // Must stay fatal and come before the header checks, which index the first three bytes.
        ASSERT_TRUE(bytes && bytes->size() > 4) << file;
        const auto& b = *bytes;
        // An MPEG audio frame opens with eleven set bits: all of the first byte and the top three
        // of the second. For example, FF FB passes because FB & E0 is E0. Files that begin with a
        // tag are caught by the ID3 check instead.
        const bool frameSync = b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
        const bool id3 = b[0] == 'I' && b[1] == 'D' && b[2] == '3';
        EXPECT_TRUE(frameSync || id3) << file;
        EXPECT_GT(b.size(), 1500u) << file << " is too short to hold a sound";
    }
    // the loop and the spoken prompts are longer than a button tap
    auto size = [](const char* f) { return readBytes(assetDir() + "/" + f).value_or(std::vector<uint8_t>{}).size(); };
    // Byte size stands in for playing time, which works as long as the files have similar bit
    // rates. With a tap of 2,000 bytes the music must exceed 20,000. An unreadable music file
    // counts as size 0 and fails.
    EXPECT_GT(size("Music_Sound.mp3"), size("tap button.mp3") * 10);
    EXPECT_GT(size("remove the unwanted hair.mp3"), size("tap button.mp3") * 3);
}

// Particle files are Particle Designer plists whose texture resolves, by file name or embedded.
TEST(AssetManifest, ParticleFilesHaveUsableTextures) {
    const auto manifest = loadManifest();
    int byName = 0, embedded = 0;
    for (const auto& [file, entry] : manifest) {
        if (entry.kind != "particle") continue;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((assetDir() + "/" + file).c_str())) << file;
        std::map<std::string, std::string> values;
        // A plist dict is a flat run of key and value elements. The element right after each key
        // supplies its text, and next_sibling("key") then steps over that value to the next key.
        for (pugi::xml_node key = doc.child("plist").child("dict").child("key"); key; key = key.next_sibling("key"))
            values[key.child_value()] = key.next_sibling().child_value();
        // A missing key reads as an empty string through operator[], and std::stoi and std::stod
        // throw on that, so an absent setting also fails the test.
        EXPECT_GT(std::stoi(values["maxParticles"]), 0) << file;
        EXPECT_GT(std::stod(values["particleLifespan"]), 0) << file;
        if (!values["textureImageData"].empty()) {
            ++embedded;
            // base64, then gzip, then a PNG
            const std::string& text = values["textureImageData"];
            std::vector<uint8_t> packed;
            // acc gathers six bits per character and bits counts those not yet written out. At
            // most 12 are pending at once, so older bits shifted off the top of acc have already
            // been used.
            uint32_t acc = 0;
            int bits = 0;
            for (char ch : text) {
                const char* table = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
                const char* at = std::strchr(table, ch);
                // Skips line breaks, indentation and = padding. The test for 0 is needed because
                // strchr also finds the terminating zero of the table.
                if (!at || ch == 0) continue;
                acc = (acc << 6) | uint32_t(at - table), bits += 6;
                // Takes the oldest eight pending bits; the cast drops those written earlier. For
                // the text H4sI the values 7, 56, 44, 8 come out as 1F 8B 08, the start of a gzip
                // stream.
                if (bits >= 8) packed.push_back(uint8_t(acc >> (bits - 8))), bits -= 8;
            }
            // One MiB is the ceiling for the unpacked PNG. Anything larger cannot reach
            // Z_STREAM_END in the single inflate call, so the check on its result fails.
            std::vector<uint8_t> png(1 << 20);
            z_stream z{};
            // 15 is the largest window and the added 32 makes zlib detect a gzip or zlib header by
            // itself. The zeroed z_stream selects zlib's default allocators.
            inflateInit2(&z, 15 + 32);
            z.next_in = packed.data(), z.avail_in = uInt(packed.size());
            z.next_out = png.data(), z.avail_out = uInt(png.size());
            // Not fatal on purpose of order: control must go on to inflateEnd, which releases the
            // stream's memory.
            EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << file;
            // Cuts the buffer to the bytes really produced, so the decoder is not handed the
            // unused tail.
            png.resize(z.total_out);
            inflateEnd(&z);
            engine::Image image;
            EXPECT_TRUE(engine::decodeImage(png, image)) << file;
            EXPECT_GT(image.width, 0) << file;
            EXPECT_FALSE(manifest.count(values["textureFileName"]))
                << file << ": a file would hide the embedded texture";
        } else {
            ++byName;
            // Without embedded data the name must match a manifest entry exactly; the first test
            // checks that listed files are present on disk.
            EXPECT_EQ(manifest.count(values["textureFileName"]), 1u) << file << " names " << values["textureFileName"];
        }
    }
    // Both forms must occur at least once, otherwise one branch of the loop could go unexercised
    // without notice.
    EXPECT_GT(byName, 0);
    EXPECT_GT(embedded, 0);
}
