#include "scene/sound.h"

#include <utility>
#include <vector>

#include "scene/asset_folder.h"
#include "sim/words.h"

namespace tirhan {

namespace {

// The three sound files, under the names that start-up tests. Start-up opens the first.
constexpr const char* kSoundFiles[] = {"Go.Wav", "Food.Wav", "Div.Wav"};

// What a player failure is called when the player gives no text of its own: at start-up, and
// during the run.
constexpr const char* kNoSound = TIRHAN_WORD("Sound", "Звук недоступен");
constexpr const char* kPlayerFailure = TIRHAN_WORD("Sound", "Ошибка воспроизведения звука");

// The file behind a full cue name: the folder part as given, the name matched in that folder
// without regard to letter case.
std::string FileToOpen(const std::string& fileName) {
    const auto slash = fileName.find_last_of('/');
    if (slash == std::string::npos) {
        return AssetPath(std::string(), fileName);
    }
    return AssetPath(fileName.substr(0, slash + 1), fileName.substr(slash + 1));
}

}  // namespace

SoundCues::SoundCues(std::unique_ptr<CuePlayer> player,
                     std::function<void(const std::string&)> reportError)
    : player_(std::move(player)), reportError_(std::move(reportError)) {}

void SoundCues::StartUp(World& w, const std::string& programPath) {
    w.SoundOn = 1;
    w.SourceDir = SourceDirFor(programPath);
    std::string missing;
    for (const char* name : kSoundFiles) {
        if (!AssetExists(w.SourceDir, name)) {
            w.SoundOn = 0;
            missing += (missing.empty() ? "" : "\n") +
                       std::string(Words("Sound", "Нет звукового файла ")) + w.SourceDir + name;
        }
    }
    available_ = false;
    unavailableReason_.clear();
    if (w.SoundOn != 1) {
        unavailableReason_ = missing;
        return;
    }
    fileName_ = w.SourceDir + kSoundFiles[0];
    std::vector<std::string> files;
    for (const char* name : kSoundFiles) {
        files.push_back(FileToOpen(w.SourceDir + name));
    }
    std::string error;
    if (!player_->Preload(files, kStartUpLoadWait, error) ||
        !player_->Open(FileToOpen(fileName_), error)) {
        MakeUnavailable(w, error, Words("Sound", kNoSound));
        return;
    }
    available_ = true;
}

void SoundCues::PlayCue(World& w, const std::string& fileName) {
    if (w.SoundOn == 0 || !available_) {
        return;
    }
    // A cue passes when the sound is at its start (opened, not yet started) or at its end.
    if (player_->Position() != 0) {
        const auto position = player_->Position();
        if (position != player_->Length()) {
            return;
        }
    }
    std::string error;
    if (fileName_ != fileName) {
        player_->Close();
        fileName_ = fileName;
        if (!player_->Open(FileToOpen(fileName_), error)) {
            Fail(w, error);
            return;
        }
    }
    switch (player_->Readiness(error)) {
        case SoundReadiness::Loading:
            return;  // dropped, as a cue is while another sounds; a later one finds it loaded
        case SoundReadiness::Failed:
            Fail(w, error);
            return;
        case SoundReadiness::Ready:
            break;
    }
    if (!player_->Play(error)) {
        Fail(w, error);
    }
}

void SoundCues::Close() {
    if (available_) {
        player_->Close();
    }
}

void SoundCues::MakeUnavailable(World& w, const std::string& reason, const char* ifNoReason) {
    available_ = false;
    w.SoundOn = 0;
    unavailableReason_ = reason.empty() ? std::string(ifNoReason) : reason;
}

// Called at most once a run: afterwards sound is unavailable and PlayCue returns at once.
void SoundCues::Fail(World& w, const std::string& error) {
    MakeUnavailable(w, error, Words("Sound", kPlayerFailure));
    w.Menu.N15 = false;
    player_->Close();
    if (reportError_) {
        reportError_(unavailableReason_);
    }
}

}  // namespace tirhan
