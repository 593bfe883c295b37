// A lab folder made by hand, as the lab writes it, for the tests of the commands that read one.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "observe/csv.h"
#include "observe/lab_folder.h"
#include "observe/lab_statistics.h"

namespace tirhan {

inline void WriteTestFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A lab folder as the lab writes it: each run's table (one colour class, rising by 1 + 2c a
// sample in condition c, replicate r starting r above the others; the seeds 11 + r), runs.csv,
// summary.csv, contrasts.csv (at tick 2000 and the end) and plan.ini. Run 1 dies out at its
// fourth sample, run 2 stops after its third.
inline void MakeLabFolder(const std::string& dir, const std::vector<std::string>& conditions,
                          std::uint64_t replicates) {
    std::filesystem::create_directories(dir);
    std::vector<LabRun> runs;
    std::string runsCsv = "index,condition,replicate,seed,ticks,final_mean_colour\r\n";
    for (std::size_t c = 0; c < conditions.size(); ++c) {
        for (std::uint64_t r = 0; r < replicates; ++r) {
            const std::uint64_t index = c * replicates + r;
            std::vector<Sample> samples;
            for (std::uint64_t k = 0; k < 6; ++k) {
                if (index == 2 && k == 3) {
                    break;
                }
                Sample s;
                s.tick = k * 1000;
                const bool dead = index == 1 && k >= 3;
                const int colour = 20 + static_cast<int>(k * (1 + 2 * c) + r);
                s.creatures = dead ? 0 : 30;
                s.counts[static_cast<std::size_t>(colour)] = s.creatures;
                s.meanColour = dead ? 0 : colour;
                s.born = k == 0 ? 0 : 15;
                samples.push_back(s);
                if (dead) {
                    break;
                }
            }
            std::string table = HistoryCsvHeader();
            for (const Sample& s : samples) {
                AppendHistoryCsvRow(table, s);
            }
            WriteTestFile(dir + "/run-" + std::to_string(index) + ".csv", table);
            runs.push_back({c, r, 11 + r, LabPointsOf(samples)});
            const LabPoint& last = runs.back().points.back();
            runsCsv += std::to_string(index) + "," + conditions[c] + "," + std::to_string(r) + "," +
                       std::to_string(11 + r) + "," + std::to_string(last.tick) + "," +
                       (last.meanColour ? std::to_string(*last.meanColour) : "") + "\r\n";
        }
    }
    WriteTestFile(dir + "/runs.csv", runsCsv);
    WriteTestFile(dir + "/summary.csv", SummaryCsv(conditions, runs));
    WriteTestFile(dir + "/contrasts.csv", ContrastsCsv(conditions, runs, {2000}));
    WriteTestFile(dir + "/plan.ini",
                  "# a lab\nname = Отбор против случайности\n[condition отбор]\n");
}

}  // namespace tirhan
