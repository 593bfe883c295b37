// Sound cues: one player, no queue, no interruption. A cue that arrives while another is still
// sounding is dropped.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sim/world.h"

namespace tirhan {

// Whether the open sound can be played now.
enum class SoundReadiness {
    Loading,  // still loading in the background: a cue for it is dropped
    Ready,
    Failed,  // it will never play
};

// The media player the cues go through: one file name, at most one open sound. Nothing here
// waits or runs an event loop, except Preload at start-up.
class CuePlayer {
public:
    virtual ~CuePlayer() = default;

    // Starts loading every file, so that opening one of them later never waits. Called once at
    // start-up, before any timer runs: it may wait up to `wait` for the loads to settle; a file
    // still loading after that goes on loading in the background. False when sound cannot work
    // (no output device, no playback plug-ins, a file that is missing or cannot be played);
    // `error` then says why. A player that needs no loading keeps the default.
    virtual bool Preload(const std::vector<std::string>& /*fileNames*/,
                         std::chrono::milliseconds /*wait*/, std::string& /*error*/) {
        return true;
    }
    // Makes the file the player's sound, at position 0, without waiting: a file not loaded yet
    // starts loading (see Readiness). False when it cannot be opened at all; `error` says why.
    virtual bool Open(const std::string& fileName, std::string& error) = 0;
    virtual void Close() = 0;
    // Whether the open sound can be played; `error` says why when Failed.
    virtual SoundReadiness Readiness(std::string& /*error*/) { return SoundReadiness::Ready; }
    // Starts the sound from its beginning and returns at once. A sound that has played to its
    // end is rewound first. False with `error` set when playing fails.
    virtual bool Play(std::string& error) = 0;
    // Position and length of the open sound, in the same unit (milliseconds). The position is 0
    // while the sound has not started, between 1 and the length from the moment Play returns
    // (even before the device reports progress), and the length once it has played to its end.
    virtual std::int64_t Position() = 0;
    virtual std::int64_t Length() = 0;
};

// PlayCue and the sound-related steps of start-up and closing, over a player.
class SoundCues {
public:
    // `reportError` shows a player failure during the run to the user (once: after a failure
    // sound is switched off and made unavailable for the rest of the run). Start-up never calls
    // it.
    SoundCues(std::unique_ptr<CuePlayer> player,
              std::function<void(const std::string&)> reportError);

    // Start-up, in order: SoundOn := 1; SourceDir from the program file's path; SoundOn := 0 when
    // any of "Go.Wav", "Food.Wav", "Div.Wav" is missing; while SoundOn is 1, load the three
    // sounds (waiting at most kStartUpLoadWait) and open "Go.Wav" under that name (nothing
    // plays). A player that cannot load or open leaves sound unavailable (SoundOn 0) with the
    // player's reason; nothing is thrown and nothing is reported.
    void StartUp(World& w, const std::string& programPath);

    // The longest start-up waits for the sounds to load; one still loading afterwards finishes
    // in the background, and its cues are dropped until then. Start-up runs before any window or
    // timer exists, so waiting there holds up nothing; and a sound that cannot be played (a
    // missing decoder, say) only shows while it loads, so the wait lets start-up find that out
    // and leave sound unavailable quietly, instead of failing at the first cue.
    static constexpr std::chrono::milliseconds kStartUpLoadWait{2000};

    // Whether sound can be switched on at all ("Озвучка" enabled); fixed by start-up, and
    // cleared for good by a player failure.
    bool Available() const { return available_; }
    // Why sound is unavailable, in the player's words (the missing files, no output device, a
    // failure during the run); empty while it is available.
    const std::string& UnavailableReason() const { return unavailableReason_; }

    // Plays the cue `fileName` (SourceDir followed by the cue's name) unless sound is off,
    // another cue is sounding or the cue's sound is still loading: such a cue is dropped. Never
    // waits. A failure of the player is reported once, switches sound off (SoundOn 0, Menu.N15
    // cleared) and makes it unavailable; the caller never notices.
    void PlayCue(World& w, const std::string& fileName);

    // Closing the start dialog: closes the player when sound is available.
    void Close();

    // The file name the player holds ("" before anything was opened).
    const std::string& PlayerFileName() const { return fileName_; }

private:
    void MakeUnavailable(World& w, const std::string& reason, const char* ifNoReason);
    void Fail(World& w, const std::string& error);

    std::unique_ptr<CuePlayer> player_;
    std::function<void(const std::string&)> reportError_;
    std::string fileName_;
    bool available_ = false;
    std::string unavailableReason_;
};

// The player on Qt Multimedia (QMediaPlayer with an audio output). Needs a QCoreApplication.
std::unique_ptr<CuePlayer> MakeQtCuePlayer();

}  // namespace tirhan
