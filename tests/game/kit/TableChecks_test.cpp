// Every registered activity's tables checked against the generated asset set, and what the checks catch.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "activities/ActivityTable.h"
#include "activities/kit/Steps.h"

namespace {

// Returns an empty set when the manifest cannot be opened. Callers check for that first, since an
// empty set would make every image look missing and bury the real cause.
std::set<std::string> manifestFiles() {
    std::ifstream in(std::string(BRIDE_ASSET_DIR) + "/manifest.json");
    std::set<std::string> files;
    if (!in) return files;
    const nlohmann::json manifest = nlohmann::json::parse(in);
    for (const auto& asset : manifest["assets"]) files.insert(asset["file"].get<std::string>());
    return files;
}

std::string lines(const TableProblems& problems) {
    std::string text;
    for (const std::string& p : problems) text += "  " + p + "\n";
    return text;
}

TEST(TableChecks, EveryRegisteredActivityPassesAgainstTheAssetSet) {
    const std::set<std::string> files = manifestFiles();
    ASSERT_FALSE(files.empty()) << "no manifest in " << BRIDE_ASSET_DIR;
    for (int level = 1; level <= 8; ++level) {
        const ActivityRow* row = findActivityRow(gameActivityRows(), level);
        ASSERT_TRUE(row && row->create) << "level " << level << " starts no activity";
        // Checked before the call below, because a row may be registered without a table check and
        // calling through null would crash the test run.
        ASSERT_NE(row->validate, nullptr) << row->className << " has no table check";
        const TableProblems problems = row->validate([&](const std::string& f) { return files.count(f) > 0; });
        // Only expected, so one run lists the problems of every activity and does not stop at the
        // first faulty table.
        EXPECT_TRUE(problems.empty()) << row->className << ":\n" << lines(problems);
    }
    // Together with the loop, which found a row for each level from 1 to 8, this rules out a
    // further row that was never checked.
    EXPECT_EQ(gameActivityRows().size(), 8u);
}

TEST(TableChecks, AnImageMissingFromTheAssetSetIsNamed) {
    const std::set<std::string> files = manifestFiles();
    ASSERT_FALSE(files.empty());
    struct Case {
        int level;
        const char* missing;
    };
    for (const Case& c : {Case{1, "Spa_Bg.jpg"}, Case{1, "Spa_use_item_12.png"}, Case{1, "mask_3.png"},
                          Case{8, "Gajra_Item_2_8.png"}, Case{8, "Gajra_Btn_3.png"}}) {
        const ActivityRow* row = findActivityRow(gameActivityRows(), c.level);
        ASSERT_TRUE(row && row->validate);
        // Hides one file from the real asset set. A single problem then shows that the table does
        // use this image and that all its others are present.
        const TableProblems problems =
            row->validate([&](const std::string& f) { return f != c.missing && files.count(f) > 0; });
        ASSERT_EQ(problems.size(), 1u) << c.missing << ":\n" << lines(problems);
        EXPECT_NE(problems[0].find(c.missing), std::string::npos) << problems[0];
    }
}

TEST(TableChecks, StepRowsAreCheckedAgainstTheToolsAndTheirOrder) {
    const auto isTool = [](int k) { return k == 1 || k == 2; };
    const std::vector<kit::StepRow> sound = {{1, {kit::in(1)}, 1}, {2, {kit::out(1), kit::in(2)}, 1}};
    EXPECT_TRUE(kit::validateSteps(sound, isTool).empty());

    // The tool check accepts only 1 and 2, so tool 9 is the one fault in these rows.
    const std::vector<kit::StepRow> missingTool = {{1, {kit::in(1)}, 1}, {2, {kit::out(1), kit::in(9)}, 1}};
    const TableProblems problems = kit::validateSteps(missingTool, isTool);
    ASSERT_EQ(problems.size(), 1u) << lines(problems);
    EXPECT_NE(problems[0].find("step 2 moves tool 9"), std::string::npos) << problems[0];

    // The second row carries the number 3. Its tool is valid, so the one problem reported can only
    // be about the numbering, which has to run 1, 2 and so on in row order.
    const std::vector<kit::StepRow> skipped = {{1, {kit::in(1)}, 1}, {3, {kit::out(1)}, 1}};
    EXPECT_EQ(kit::validateSteps(skipped, isTool).size(), 1u) << "a step out of its row";
}

}  // namespace
