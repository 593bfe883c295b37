// Sound cues: the rule of PlayCue over a scripted player, the start-up and closing steps, the
// synthesised cue sounds, and a smoke test of the Qt player.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "scene/cue_sounds.h"
#include "scene/sound.h"

namespace tirhan {

void PrintTo(CueSound cue, std::ostream* os) {
    *os << CueFileName(cue);
}

namespace {

namespace fs = std::filesystem;

using Calls = std::vector<std::string>;

// A folder under the system's temporary folder, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "tirhan-sound-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern + "/";
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What the scripted player is told to do and what it was asked, shared with the test after the
// player has gone into SoundCues.
struct PlayerScript {
    Calls calls;  // "Open <file>", "Close", "Play"
    int positionReads = 0;
    std::deque<std::int64_t> positions;  // answers of Position(), one per read, then `position`
    std::int64_t position = 0;
    std::int64_t length = 220;
    std::optional<std::string> openError;  // every Open fails with this while set
    std::optional<std::string> playError;  // every Play fails with this while set
};

class ScriptedPlayer final : public CuePlayer {
public:
    explicit ScriptedPlayer(std::shared_ptr<PlayerScript> script) : script_(std::move(script)) {}

    bool Open(const std::string& fileName, std::string& error) override {
        script_->calls.push_back("Open " + fileName);
        if (script_->openError) {
            error = *script_->openError;
            return false;
        }
        return true;
    }
    void Close() override { script_->calls.push_back("Close"); }
    bool Play(std::string& error) override {
        script_->calls.push_back("Play");
        if (script_->playError) {
            error = *script_->playError;
            return false;
        }
        return true;
    }
    std::int64_t Position() override {
        ++script_->positionReads;
        if (!script_->positions.empty()) {
            const auto answer = script_->positions.front();
            script_->positions.pop_front();
            return answer;
        }
        return script_->position;
    }
    std::int64_t Length() override { return script_->length; }

private:
    std::shared_ptr<PlayerScript> script_;
};

// A program folder with the three sound files in its asset folder, under the names the asset
// folder is built with ("Go.wav" and so on), and SoundCues over a scripted player.
class SoundCuesTest : public ::testing::Test {
protected:
    SoundCuesTest()
        : programPath_(folder_.path() + "bin/tirhan"),
          sourceDir_(folder_.path() + "bin/Source/"),
          script_(std::make_shared<PlayerScript>()),
          cues_(std::make_unique<ScriptedPlayer>(script_),
                [this](const std::string& text) { reports_.push_back(text); }) {
        fs::create_directories(sourceDir_);
        for (const char* name : {"Go.wav", "Food.wav", "Div.wav"}) {
            std::ofstream(sourceDir_ + name) << "RIFF";
        }
    }

    // Start-up with every file present, then sound switched on from the menu; the record of
    // calls starts empty.
    void StartWithSoundOn() {
        cues_.StartUp(w_, programPath_);
        ASSERT_TRUE(cues_.Available());
        w_.SoundOn = 1;
        w_.Menu.N15 = true;
        script_->calls.clear();
    }

    // Plays a cue and lets it finish, so that the next cue is not dropped.
    void PlayToEnd(const std::string& cue) {
        cues_.PlayCue(w_, sourceDir_ + cue);
        script_->position = script_->length;
    }

    TempFolder folder_;
    std::string programPath_;
    std::string sourceDir_;
    std::shared_ptr<PlayerScript> script_;
    std::vector<std::string> reports_;
    SoundCues cues_;
    World w_;
};

TEST_F(SoundCuesTest, StartUpWithAllFilesOpensGoUnderItsTestedNameAndPlaysNothing) {
    cues_.StartUp(w_, programPath_);
    EXPECT_EQ(w_.SourceDir, sourceDir_);
    EXPECT_EQ(w_.SoundOn, 1);
    EXPECT_TRUE(cues_.Available());
    EXPECT_EQ(cues_.PlayerFileName(), sourceDir_ + "Go.Wav");
    // The file on disk is "Go.wav": that is what the player opens.
    EXPECT_EQ(script_->calls, (Calls{"Open " + sourceDir_ + "Go.wav"}));
    EXPECT_TRUE(reports_.empty());
}

class SoundCuesMissingFileTest : public SoundCuesTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(SoundCuesMissingFileTest, MakesSoundUnavailableForGood) {
    fs::remove(sourceDir_ + GetParam());
    cues_.StartUp(w_, programPath_);
    EXPECT_EQ(w_.SourceDir, sourceDir_);
    EXPECT_EQ(w_.SoundOn, 0);
    EXPECT_FALSE(cues_.Available());
    EXPECT_EQ(cues_.PlayerFileName(), "");
    EXPECT_TRUE(reports_.empty());

    // Even with the file back and sound forced on, no cue reaches the player; closing leaves
    // the never-opened player alone.
    std::ofstream(sourceDir_ + GetParam()) << "RIFF";
    w_.SoundOn = 1;
    cues_.PlayCue(w_, sourceDir_ + "Food.wav");
    cues_.PlayCue(w_, sourceDir_ + GetParam());
    cues_.Close();
    EXPECT_TRUE(script_->calls.empty());
    EXPECT_EQ(script_->positionReads, 0);
}

INSTANTIATE_TEST_SUITE_P(EachFile, SoundCuesMissingFileTest,
                         ::testing::Values("Go.wav", "Food.wav", "Div.wav"), [](const auto& info) {
                             return std::string(info.param).substr(0, std::strlen(info.param) - 4);
                         });

TEST_F(SoundCuesTest, StartUpOpenFailureIsReportedOnceAndLeavesSoundUnavailable) {
    script_->openError = "Нет устройства вывода звука";
    EXPECT_NO_THROW(cues_.StartUp(w_, programPath_));
    EXPECT_EQ(reports_, (std::vector<std::string>{"Нет устройства вывода звука"}));
    EXPECT_FALSE(cues_.Available());
    EXPECT_EQ(w_.SoundOn, 0);
    EXPECT_EQ(w_.SourceDir, sourceDir_);

    script_->openError.reset();
    script_->calls.clear();
    w_.SoundOn = 1;
    cues_.PlayCue(w_, sourceDir_ + "Go.wav");
    cues_.Close();
    EXPECT_TRUE(script_->calls.empty());
    EXPECT_EQ(reports_.size(), 1u);
}

TEST_F(SoundCuesTest, SoundOffPlaysNothing) {
    StartWithSoundOn();
    w_.SoundOn = 0;
    for (const char* cue : {"Go.wav", "Food.wav", "Div.wav"}) {
        cues_.PlayCue(w_, sourceDir_ + cue);
    }
    EXPECT_TRUE(script_->calls.empty());
    EXPECT_EQ(script_->positionReads, 0);
}

TEST_F(SoundCuesTest, FirstGoCueClosesAndReopensTheFileStartUpOpenedUnderTheOtherCase) {
    StartWithSoundOn();
    cues_.PlayCue(w_, sourceDir_ + "Go.wav");
    EXPECT_EQ(script_->calls, (Calls{"Close", "Open " + sourceDir_ + "Go.wav", "Play"}));
    EXPECT_EQ(cues_.PlayerFileName(), sourceDir_ + "Go.wav");
}

TEST_F(SoundCuesTest, CueArrivingWhileAnotherSoundsIsDropped) {
    StartWithSoundOn();
    cues_.PlayCue(w_, sourceDir_ + "Div.wav");
    script_->calls.clear();

    for (const std::int64_t position : {1, 100, 219}) {
        SCOPED_TRACE(position);
        script_->position = position;
        cues_.PlayCue(w_, sourceDir_ + "Food.wav");
        cues_.PlayCue(w_, sourceDir_ + "Div.wav");
    }
    EXPECT_TRUE(script_->calls.empty());
    EXPECT_EQ(cues_.PlayerFileName(), sourceDir_ + "Div.wav");
}

TEST_F(SoundCuesTest, TheSecondPositionReadDecides) {
    StartWithSoundOn();
    cues_.PlayCue(w_, sourceDir_ + "Food.wav");
    script_->calls.clear();

    // The sound ends between the two reads: the cue goes through.
    script_->positions = {150, 220};
    cues_.PlayCue(w_, sourceDir_ + "Food.wav");
    EXPECT_EQ(script_->calls, (Calls{"Play"}));

    // Still sounding at the second read although the first looked like the end: dropped.
    script_->calls.clear();
    script_->positions = {220, 219};
    cues_.PlayCue(w_, sourceDir_ + "Food.wav");
    EXPECT_TRUE(script_->calls.empty());
}

TEST_F(SoundCuesTest, SameCueAfterItsEndPlaysAgainWithoutReopening) {
    StartWithSoundOn();
    PlayToEnd("Food.wav");
    script_->calls.clear();

    PlayToEnd("Food.wav");
    PlayToEnd("Food.wav");
    EXPECT_EQ(script_->calls, (Calls{"Play", "Play"}));

    // Position 0 (opened, not yet sounding) lets the cue through as well.
    script_->calls.clear();
    script_->position = 0;
    cues_.PlayCue(w_, sourceDir_ + "Food.wav");
    EXPECT_EQ(script_->calls, (Calls{"Play"}));
}

TEST_F(SoundCuesTest, DifferentCuesInTurnCloseAndReopenEveryTime) {
    StartWithSoundOn();
    PlayToEnd("Food.wav");
    PlayToEnd("Div.wav");
    PlayToEnd("Food.wav");
    PlayToEnd("Go.wav");
    const auto reopen = [this](const std::string& name) {
        return Calls{"Close", "Open " + sourceDir_ + name, "Play"};
    };
    Calls expected;
    for (const char* name : {"Food.wav", "Div.wav", "Food.wav", "Go.wav"}) {
        const auto step = reopen(name);
        expected.insert(expected.end(), step.begin(), step.end());
    }
    EXPECT_EQ(script_->calls, expected);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(SoundCuesTest, SwitchingSoundOffLetsTheSoundingCueFinish) {
    StartWithSoundOn();
    cues_.PlayCue(w_, sourceDir_ + "Div.wav");
    script_->position = 120;
    script_->calls.clear();
    w_.SoundOn = 0;
    cues_.PlayCue(w_, sourceDir_ + "Food.wav");
    EXPECT_TRUE(script_->calls.empty());  // neither stopped nor closed
}

struct FailureCase {
    const char* name;
    bool openFails;
    std::string playerText;
    std::string reported;
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundCuesFailureTest : public SoundCuesTest,
                             public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SoundCuesFailureTest, IsReportedOnceAndSwitchesSoundOffForTheRestOfTheRun) {
    const FailureCase& c = GetParam();
    StartWithSoundOn();
    PlayToEnd("Food.wav");
    (c.openFails ? script_->openError : script_->playError) = c.playerText;

    EXPECT_NO_THROW(cues_.PlayCue(w_, sourceDir_ + "Div.wav"));
    EXPECT_EQ(reports_, (std::vector<std::string>{c.reported}));
    EXPECT_EQ(w_.SoundOn, 0);
    EXPECT_FALSE(w_.Menu.N15);
    EXPECT_FALSE(cues_.Available());

    // Later cues, even with sound forced on again and the player mended, do nothing; closing
    // the program does not touch the player again.
    script_->openError.reset();
    script_->playError.reset();
    script_->calls.clear();
    script_->positionReads = 0;
    w_.SoundOn = 1;
    for (const char* cue : {"Go.wav", "Food.wav", "Div.wav"}) {
        EXPECT_NO_THROW(cues_.PlayCue(w_, sourceDir_ + cue));
    }
    cues_.Close();
    EXPECT_TRUE(script_->calls.empty());
    EXPECT_EQ(script_->positionReads, 0);
    EXPECT_EQ(reports_.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    PlayerFailures, SoundCuesFailureTest,
    ::testing::Values(FailureCase{"Open", true, "Устройство занято", "Устройство занято"},
                      FailureCase{"Play", false, "Устройство занято", "Устройство занято"},
                      FailureCase{"PlayWithoutText", false, "", "Ошибка воспроизведения звука"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundCuesTest, CloseClosesThePlayerWhenSoundIsAvailable) {
    StartWithSoundOn();
    PlayToEnd("Food.wav");
    script_->calls.clear();
    cues_.Close();
    EXPECT_EQ(script_->calls, (Calls{"Close"}));
}

// ---- The synthesised cue sounds ----

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int k = width - 1; k >= 0; --k) {
        value = (value << 8) | b.at(at + k);
    }
    return value;
}

std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::string(b.begin() + at, b.begin() + at + 4);
}

std::vector<int> Samples(const std::vector<std::uint8_t>& b) {
    std::vector<int> samples;
    for (std::size_t at = 44; at + 1 < b.size(); at += 2) {
        samples.push_back(static_cast<std::int16_t>(Le(b, at, 2)));
    }
    return samples;
}

class CueSoundTest : public ::testing::TestWithParam<CueSound> {};

TEST_P(CueSoundTest, IsAShortSoftMonoPcmWav) {
    const auto bytes = CueWavFile(GetParam());
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(Tag(bytes, 0), "RIFF");
    EXPECT_EQ(Le(bytes, 4, 4), bytes.size() - 8);
    EXPECT_EQ(Tag(bytes, 8), "WAVE");
    EXPECT_EQ(Tag(bytes, 12), "fmt ");
    EXPECT_EQ(Le(bytes, 16, 4), 16u);
    EXPECT_EQ(Le(bytes, 20, 2), 1u);  // PCM
    EXPECT_EQ(Le(bytes, 22, 2), 1u);  // mono
    const auto rate = Le(bytes, 24, 4);
    EXPECT_TRUE(rate == 22050 || rate == 44100) << rate;
    EXPECT_EQ(Le(bytes, 28, 4), rate * 2);
    EXPECT_EQ(Le(bytes, 32, 2), 2u);
    EXPECT_EQ(Le(bytes, 34, 2), 16u);
    EXPECT_EQ(Tag(bytes, 36), "data");
    EXPECT_EQ(Le(bytes, 40, 4), bytes.size() - 44);
    EXPECT_EQ(bytes.size() % 2, 0u);

    const auto samples = Samples(bytes);
    const double seconds = static_cast<double>(samples.size()) / rate;
    EXPECT_GE(seconds, 0.1);
    EXPECT_LT(seconds, 0.5);

    int peak = 0;
    for (int s : samples) {
        peak = std::max(peak, std::abs(s));
    }
    EXPECT_LT(peak, 32767) << "clipped";
    const double peakDb = 20.0 * std::log10(peak / 32768.0);
    EXPECT_GT(peakDb, -9.0);
    EXPECT_LT(peakDb, -3.0);

    // Soft edges: the first and the last millisecond stay close to silence, and the sound begins
    // and ends at zero.
    const auto edge = static_cast<std::size_t>(rate / 1000);
    for (std::size_t i = 0; i < edge; ++i) {
        EXPECT_LT(std::abs(samples[i]), peak / 4) << "sample " << i;
        EXPECT_LT(std::abs(samples[samples.size() - 1 - i]), peak / 4) << "sample from end " << i;
    }
    EXPECT_EQ(samples.front(), 0);
    EXPECT_EQ(samples.back(), 0);
}

TEST_P(CueSoundTest, IsTheSameEveryTime) {
    EXPECT_EQ(CueWavFile(GetParam()), CueWavFile(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(EachCue, CueSoundTest,
                         ::testing::Values(CueSound::Go, CueSound::Food, CueSound::Div),
                         [](const auto& info) {
                             const std::string name = CueFileName(info.param);
                             return name.substr(0, name.size() - 4);
                         });

TEST(CueSoundsTest, TheThreeDiffer) {
    const auto go = CueWavFile(CueSound::Go);
    const auto food = CueWavFile(CueSound::Food);
    const auto div = CueWavFile(CueSound::Div);
    EXPECT_NE(go, food);
    EXPECT_NE(go, div);
    EXPECT_NE(food, div);
    EXPECT_STREQ(CueFileName(CueSound::Go), "Go.wav");
    EXPECT_STREQ(CueFileName(CueSound::Food), "Food.wav");
    EXPECT_STREQ(CueFileName(CueSound::Div), "Div.wav");
}

// ---- The Qt player ----

// Points an environment variable elsewhere for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Opens a real cue file and asks where it stands. Without an output device the player refuses to
// open and says why; with one the sound loads at position 0 with its length in milliseconds.
TEST(QtCuePlayerTest, OpensACueFileOrSaysThereIsNoDevice) {
    TempFolder home;
    fs::create_directories(home.path() + "run");
    fs::permissions(home.path() + "run", fs::perms::owner_all);
    const ScopedEnv homeEnv("HOME", home.path());
    const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", home.path() + "run");

    const auto bytes = CueWavFile(CueSound::Go);
    const std::string file = home.path() + "Go.wav";
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));

    // The player first, so that it chooses the media backend before anything else of Qt
    // Multimedia starts.
    auto player = MakeQtCuePlayer();
    std::string error;
    const bool opened = player->Open(file, error);
    if (QMediaDevices::audioOutputs().isEmpty()) {
        EXPECT_FALSE(opened);
        EXPECT_EQ(error, "Нет устройства вывода звука");
        EXPECT_EQ(player->Position(), 0);
        EXPECT_EQ(player->Length(), 0);
        EXPECT_FALSE(player->Play(error));
        return;
    }
    ASSERT_TRUE(opened) << error;
    EXPECT_EQ(player->Position(), 0);
    EXPECT_NEAR(static_cast<double>(player->Length()), 220.0, 15.0);
    EXPECT_TRUE(player->Play(error)) << error;
    const auto position = player->Position();
    EXPECT_GE(position, 0);
    EXPECT_LE(position, player->Length());
    player->Close();
    EXPECT_EQ(player->Position(), 0);

    std::string missingError;
    EXPECT_FALSE(player->Open(home.path() + "Div.wav", missingError));
    EXPECT_FALSE(missingError.empty());
}

}  // namespace
}  // namespace tirhan
