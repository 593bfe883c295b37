/*
 * Draws the charts of one population table into a PNG. RunChart parses the options and checks the
 * output path first, then reads the table into samples and, when a planet file is given, derives
 * further figures from the world loaded from it. Only then does it start Qt, hand the data to one
 * HistoryCharts and take the picture. The PNG is encoded in memory before the output file is
 * replaced, so a failed encoding does not reach that file. Bad usage is thrown; files that cannot
 * be read, parsed or written print a message and return kExitFileError.
 */
#include "tools/chart.h"

#include <QBuffer>
#include <QImage>
#include <cmath>
#include <optional>
#include <ostream>

#include "observe/csv.h"
#include "observe/danger_passes.h"
#include "persist/file_system.h"
#include "persist/planet_file.h"
#include "scene/chart_words.h"
#include "scene/history_charts.h"
#include "sim/words.h"
#include "tools/experiment.h"
#include "tools/headless_app.h"
#include "tools/options.h"
#include "tools/runner.h"
#include "tools/usage.h"

namespace tirhan {

namespace {

constexpr std::uint64_t kLargestSide = 8000;
constexpr std::size_t kLargestTable = std::size_t{1} << 30;

// Which of two words an option's value is: false for the first, true for the second.
bool Choice(const std::string& value, std::string_view option, const char* first,
            const char* second) {
    if (value == first || value == second) {
        return value == second;
    }
    // Any third word throws, so the caller can map the bool straight onto two enum values.
    throw UsageError("option '" + std::string(option) + "': '" + value + "' is not " + first +
                     " or " + second);
}

}  // namespace

int RunChart(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedOptions parsed = ParseOptions(args, 1, CommandTableOf("chart").options);
    if (parsed.help) {
        out << CommandUsage("chart");
        return kExitOk;
    }
    if (parsed.positionals.size() != 1) {
        throw UsageError(parsed.positionals.empty()
                             ? "chart needs the table to draw"
                             : "chart takes one table, got '" + parsed.positionals[1] + "'");
    }
    const std::string& table = parsed.positionals.front();
    const QSize least = HistoryCharts::kLeastChartSize;
    std::optional<std::string> outFile;
    std::optional<std::string> curveFile;
    std::uint64_t width = 1200;
    std::uint64_t height = 800;
    TimeScale scale = TimeScale::kTicks;
    HistoryCharts::SparedPer per = HistoryCharts::SparedPer::kPass;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--out") {
            outFile = value;
        } else if (name == "--width") {
            // Room for two charts of the least width side by side with the spacing between them: a
            // least width of 300 and a spacing of 10 would give 610. The ceiling keeps the later
            // cast to int lossless.
            width = ParseUnsignedIn(
                value, name,
                2 * static_cast<std::uint64_t>(least.width()) + HistoryCharts::kSpacing,
                kLargestSide);
        } else if (name == "--height") {
            height = ParseUnsignedIn(
                value, name,
                2 * static_cast<std::uint64_t>(least.height()) + HistoryCharts::kSpacing,
                kLargestSide);
        } else if (name == "--curve") {
            curveFile = value;
        } else if (name == "--time") {
            scale = Choice(value, name, "ticks", "generations") ? TimeScale::kGenerations
                                                                : TimeScale::kTicks;
        } else if (name == "--spared") {
            per = Choice(value, name, "pass", "generation") ? HistoryCharts::SparedPer::kGeneration
                                                            : HistoryCharts::SparedPer::kPass;
        }
    }
    if (!outFile || outFile->empty()) {
        throw UsageError("chart needs --out PICTURE.png");
    }
    OutputCheck outputs;
    // The input files are named along with the output before they are opened, so a refused output
    // costs no reading.
    outputs.Input(table);
    if (curveFile) {
        outputs.Input(*curveFile);
    }
    RequireOutputs(outputs.File(*outFile, "--out"));

    std::string bytes;
    if (const auto refusal = ReadWholeFile(table, bytes, kLargestTable)) {
        err << FileError{table, 0, *refusal}.Message() << "\n";
        return kExitFileError;
    }
    const CsvRead read = ReadHistoryCsv(bytes);
    if (read.fault) {
        err << FileError{table, read.fault->line, read.fault->cause}.Message() << "\n";
        return kExitFileError;
    }
    // Passes per generation are computed only from a planet file. The test comes after the table
    // is read, so a faulty table is reported ahead of this mistake. The word "pass" is the default
    // and needs no curve.
    if (per == HistoryCharts::SparedPer::kGeneration && !curveFile) {
        throw UsageError("option '--spared': needs --curve");
    }
    std::optional<SparedChances> spared;
    std::optional<DangerPasses> passes;
    if (curveFile) {
        World w = MainWindowWorld();
        if (const auto error = LoadWorld(w, *curveFile)) {
            err << error->Message() << "\n";
            return kExitFileError;
        }
        spared = SparedChancesOf(w);
        if (per == HistoryCharts::SparedPer::kGeneration) {
            passes = DangerPassesOf(w);
        }
    }

    // Must exist before the charts, which need a Qt application; being declared first, it is also
    // destroyed after them.
    const HeadlessApplication app;
    HistoryCharts charts(ChartWords());
    charts.ShowHistory(read.samples);
    // The last row serves as the present state, so a read without a fault must hold at least one
    // sample.
    charts.ShowNow(read.samples.back(), spared, passes);
    charts.SetSparedPer(per);
    charts.SetTimeScale(scale);
    const QImage picture = charts.Picture(QSize(static_cast<int>(width), static_cast<int>(height)));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "PNG")) {
        err << FileError{*outFile, 0, Words("Runner", "не удаётся закодировать PNG")}.Message()
            << "\n";
        return kExitFileError;
    }
    // The view borrows the bytes of png and carries their size, since PNG data contains zero bytes
    // that would end a C string.
    if (const auto cause = ReplaceFile(
            *outFile, std::string_view(png.constData(), static_cast<std::size_t>(png.size())))) {
        err << FileError{*outFile, 0, *cause}.Message() << "\n";
        return kExitFileError;
    }
    out << "Drew " << read.samples.size() << " rows of " << table << " into " << *outFile << "\n";
    if (per == HistoryCharts::SparedPer::kGeneration) {
        out << "Passes through the danger zone per generation: ";
        // The count is a double, rounded to the nearest whole with halves away from zero: 2.5
        // prints as 3.
        if (const std::optional<double> exposures = charts.Exposures()) {
            out << std::llround(*exposures) << "\n";
        } else {
            out << "not known (no generation has passed, or nobody moves up and down)\n";
        }
    }
    return kExitOk;
}

}  // namespace tirhan
