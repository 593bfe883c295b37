// Sound cues: the rule of PlayCue over a scripted player, the start-up and closing steps, the
// synthesised cue sounds, and a smoke test of the Qt player.
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QMediaDevices>
#include <algorithm>
#include <chrono>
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
#include <utility>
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
    Calls calls;  // "Preload <file> <file> ...", "Open <file>", "Close", "Play"
    std::chrono::milliseconds preloadWait{-1};
    int positionReads = 0;
    std::deque<std::int64_t> positions;  // answers of Position(), one per read, then `position`
    std::int64_t position = 0;
    std::int64_t length = 220;
    int loadingPolls = 0;  // Readiness answers Loading this many more times before Ready
    std::optional<std::string> preloadError;  // Preload fails with this while set
    std::optional<std::string> openError;     // every Open fails with this while set
    std::optional<std::string> loadError;     // Readiness answers Failed with this while set
    std::optional<std::string> playError;     // every Play fails with this while set
};

class ScriptedPlayer final : public CuePlayer {
public:
    explicit ScriptedPlayer(std::shared_ptr<PlayerScript> script) : script_(std::move(script)) {}

    bool Preload(const std::vector<std::string>& fileNames, std::chrono::milliseconds wait,
                 std::string& error) override {
        std::string call = "Preload";
        for (const auto& fileName : fileNames) {
            call += " " + fileName;
        }
        script_->calls.push_back(call);
        script_->preloadWait = wait;
        if (script_->preloadError) {
            error = *script_->preloadError;
            return false;
        }
        return true;
    }
    SoundReadiness Readiness(std::string& error) override {
        if (script_->loadError) {
            error = *script_->loadError;
            return SoundReadiness::Failed;
        }
        if (script_->loadingPolls > 0) {
            --script_->loadingPolls;
            return SoundReadiness::Loading;
        }
        return SoundReadiness::Ready;
    }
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

TEST_F(SoundCuesTest, StartUpLoadsTheThreeSoundsThenOpensGoUnderItsTestedName) {
    cues_.StartUp(w_, programPath_);
    EXPECT_EQ(w_.SourceDir, sourceDir_);
    EXPECT_EQ(w_.SoundOn, 1);
    EXPECT_TRUE(cues_.Available());
    EXPECT_EQ(cues_.UnavailableReason(), "");
    EXPECT_EQ(cues_.PlayerFileName(), sourceDir_ + "Go.Wav");
    // The files on disk are "Go.wav" and so on: those are what the player loads and opens.
    EXPECT_EQ(script_->calls, (Calls{"Preload " + sourceDir_ + "Go.wav " + sourceDir_ +
                                         "Food.wav " + sourceDir_ + "Div.wav",
                                     "Open " + sourceDir_ + "Go.wav"}));
    // Start-up may wait for the loading, but not for long.
    EXPECT_GT(script_->preloadWait.count(), 0);
    EXPECT_LE(script_->preloadWait, std::chrono::seconds(5));
    EXPECT_TRUE(reports_.empty());
}

class SoundCuesMissingFileTest : public SoundCuesTest,
                                 public ::testing::WithParamInterface<const char*> {};

TEST_P(SoundCuesMissingFileTest, MakesSoundUnavailableForGoodAndSaysWhichFile) {
    const std::string stem = std::string(GetParam()).substr(0, std::strlen(GetParam()) - 4);
    fs::remove(sourceDir_ + GetParam());
    cues_.StartUp(w_, programPath_);
    EXPECT_EQ(w_.SourceDir, sourceDir_);
    EXPECT_EQ(w_.SoundOn, 0);
    EXPECT_FALSE(cues_.Available());
    EXPECT_NE(cues_.UnavailableReason().find(sourceDir_ + stem + ".Wav"), std::string::npos)
        << cues_.UnavailableReason();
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

TEST_F(SoundCuesTest, EveryMissingFileIsNamed) {
    fs::remove(sourceDir_ + "Go.wav");
    fs::remove(sourceDir_ + "Div.wav");
    cues_.StartUp(w_, programPath_);
    const std::string& reason = cues_.UnavailableReason();
    EXPECT_NE(reason.find(sourceDir_ + "Go.Wav"), std::string::npos) << reason;
    EXPECT_NE(reason.find(sourceDir_ + "Div.Wav"), std::string::npos) << reason;
    EXPECT_EQ(reason.find("Food"), std::string::npos) << reason;
}

// A player that cannot work at start-up (no output device, no plug-ins, a file it cannot load)
// makes sound unavailable in its own words, and nothing is shown.
struct StartUpFailureCase {
    const char* name;
    std::optional<std::string> PlayerScript::*failure;
    std::string playerText;
    std::string reason;
};

void PrintTo(const StartUpFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SoundCuesStartUpFailureTest : public SoundCuesTest,
                                    public ::testing::WithParamInterface<StartUpFailureCase> {};

TEST_P(SoundCuesStartUpFailureTest, LeavesSoundUnavailableWithThePlayersReasonAndNoReport) {
    const StartUpFailureCase& c = GetParam();
    (*script_).*c.failure = c.playerText;
    EXPECT_NO_THROW(cues_.StartUp(w_, programPath_));
    EXPECT_TRUE(reports_.empty());
    EXPECT_FALSE(cues_.Available());
    EXPECT_EQ(cues_.UnavailableReason(), c.reason);
    EXPECT_EQ(w_.SoundOn, 0);
    EXPECT_EQ(w_.SourceDir, sourceDir_);

    // With the player mended and sound forced on, nothing reaches it, and still nothing is shown.
    (*script_).*c.failure = std::nullopt;
    script_->calls.clear();
    w_.SoundOn = 1;
    cues_.PlayCue(w_, sourceDir_ + "Go.wav");
    cues_.Close();
    EXPECT_TRUE(script_->calls.empty());
    EXPECT_TRUE(reports_.empty());
}

INSTANTIATE_TEST_SUITE_P(
    PlayerFailures, SoundCuesStartUpFailureTest,
    ::testing::Values(
        StartUpFailureCase{"NoDevice", &PlayerScript::preloadError, "Нет устройства вывода звука",
                           "Нет устройства вывода звука"},
        StartUpFailureCase{"OpenFails", &PlayerScript::openError, "Устройство занято",
                           "Устройство занято"},
        StartUpFailureCase{"NoText", &PlayerScript::preloadError, "", "Звук недоступен"}),
    [](const auto& info) { return std::string(info.param.name); });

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

// A sound still loading is not a failure: its cues are dropped, as a cue is while another
// sounds, and the player is never asked to play it; once loaded it plays.
TEST_F(SoundCuesTest, CuesForASoundStillLoadingAreDroppedUntilItHasLoaded) {
    StartWithSoundOn();
    script_->loadingPolls = 3;
    cues_.PlayCue(w_, sourceDir_ + "Food.wav");
    cues_.PlayCue(w_, sourceDir_ + "Food.wav");
    EXPECT_EQ(script_->calls, (Calls{"Close", "Open " + sourceDir_ + "Food.wav"}));

    // Another cue meanwhile reopens the player on its own file, and waits its turn as well.
    cues_.PlayCue(w_, sourceDir_ + "Div.wav");
    EXPECT_EQ(script_->calls, (Calls{"Close", "Open " + sourceDir_ + "Food.wav", "Close",
                                     "Open " + sourceDir_ + "Div.wav"}));
    EXPECT_TRUE(reports_.empty());
    EXPECT_TRUE(cues_.Available());
    EXPECT_EQ(cues_.UnavailableReason(), "");
    EXPECT_EQ(w_.SoundOn, 1);
    EXPECT_TRUE(w_.Menu.N15);

    script_->calls.clear();
    cues_.PlayCue(w_, sourceDir_ + "Div.wav");
    EXPECT_EQ(script_->calls, (Calls{"Play"}));
    EXPECT_TRUE(reports_.empty());
}

struct FailureCase {
    const char* name;
    std::optional<std::string> PlayerScript::*failure;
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
    (*script_).*c.failure = c.playerText;

    EXPECT_NO_THROW(cues_.PlayCue(w_, sourceDir_ + "Div.wav"));
    EXPECT_EQ(reports_, (std::vector<std::string>{c.reported}));
    EXPECT_EQ(w_.SoundOn, 0);
    EXPECT_FALSE(w_.Menu.N15);
    EXPECT_FALSE(cues_.Available());
    EXPECT_EQ(cues_.UnavailableReason(), c.reported);

    // Later cues, even with sound forced on again and the player mended, do nothing; closing
    // the program does not touch the player again.
    (*script_).*c.failure = std::nullopt;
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

INSTANTIATE_TEST_SUITE_P(PlayerFailures, SoundCuesFailureTest,
                         ::testing::Values(FailureCase{"Open", &PlayerScript::openError,
                                                       "Устройство занято", "Устройство занято"},
                                           FailureCase{"Load", &PlayerScript::loadError,
                                                       "Файл повреждён", "Файл повреждён"},
                                           FailureCase{"Play", &PlayerScript::playError,
                                                       "Устройство занято", "Устройство занято"},
                                           FailureCase{"PlayWithoutText", &PlayerScript::playError,
                                                       "", "Ошибка воспроизведения звука"}),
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

// Loads and opens a real cue file and asks where it stands. Without an output device the player
// refuses at once and says why; with one (a PulseAudio server named by PULSE_SERVER, say) the
// sound loads at start-up, opens at position 0 with its length in milliseconds, and counts as
// sounding from the moment it is played.
TEST(QtCuePlayerTest, LoadsAndOpensACueFileOrSaysThereIsNoDevice) {
    TempFolder home;
    fs::create_directories(home.path() + "run");
    fs::permissions(home.path() + "run", fs::perms::owner_all);
    const ScopedEnv homeEnv("HOME", home.path());
    const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", home.path() + "run");

    const std::string go = home.path() + "Go.wav";
    const std::string food = home.path() + "Food.wav";
    for (const auto& [cue, file] : {std::pair{CueSound::Go, go}, std::pair{CueSound::Food, food}}) {
        const auto bytes = CueWavFile(cue);
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // The player first, so that it chooses the media backend before anything else of Qt
    // Multimedia starts.
    auto player = MakeQtCuePlayer();
    std::string error;
    const bool loaded = player->Preload({go}, std::chrono::seconds(2), error);
    if (QMediaDevices::audioOutputs().isEmpty()) {
        EXPECT_FALSE(loaded);
        EXPECT_EQ(error, "Нет устройства вывода звука");
        std::string openError;
        EXPECT_FALSE(player->Open(go, openError));
        EXPECT_EQ(openError, "Нет устройства вывода звука");
        EXPECT_EQ(player->Readiness(error), SoundReadiness::Failed);
        EXPECT_EQ(player->Position(), 0);
        EXPECT_EQ(player->Length(), 0);
        EXPECT_FALSE(player->Play(error));
        return;
    }
    ASSERT_TRUE(loaded) << error;
    ASSERT_TRUE(player->Open(go, error)) << error;
    ASSERT_EQ(player->Readiness(error), SoundReadiness::Ready) << error;
    EXPECT_EQ(player->Position(), 0);
    EXPECT_NEAR(static_cast<double>(player->Length()), 220.0, 15.0);
    EXPECT_TRUE(player->Play(error)) << error;
    const auto position = player->Position();
    EXPECT_GE(position, 1);
    EXPECT_LE(position, player->Length());
    player->Close();
    EXPECT_EQ(player->Position(), 0);

    // A file not loaded at start-up opens at once and loads in the background; no events are
    // handled here, so it is still loading.
    ASSERT_TRUE(player->Open(food, error)) << error;
    EXPECT_EQ(player->Readiness(error), SoundReadiness::Loading);
    EXPECT_FALSE(player->Play(error));
    player->Close();

    std::string missingError;
    EXPECT_FALSE(player->Open(home.path() + "Div.wav", missingError));
    EXPECT_FALSE(missingError.empty());
}

}  // namespace
}  // namespace tirhan
