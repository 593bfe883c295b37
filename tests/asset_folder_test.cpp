// The asset folder: where it lies beside the program, and finding its files whatever the case
// of the letters in the asked name.
#include "scene/asset_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

namespace tirhan {
namespace {

namespace fs = std::filesystem;

// Checks two things about the asset folder: deriving its path from the program's path, and
// resolving an asked file name to the name on disk. The path cases are plain string comparisons
// and touch no files. The lookup cases each run in their own fresh folder, put files there, then
// ask AssetExists and AssetPath about the same name, so that the two answers are held to agree.
struct ProgramCase {
    std::string programPath;
    std::string sourceDir;
};

void PrintTo(const ProgramCase& c, std::ostream* os) {
    *os << '"' << c.programPath << '"';
}

class SourceDirForTest : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(SourceDirForTest, DropsTheProgramNameAndAppendsSource) {
    EXPECT_EQ(SourceDirFor(GetParam().programPath), GetParam().sourceDir);
}

// What is kept is everything up to the last slash: a path ending in a slash keeps all of itself,
// and a bare name gives a relative folder. Dots play no part.
INSTANTIATE_TEST_SUITE_P(Paths, SourceDirForTest,
                         ::testing::Values(ProgramCase{"/opt/tirhan/bin/tirhan",
                                                       "/opt/tirhan/bin/Source/"},
                                           ProgramCase{"/tirhan", "/Source/"},
                                           ProgramCase{"./bin.d/tir.han", "./bin.d/Source/"},
                                           ProgramCase{"/opt/tirhan/", "/opt/tirhan/Source/"},
                                           ProgramCase{"tirhan", "Source/"}));

// A fresh folder under the system's temporary folder, removed afterwards.
class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tirhan-assets-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's, so it needs the string's own writable
        // buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The trailing slash matters because the tests join names by plain concatenation.
        dir_ = pattern + "/";
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    void Touch(const std::string& name) { std::ofstream(dir_ + name) << name; }

    std::string dir_;
};

TEST_F(AssetFolderTest, FindsAFileWhateverTheCaseOfTheAskedName) {
    Touch("Go.wav");
    for (const std::string asked : {"Go.wav", "Go.Wav", "GO.WAV", "go.wav"}) {
        SCOPED_TRACE(asked);
        EXPECT_TRUE(AssetExists(dir_, asked));
        EXPECT_EQ(AssetPath(dir_, asked), dir_ + "Go.wav");
    }
}

TEST_F(AssetFolderTest, PrefersTheExactNameAndOtherwiseChoosesIndependentlyOfListingOrder) {
    Touch("Go.wav");
    Touch("GO.WAV");
    // The three names live side by side only where the file system tells case apart. Capitals sort
    // before small letters in bytes, so GO.WAV < Go.wav < go.Wav.
    Touch("go.Wav");
    EXPECT_EQ(AssetPath(dir_, "go.Wav"), dir_ + "go.Wav");
    EXPECT_EQ(AssetPath(dir_, "GO.WAV"), dir_ + "GO.WAV");
    // No exact match: the smallest name in byte order, whatever order the folder lists them in.
    EXPECT_EQ(AssetPath(dir_, "gO.wAv"), dir_ + "GO.WAV");
}

TEST_F(AssetFolderTest, NamesThatDifferBeyondCaseDoNotMatch) {
    Touch("Go.wav.bak");
    Touch("Go.wa");
    Touch("Звук.wav");
    // The Cyrillic name differs from its file in case alone and must still miss: only the case of
    // Latin letters is overlooked.
    for (const std::string asked : {"Go.wav", "Go.wavx", "ЗВУК.wav", ""}) {
        SCOPED_TRACE(asked);
        EXPECT_FALSE(AssetExists(dir_, asked));
        // With no match the asked name comes back unchanged behind the folder.
        EXPECT_EQ(AssetPath(dir_, asked), dir_ + asked);
    }
}

TEST_F(AssetFolderTest, AFolderOfTheNameCountsAsPresent) {
    fs::create_directory(dir_ + "food.wav");
    EXPECT_TRUE(AssetExists(dir_, "Food.Wav"));
    EXPECT_EQ(AssetPath(dir_, "Food.Wav"), dir_ + "food.wav");
}

TEST_F(AssetFolderTest, AMissingFolderHasNoFiles) {
    const std::string missing = dir_ + "nowhere/";
    EXPECT_FALSE(AssetExists(missing, "Go.Wav"));
    EXPECT_EQ(AssetPath(missing, "Go.Wav"), missing + "Go.Wav");
}

}  // namespace
}  // namespace tirhan
