// Sound cues: one player, no queue, no interruption. A cue that arrives while another is still
// sounding is dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sim/world.h"

namespace tirhan {

// The media player the cues go through: one file name, at most one open sound.
class CuePlayer {
public:
    virtual ~CuePlayer() = default;

    // Opens the file as the player's sound, at position 0. False when it cannot be opened (no
    // sound device, a file that cannot be played); `error` then says why.
    virtual bool Open(const std::string& fileName, std::string& error) = 0;
    virtual void Close() = 0;
    // Starts the sound from its beginning and returns at once. A sound that has played to its
    // end is rewound first. False with `error` set when playing fails.
    virtual bool Play(std::string& error) = 0;
    // Position and length of the open sound, in the same unit (milliseconds).
    virtual std::int64_t Position() = 0;
    virtual std::int64_t Length() = 0;
};

// PlayCue and the sound-related steps of start-up and closing, over a player.
class SoundCues {
public:
    // `reportError` shows a player failure to the user (once: after a failure sound is switched
    // off and made unavailable for the rest of the run).
    SoundCues(std::unique_ptr<CuePlayer> player,
              std::function<void(const std::string&)> reportError);

    // Start-up, in order: SoundOn := 1; SourceDir from the program file's path; SoundOn := 0 when
    // any of "Go.Wav", "Food.Wav", "Div.Wav" is missing; while SoundOn is 1, open "Go.Wav" under
    // that name (nothing plays). A player that cannot open leaves sound unavailable (SoundOn 0);
    // nothing is thrown.
    void StartUp(World& w, const std::string& programPath);

    // Whether sound can be switched on at all ("Озвучка" enabled); fixed by start-up, and
    // cleared for good by a player failure.
    bool Available() const { return available_; }

    // Plays the cue `fileName` (SourceDir followed by the cue's name) unless sound is off or
    // another cue is sounding. A failure of the player is reported once, switches sound off
    // (SoundOn 0, Menu.N15 cleared) and makes it unavailable; the caller never notices.
    void PlayCue(World& w, const std::string& fileName);

    // Closing the start dialog: closes the player when sound is available.
    void Close();

    // The file name the player holds ("" before anything was opened).
    const std::string& PlayerFileName() const { return fileName_; }

private:
    void Fail(World& w, const std::string& error);

    std::unique_ptr<CuePlayer> player_;
    std::function<void(const std::string&)> reportError_;
    std::string fileName_;
    bool available_ = false;
};

// The player on Qt Multimedia (QMediaPlayer with an audio output). Needs a QCoreApplication.
std::unique_ptr<CuePlayer> MakeQtCuePlayer();

}  // namespace tirhan
