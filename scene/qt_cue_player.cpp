// The cue player on Qt Multimedia: QMediaPlayer with a QAudioOutput on the GStreamer backend.
//
// Why this backend: QSoundEffect cannot say where a sound stands (without an output device its
// isPlaying() stays true for ever), and the FFmpeg backend crashes in its audio thread when no
// output device exists. QMediaPlayer on GStreamer reports the length and the position of a WAV in
// milliseconds, reaches the end, and plays again after a rewind.
//
// Each file gets its own QMediaPlayer, kept loaded after Close(): opening the cue sounds in turn
// then costs nothing after the first time, so the simulation tick that asks for a cue is not held
// up by loading. Only one of them sounds at a time, since Close() stops the current one.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "scene/sound.h"

namespace tirhan {

namespace {

// How long opening waits for the media to load before it gives up.
constexpr int kLoadTimeoutMs = 1500;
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

    bool Open(const std::string& fileName, std::string& error) override {
        Close();
        if (QCoreApplication::instance() == nullptr) {
            error = "Звук недоступен: приложение не запущено";
            return false;
        }
        if (QMediaDevices::audioOutputs().isEmpty()) {
            error = "Нет устройства вывода звука";
            return false;
        }
        if (qgetenv("QT_MEDIA_BACKEND") == "gstreamer" && !CheckedGStreamer()) {
            error =
                "Звук недоступен: не установлены модули GStreamer "
                "(gstreamer1.0-plugins-base и gstreamer1.0-plugins-good)";
            return false;
        }
        const QString path = QString::fromStdString(fileName);
        if (!QFileInfo(path).isFile()) {
            error = "Звуковой файл не найден: " + fileName;
            return false;
        }

        auto found = loaded_.find(fileName);
        if (found == loaded_.end()) {
            if (loaded_.size() >= kMaxLoaded) {
                loaded_.clear();
            }
            auto sound = std::make_unique<Sound>();
            if (!Load(*sound, path)) {
                error = "Не удалось открыть звуковой файл " + fileName + ": " +
                        sound->error.toStdString();
                return false;
            }
            found = loaded_.emplace(fileName, std::move(sound)).first;
        }
        current_ = found->second.get();
        Rewind(*current_);
        return true;
    }

    void Close() override {
        if (current_ != nullptr) {
            current_->player.stop();
            current_ = nullptr;
        }
    }

    bool Play(std::string& error) override {
        if (current_ == nullptr) {
            error = "Звуковой файл не открыт";
            return false;
        }
        Sound& sound = *current_;
        if (Finished(sound)) {
            Rewind(sound);
        }
        sound.failed = false;
        sound.player.play();
        sound.clock.start();
        if (sound.failed || sound.player.mediaStatus() == QMediaPlayer::InvalidMedia) {
            error = "Не удалось воспроизвести звук: " + sound.error.toStdString();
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
        if (sound.player.playbackState() != QMediaPlayer::PlayingState) {
            return 0;  // not started, or stopped by an error: nothing is sounding
        }
        return std::clamp<std::int64_t>(sound.player.position(), 0, Length());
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
                                 if (status == QMediaPlayer::EndOfMedia) {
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
        bool atEnd = false;
        bool failed = false;
        QString error;
        QElapsedTimer clock;  // since the last play()
    };

    bool CheckedGStreamer() {
        if (!gstreamerChecked_) {
            gstreamerFound_ = GStreamerPlaybackFound();
            gstreamerChecked_ = true;
        }
        return gstreamerFound_;
    }

    static bool Loaded(const Sound& sound) {
        const auto status = sound.player.mediaStatus();
        return status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia;
    }

    // Sets the source and waits, handling events but no user input, until the media has loaded
    // or failed, at most kLoadTimeoutMs.
    static bool Load(Sound& sound, const QString& path) {
        sound.player.setSource(QUrl::fromLocalFile(path));
        const auto settled = [&sound] {
            return sound.failed || Loaded(sound) ||
                   sound.player.mediaStatus() == QMediaPlayer::InvalidMedia;
        };
        if (!settled()) {
            QEventLoop loop;
            QTimer timeout;
            timeout.setSingleShot(true);
            QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
            QObject::connect(&sound.player, &QMediaPlayer::mediaStatusChanged, &loop,
                             [&loop, &settled] {
                                 if (settled()) {
                                     loop.quit();
                                 }
                             });
            QObject::connect(&sound.player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
            timeout.start(kLoadTimeoutMs);
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        }
        if (Loaded(sound) && !sound.failed && sound.player.duration() > 0) {
            return true;
        }
        if (sound.error.isEmpty()) {
            sound.error = Loaded(sound) ? QStringLiteral("длина звука неизвестна")
                                        : QStringLiteral("файл не загрузился");
        }
        return false;
    }

    // Whether the sound has played to its end: signalled, reached, or its length long run out.
    static bool Finished(Sound& sound) {
        if (sound.atEnd || sound.player.mediaStatus() == QMediaPlayer::EndOfMedia) {
            return true;
        }
        const auto length = sound.player.duration();
        if (length > 0 && sound.player.position() >= length) {
            return true;  // at the end, the end-of-media signal still on its way
        }
        if (sound.player.playbackState() == QMediaPlayer::PlayingState && sound.clock.isValid() &&
            sound.clock.elapsed() > length + kLostEndSlackMs) {
            sound.player.stop();
            sound.atEnd = true;
            return true;
        }
        return false;
    }

    static void Rewind(Sound& sound) {
        if (sound.player.position() != 0 ||
            sound.player.mediaStatus() == QMediaPlayer::EndOfMedia) {
            sound.player.setPosition(0);
        }
        sound.atEnd = false;
        sound.clock.invalidate();
    }

    std::map<std::string, std::unique_ptr<Sound>> loaded_;
    Sound* current_ = nullptr;
    bool gstreamerChecked_ = false;
    bool gstreamerFound_ = false;
};

}  // namespace

std::unique_ptr<CuePlayer> MakeQtCuePlayer() {
    return std::make_unique<QtCuePlayer>();
}

}  // namespace tirhan
