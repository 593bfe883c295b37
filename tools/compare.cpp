/*
 * Draws a lab folder's tables as one picture. RunCompare parses the options, refuses a path that
 * is no folder, checks the output against the tables it will read, and then has ReadLabFolder load
 * the folder as a whole or return its first error. The loaded data goes to LabCharts, whose Paint
 * is called back by WriteChartPicture. Errors met while reading or writing print a message and
 * return kExitFileError.
 */
#include "tools/compare.h"

#include <ostream>
#include <variant>

#include "scene/chart_picture.h"
#include "scene/lab_charts.h"
#include "sim/words.h"
#include "tools/headless_app.h"
#include "tools/lab_folder.h"
#include "tools/options.h"
#include "tools/runner.h"
#include "tools/usage.h"

namespace tirhan {

namespace {

constexpr std::uint64_t kLargestSide = 8000;

}  // namespace

int RunCompare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedOptions parsed = ParseOptions(args, 1, CommandTableOf("compare").options);
    if (parsed.help) {
        out << CommandUsage("compare");
        return kExitOk;
    }
    if (parsed.positionals.size() != 1) {
        throw UsageError(parsed.positionals.empty()
                             ? "compare needs the lab folder to draw"
                             : "compare takes one folder, got '" + parsed.positionals[1] + "'");
    }
    const std::string& folder = parsed.positionals.front();
    std::optional<std::string> outFile;
    std::uint64_t width = 1600;
    std::uint64_t height = 1000;
    for (const auto& [name, value] : parsed.options) {
        if (name == "--out") {
            outFile = value;
        } else if (name == "--width") {
            // The ceiling keeps the later cast to int lossless.
            width = ParseUnsignedIn(value, name, 800, kLargestSide);
        } else if (name == "--height") {
            height = ParseUnsignedIn(value, name, 500, kLargestSide);
        }
    }
    if (!outFile || outFile->empty()) {
        throw UsageError("compare needs --out PICTURE.png or PICTURE.svg");
    }
    // A returned cause means refusal. Testing the folder first makes a mistyped path fail as such,
    // not as a missing table inside it.
    if (const auto cause = NotAFolder(folder)) {
        throw InputRefused(Words("Runner", "Папка \"") + folder + "\": " + *cause);
    }
    RequireOutputs(OutputCheck()
                       .Input(folder + "/summary.csv")
                       .Input(folder + "/contrasts.csv")
                       .Input(folder + "/runs.csv")
                       .File(*outFile, "--out"));

    const std::variant<LabFolder, FileError> read = ReadLabFolder(folder);
    if (const auto* error = std::get_if<FileError>(&read)) {
        err << error->Message() << "\n";
        return kExitFileError;
    }
    // A reference into read, which therefore has to stay alive and unchanged until the charts are
    // painted and the counts printed.
    const LabFolder& lab = std::get<LabFolder>(read);
    // Painting text needs a Qt application, so this is made before the charts and, by declaration
    // order, outlives them.
    const HeadlessApplication app;
    LabCharts charts(lab, QSize(static_cast<int>(width), static_cast<int>(height)));
    if (const auto cause = WriteChartPicture(
            QString::fromStdString(*outFile), charts.Size(),
            [&charts](QPainter& painter) { charts.Paint(painter); }, nullptr, charts.Title())) {
        err << FileError{*outFile, 0, cause->toStdString()}.Message() << "\n";
        return kExitFileError;
    }
    out << "Drew " << lab.conditions.size() << " conditions and " << lab.runs.size() << " runs of "
        << folder << " into " << *outFile << "\n";
    return kExitOk;
}

}  // namespace tirhan
