// The planet state file: the whole world as text, one number per line, CR LF line ends.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "persist/continuation.h"  // ContactForm
#include "sim/number_text.h"       // FormatFloat: the file's float form
#include "sim/world.h"

namespace tirhan {

// A file that could not be read or written: which file, where, and why (in Russian, like the rest
// of the interface).
struct FileError {
    std::string fileName;
    std::int64_t line = 0;  // 1-based, as the file's line ends count; 0 when no line is concerned
    std::string cause;

    std::string Message() const;
};

// Writes the world to `fileName` all or nothing and durably (ReplaceFile, persist/file_system.h):
// on failure the old file stays as it was. Changes nothing in the world.
std::optional<FileError> SaveWorld(const World& w, const std::string& fileName);

// Writes the experiment file: the planet file's bytes as SaveWorld writes them, followed by the
// continuation (persist/continuation.h) that lets the loaded world run on exactly as this one
// would: the generator, FoodCountdown, the exact velocities and survival lines, the touching
// pairs, the appetite the monsters return to, StarveTime, the switches that change outcomes and
// the view, and the ticks since seeding; with `observation`, also the history and the ancestry
// observed so far (persist/observation_record.h). All or nothing and durably, as SaveWorld.
std::optional<FileError> SaveExperiment(const World& w, const std::string& fileName,
                                        const ObservationRecord* observation = nullptr);

// Whether a load reads the continuation of an experiment file or stops after the danger flags
// as a plain planet reader does.
enum class ContinuationUse { kRead, kIgnore };

// Replaces the world with the file's planet, and, when the file is an experiment file, with its
// continuation too; a file that ends after the danger flags is a plain planet (TicksSinceSeeding
// then starts again from 0). All or nothing: on any error, a damaged continuation included, the
// world is left as it was and the error is returned. What is not a regular file (a folder, a
// device, a pipe) is refused. With `observation`, a load sets it to the history and ancestry the
// file keeps, or to none when it keeps none; a refused load leaves it as it was.
std::optional<FileError> LoadWorld(World& w, const std::string& fileName,
                                   ContinuationUse use = ContinuationUse::kRead,
                                   std::optional<ObservationRecord>* observation = nullptr);

// The bytes SaveWorld writes for the world.
std::string PlanetFileText(const World& w);
// The bytes SaveExperiment writes for the world; another form of the touching pairs than the
// one SaveExperiment chooses, when asked (persist/continuation.h).
std::string ExperimentFileText(const World& w, ContactForm form = ContactForm::kChosen,
                               const ObservationRecord* observation = nullptr);
// LoadWorld from the bytes of a planet or experiment file held in memory; `name` stands for the
// file in an error.
std::optional<FileError> LoadWorldFromText(World& w, std::string_view text, const std::string& name,
                                           std::optional<ObservationRecord>* observation = nullptr);

}  // namespace tirhan
