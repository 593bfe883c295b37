/*
 * Draws one picture of a saved world without opening a window. The command line is checked in full
 * before the file is loaded, the view options are then laid over what the file brought, and the
 * scene is composed and written out. Usage faults leave as exceptions, while file faults are
 * printed and returned as a status.
 */
#include "tools/render.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "persist/file_system.h"
#include "persist/planet_file.h"
#include "scene/asset_folder.h"
#include "scene/scene.h"
#include "sim/world.h"
#include "tools/experiment.h"
#include "tools/headless_app.h"
#include "tools/options.h"
#include "tools/runner.h"
#include "tools/usage.h"

namespace tirhan {

int RunRender(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const ParsedOptions parsed = ParseOptions(args, 1, CommandTableOf("render").options);
    // Help is answered before the other checks, so it works without a planet file.
    if (parsed.help) {
        out << CommandUsage("render");
        return kExitOk;
    }
    if (parsed.positionals.size() != 1) {
        throw UsageError(parsed.positionals.empty()
                             ? "render needs the planet file to load"
                             : "render takes one planet file, got '" + parsed.positionals[1] + "'");
    }
    std::optional<std::string> outFile;
    World w = MainWindowWorld();
    bool showPalette = false;
    // Options come in command-line order, so the last --out wins.
    for (const auto& [name, value] : parsed.options) {
        if (name == "--out") {
            outFile = value;
        } else if (name == "--underwater") {
            w.Menu.N5 = true;
        } else if (name == "--danger-line") {
            w.Menu.N41 = true;
        } else if (name == "--hide-monsters") {
            w.Menu.N30 = false;
        } else if (name == "--day") {
            w.Menu.N19 = true;
        } else if (name == "--palette") {
            showPalette = true;
        }
    }
    // The second test catches "--out=", which arrives as an empty value.
    if (!outFile || outFile->empty()) {
        throw UsageError("render needs --out PICTURE.bmp (or PICTURE.png)");
    }
    RequireOutputs(OutputCheck().Input(parsed.positionals.front()).File(*outFile, "--out"));
    // Copied before loading, because LoadWorld may overwrite the marks the options have just set
    // in `w`.
    const MenuMarks display = w.Menu;
    if (const auto error = LoadWorld(w, parsed.positionals.front())) {
        err << error->Message() << "\n";
        return kExitFileError;
    }
    // The file brings its own "Показывать подводный мир" (an experiment file its other view
    // switches too); the options tick theirs in any case.
    w.Menu.N5 = w.Menu.N5 || display.N5;
    w.Menu.N41 = w.Menu.N41 || display.N41;
    w.Menu.N19 = w.Menu.N19 || display.N19;
    // Joined with "and", unlike its neighbours, because its option switches the mark off: either
    // side being false is enough.
    w.Menu.N30 = w.Menu.N30 && display.N30;
    w.ShowPalette = w.ShowPalette != 0 || showPalette ? 1 : 0;

    // Composing needs fonts, which need a Qt application; a display it does not need.
    const HeadlessApplication app;
    // The pictures are sought from the path of the running program, read through Linux's /proc,
    // not from the current folder.
    w.SourceDir = SourceDirFor(std::filesystem::read_symlink("/proc/self/exe").string());

    Scene scene;
    // Needs the merged N19, so it has to follow the lines above. The scene is declared after the
    // application and so is destroyed before it.
    const std::vector<std::string> errors = scene.LoadDaytimePictures(w.SourceDir, w.Menu.N19);
    for (const std::string& error : errors) {
        err << error << "\n";
    }
    // Checked after the loop, so one run reports each picture that failed.
    if (!errors.empty()) {
        return kExitFileError;
    }
    RunnerHost host(&err, std::nullopt);
    scene.InitPage(w, host);
    // The name given to --out also decides the picture's format.
    if (const auto cause = WritePicture(scene.Image(), *outFile, PictureFormatOf(*outFile))) {
        err << FileError{*outFile, 0, *cause}.Message() << "\n";
        return kExitFileError;
    }
    return kExitOk;
}

}  // namespace tirhan
