// A finished lab's comparison tables, summary.csv and contrasts.csv, from its runs' tables as
// they lie in its folder (so a resumed or merged lab gets them as one run through does).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/sweep_plan.h"

namespace tirhan {

// A small file read whole; nothing, with the reason in `why`, when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file, std::string& why);

// This moment in UTC, "2026-12-22T01:20:26Z", for a manifest.
std::string StartedText();

// The name of run `index`'s colour table: run-I-colours.csv, I padded as in SeriesName.
std::string ColoursName(std::uint64_t index, std::uint64_t total);

// The name of run `index`'s experiment file at its end (the world, its generator and its
// observation's history and ancestry, as the simulation window saves them): run-I-end.yelt, I
// padded as in SeriesName.
std::string EndName(std::uint64_t index, std::uint64_t total);
// The most samples the history in an end file keeps (the observation thins itself to them): a
// 600,000-tick run keeps one every 1024 ticks, as many as its table's rows.
inline constexpr std::size_t kEndSamples = 1024;

// Reads every run's table from `folder` and writes summary.csv and contrasts.csv into it.
// Nothing on success, otherwise the message.
std::optional<std::string> WriteLabTables(const SweepPlan& sweep,
                                          const std::filesystem::path& folder);

}  // namespace tirhan
