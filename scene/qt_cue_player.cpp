// The cue player on Qt Multimedia: QMediaPlayer with a QAudioOutput on the GStreamer backend.
//
// Why this backend: QSoundEffect cannot say where a sound stands (without an output device its
// isPlaying() stays true for ever), and the FFmpeg backend crashes in its audio thread when no
// output device exists. QMediaPlayer on GStreamer reports the length and the position of a WAV in
// milliseconds, reaches the end, and plays again after a rewind.
//
// Each file gets its own QMediaPlayer, kept loaded after Close(): opening the cue sounds in turn
// then costs nothing. Loading happens in the background, driven by the event loop; start-up
// preloads the three cues and may wait for them, and nothing else ever waits: a cue whose sound
// is still loading is dropped by its caller (Readiness), since starting a QMediaPlayer whose
// source is still loading fails now and then. Only one sound sounds at a time, since Close()
// stops the current one.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "scene/sound.h"
#include "scene/translate.h"
#include "sim/words.h"

namespace tirhan {

namespace {

// A sound still not loaded this long after loading began is taken as failed, so that a lost load
// cannot drop the cues for good without a word.
constexpr qint64 kLoadGiveUpMs = 10000;
// A sound whose end has not been signalled this long after its length has run out is taken as
// finished, so that a lost end-of-media signal cannot silence the cues for good.
constexpr qint64 kLostEndSlackMs = 2000;
// Loaded players kept for quick reopening; the cues need three.
constexpr std::size_t kMaxLoaded = 4;

// Sets the media backend before anything of Qt Multimedia starts (the backend is chosen once per
// process, by the first player or device query). Only when the user has not chosen one.
void ChooseBackend() {
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) {
        qputenv("QT_MEDIA_BACKEND", "gstreamer");
    }
}

std::vector<std::filesystem::path> SplitPathList(const char* value) {
    std::vector<std::filesystem::path> folders;
    std::string list = value == nullptr ? std::string() : std::string(value);
    std::size_t start = 0;
    while (start <= list.size()) {
        const auto end = std::min(list.find(':', start), list.size());
        if (end > start) {
            folders.emplace_back(list.substr(start, end - start));
        }
        start = end + 1;
    }
    return folders;
}

// Whether GStreamer's playback plug-in (playbin, from gstreamer1.0-plugins-base) can be found.
// Without it the construction of a QMediaPlayer crashes instead of failing, so it is looked for
// first, in the folders GStreamer itself searches.
bool GStreamerPlaybackFound() {
    std::vector<std::filesystem::path> folders = SplitPathList(std::getenv("GST_PLUGIN_PATH_1_0"));
    for (const auto& folder : SplitPathList(std::getenv("GST_PLUGIN_PATH"))) {
        folders.push_back(folder);
    }
    auto system = SplitPathList(std::getenv("GST_PLUGIN_SYSTEM_PATH_1_0"));
    if (system.empty()) {
        system = SplitPathList(std::getenv("GST_PLUGIN_SYSTEM_PATH"));
    }
    if (system.empty()) {
        for (const char* lib : {"/usr/lib", "/usr/lib64", "/usr/local/lib", "/lib"}) {
            system.emplace_back(std::filesystem::path(lib) / "gstreamer-1.0");
            std::error_code error;
            for (std::filesystem::directory_iterator entry(lib, error), end; !error && entry != end;
                 entry.increment(error)) {
                system.push_back(entry->path() / "gstreamer-1.0");
            }
        }
    }
    folders.insert(folders.end(), system.begin(), system.end());
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::exists(folder / "libgstplayback.so", error)) {
            return true;
        }
    }
    return false;
}

class QtCuePlayer final : public CuePlayer {
public:
    QtCuePlayer() { ChooseBackend(); }

    bool Preload(const std::vector<std::string>& fileNames, std::chrono::milliseconds wait,
                 std::string& error) override {
        if (!CanPlay(error)) {
            return false;
        }
        std::vector<Sound*> sounds;
        for (const auto& fileName : fileNames) {
            Sound* sound = Find(fileName, error);
            if (sound == nullptr) {
                return false;
            }
            sounds.push_back(sound);
        }
        const auto settled = [&sounds] {
            return std::all_of(sounds.begin(), sounds.end(), [](Sound* sound) {
                return StateOf(*sound) != SoundReadiness::Loading;
            });
        };
        // Waits only before the application's event loop runs: inside it (a slot, a tick)
        // running another would deliver timer events out of turn.
        if (!settled() && wait.count() > 0 && QThread::currentThread()->loopLevel() == 0) {
            QEventLoop loop;
            QTimer timeout;
            timeout.setSingleShot(true);
            QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
            for (Sound* sound : sounds) {
                const auto check = [&loop, &settled] {
                    if (settled()) {
                        loop.quit();
                    }
                };
                QObject::connect(&sound->player, &QMediaPlayer::mediaStatusChanged, &loop, check);
                QObject::connect(&sound->player, &QMediaPlayer::durationChanged, &loop, check);
                QObject::connect(&sound->player, &QMediaPlayer::errorOccurred, &loop, check);
            }
            timeout.start(static_cast<int>(wait.count()));
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        for (std::size_t k = 0; k < sounds.size(); ++k) {
            if (StateOf(*sounds[k]) == SoundReadiness::Failed) {
                error = LoadError(fileNames[k], *sounds[k]);
                return false;
            }
        }
        return true;
    }

    bool Open(const std::string& fileName, std::string& error) override {
        Close();
        if (!CanPlay(error)) {
            return false;
        }
        Sound* sound = Find(fileName, error);
        if (sound == nullptr) {
            return false;
        }
        current_ = sound;
        currentName_ = fileName;
        Rewind(*current_);
        return true;
    }

    void Close() override {
        if (current_ != nullptr) {
            if (current_->player.playbackState() != QMediaPlayer::StoppedState) {
                current_->player.stop();
            }
            current_->positionAge.invalidate();
            current_ = nullptr;
        }
    }

    SoundReadiness Readiness(std::string& error) override {
        if (current_ == nullptr) {
            error = Words("Sound", "Звуковой файл не открыт");
            return SoundReadiness::Failed;
        }
        const SoundReadiness state = StateOf(*current_);
        if (state == SoundReadiness::Failed) {
            error = LoadError(currentName_, *current_);
        }
        return state;
    }

    bool Play(std::string& error) override {
        if (current_ == nullptr || StateOf(*current_) != SoundReadiness::Ready) {
            error = current_ == nullptr ? Words("Sound", "Звуковой файл не открыт")
                                        : Words("Sound", "Звуковой файл не загружен");
            return false;
        }
        Sound& sound = *current_;
        if (Finished(sound)) {
            Rewind(sound);
        }
        sound.failed = false;
        sound.player.play();
        sound.clock.start();
        sound.positionAge.invalidate();
        if (sound.failed || sound.player.mediaStatus() == QMediaPlayer::InvalidMedia) {
            error = Words("Sound", "Не удалось воспроизвести звук: ") + sound.error.toStdString();
            return false;
        }
        return true;
    }

    std::int64_t Position() override {
        if (current_ == nullptr) {
            return 0;
        }
        Sound& sound = *current_;
        if (Finished(sound)) {
            return Length();
        }
        if (!sound.clock.isValid() || sound.player.playbackState() != QMediaPlayer::PlayingState) {
            return 0;  // not started, or stopped by an error: nothing is sounding
        }
        // The device starts a sound some 100 ms after play(), reporting position 0 until then;
        // it is sounding all the same.
        return std::clamp<std::int64_t>(PlayerPosition(sound), 1, Length());
    }

    std::int64_t Length() override {
        return current_ == nullptr ? 0 : std::max<std::int64_t>(current_->player.duration(), 0);
    }

private:
    struct Sound {
        Sound() {
            player.setAudioOutput(&output);
            QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &player,
                             [this](QMediaPlayer::MediaStatus status) {
                                 // An end signalled sooner than the length after play() belongs
                                 // to the play before: the bus delivers it late.
                                 if (status == QMediaPlayer::EndOfMedia && clock.isValid() &&
                                     clock.elapsed() >= player.duration()) {
                                     atEnd = true;
                                 }
                             });
            QObject::connect(&player, &QMediaPlayer::errorOccurred, &player,
                             [this](QMediaPlayer::Error, const QString& text) {
                                 failed = true;
                                 error = text;
                             });
        }

        QAudioOutput output;
        QMediaPlayer player;  // after `output`: destroyed first
        bool loaded = false;  // has loaded with a length, once and for all
        bool atEnd = false;
        bool failed = false;
        QString error;
        QElapsedTimer loading;  // since setSource()
        QElapsedTimer clock;    // since the last play(); invalid while not played since opening
        qint64 position = 0;    // the player's position when last asked
        QElapsedTimer positionAge;
    };

    // No application, no output device or no GStreamer playback plug-in: no sound at all.
    bool CanPlay(std::string& error) {
        if (QCoreApplication::instance() == nullptr) {
            error = Words("Sound", "Звук недоступен: приложение не запущено");
            return false;
        }
        if (QMediaDevices::audioOutputs().isEmpty()) {
            error = Words("Sound", "Нет устройства вывода звука");
            return false;
        }
        if (qgetenv("QT_MEDIA_BACKEND") == "gstreamer" && !CheckedGStreamer()) {
            error = Words("Sound",
                          "Звук недоступен: не установлены модули GStreamer "
                          "(gstreamer1.0-plugins-base и gstreamer1.0-plugins-good)");
            return false;
        }
        return true;
    }

    // The file's player, made and set loading the first time it is asked for. Null when the
    // file does not exist.
    Sound* Find(const std::string& fileName, std::string& error) {
        if (const auto found = loaded_.find(fileName); found != loaded_.end()) {
            return found->second.get();
        }
        const QString path = QString::fromStdString(fileName);
        if (!QFileInfo(path).isFile()) {
            error = Words("Sound", "Звуковой файл не найден: ") + fileName;
            return nullptr;
        }
        if (loaded_.size() >= kMaxLoaded) {
            loaded_.clear();  // only called with no sound open
        }
        auto sound = std::make_unique<Sound>();
        sound->loading.start();
        sound->player.setSource(QUrl::fromLocalFile(path));
        return loaded_.emplace(fileName, std::move(sound)).first->second.get();
    }

    bool CheckedGStreamer() {
        if (!gstreamerChecked_) {
            gstreamerFound_ = GStreamerPlaybackFound();
            gstreamerChecked_ = true;
        }
        return gstreamerFound_;
    }

    // Loaded with a length is for good; before that an error, an unplayable file or a load that
    // has taken far too long is a failure, anything else still loading.
    static SoundReadiness StateOf(Sound& sound) {
        if (sound.loaded) {
            return SoundReadiness::Ready;
        }
        const auto status = sound.player.mediaStatus();
        if (sound.failed || status == QMediaPlayer::InvalidMedia) {
            return SoundReadiness::Failed;
        }
        const bool statusLoaded =
            status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia ||
            status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::EndOfMedia;
        if (statusLoaded && sound.player.duration() > 0) {
            sound.loaded = true;
            return SoundReadiness::Ready;
        }
        if (sound.loading.elapsed() > kLoadGiveUpMs) {
            return SoundReadiness::Failed;
        }
        return SoundReadiness::Loading;
    }

    static std::string LoadError(const std::string& fileName, const Sound& sound) {
        QString cause = sound.error;
        if (cause.isEmpty()) {
            cause = sound.player.mediaStatus() == QMediaPlayer::LoadedMedia
                        ? Tr("Sound", "длина звука неизвестна")
                        : Tr("Sound", "файл не загрузился");
        }
        return Words("Sound", "Не удалось открыть звуковой файл ") + fileName + ": " +
               cause.toStdString();
    }

    // Whether the sound has played to its end: signalled, reached, or its length long run out.
    static bool Finished(Sound& sound) {
        if (!sound.clock.isValid()) {
            return false;  // not played since it was opened
        }
        if (sound.atEnd) {
            return true;
        }
        const auto length = sound.player.duration();
        if (length > 0 && PlayerPosition(sound) >= length) {
            return true;  // at the end, the end-of-media signal still on its way
        }
        if (sound.player.playbackState() == QMediaPlayer::PlayingState &&
            sound.clock.elapsed() > length + kLostEndSlackMs) {
            sound.player.stop();
            sound.positionAge.invalidate();
            sound.atEnd = true;
            return true;
        }
        return false;
    }

    // The player's position, asked of the pipeline at most once a millisecond (it counts whole
    // milliseconds anyway): the question costs several microseconds, and a busy tick asks it
    // for every cue.
    static qint64 PlayerPosition(Sound& sound) {
        if (!sound.positionAge.isValid() || sound.positionAge.nsecsElapsed() >= 1'000'000) {
            sound.position = sound.player.position();
            sound.positionAge.start();
        }
        return sound.position;
    }

    static void Rewind(Sound& sound) {
        if (sound.loaded && (sound.player.position() != 0 ||
                             sound.player.mediaStatus() == QMediaPlayer::EndOfMedia)) {
            sound.player.setPosition(0);
        }
        sound.atEnd = false;
        sound.clock.invalidate();
        sound.positionAge.invalidate();
    }

    std::map<std::string, std::unique_ptr<Sound>> loaded_;
    Sound* current_ = nullptr;
    std::string currentName_;
    bool gstreamerChecked_ = false;
    bool gstreamerFound_ = false;
};

}  // namespace

std::unique_ptr<CuePlayer> MakeQtCuePlayer() {
    return std::make_unique<QtCuePlayer>();
}

}  // namespace tirhan
