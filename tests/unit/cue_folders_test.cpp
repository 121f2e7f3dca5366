// Where the cues are looked for when SDL cannot tell the program's folder:
// the path it was started by, its links followed, or PATH for a bare name;
// else a reason, never an empty folder.
#include "desktop/cue_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kelda {
namespace {

namespace fs = std::filesystem;

TEST(CueFolders, TheProgramsOwnFolderFromSdlOrFromHowItWasStarted) {
    const fs::path root = fs::temp_directory_path() / ("kelda-cue-folders-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(root);
    fs::create_directories(root / "lib" / "kelda");
    fs::create_directories(root / "bin");
    std::ofstream(root / "lib" / "kelda" / "kelda") << "a program";
    fs::create_symlink("../lib/kelda/kelda", root / "bin" / "kelda");  // the launcher
    const std::string game = fs::canonical(root / "lib" / "kelda").string();
    const std::string bin = (root / "bin").string();

    struct Case {
        const char* what;
        const char* base;
        std::string argv0, path;
        std::string folder;      // empty: none
        const char* why = "";    // then: words the reason holds
    };
    const Case cases[] = {
        {"SDL's folder, its last separator dropped", "/usr/lib/kelda/", "whatever", "", "/usr/lib/kelda"},
        {"started by the launcher's path: the link followed", nullptr, bin + "/kelda", "", game},
        {"started by a bare name found on PATH", nullptr, "kelda", "/nowhere:" + bin, game},
        {"a bare name that PATH does not have", nullptr, "kelda", "/nowhere", "", "not found on PATH"},
        {"a path that leads to no file", nullptr, bin + "/gone", "", "", "leads to no file"},
        {"nothing at all", nullptr, "", "", "", "nor by what path"},
    };
    for (const Case& c : cases) {
        std::string why;
        const std::vector<std::string> folders = cue_folders(c.base, c.argv0.c_str(), c.path.c_str(), why);
        if (c.folder.empty()) {
            EXPECT_TRUE(folders.empty()) << c.what;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
            EXPECT_NE(why.find("/proc"), std::string::npos) << c.what << ": the reason does not say what is missing";
        } else {
            ASSERT_EQ(folders.size(), 1u) << c.what << ": " << why;
            EXPECT_EQ(folders[0], c.folder) << c.what;
        }
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace kelda
