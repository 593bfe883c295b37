// The desktop program: tirhan [--ticks-per-second N|max] [planet.yelt] | --version | --help
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <langinfo.h>
#include <strings.h>

#include "scene/sound.h"
#include "sim/number_text.h"
#include "ui/platform.h"
#include "ui/program.h"
#include "ui/start_dialog.h"

namespace {

constexpr const char* kUsage =
    "Usage: tirhan [--ticks-per-second N | --ticks-per-second max] [PLANET.yelt]\n"
    "  PLANET.yelt           open this planet and run it at once\n"
    "  --ticks-per-second N  the pace of the simulation (default 64); max: as fast as it goes\n"
    "  --version             print the program's name and version\n";

constexpr std::uint64_t kMaxTicksPerSecond = 100000;

bool HasDisplay() {
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

// Qt reads and writes every 8-bit text as UTF-8, but the window titles that older window managers
// and task bars read (WM_NAME) are converted by Xlib in the C library's character type. In the
// POSIX locale of a bare container or a service that type is ASCII, and every Cyrillic title came
// out as Latin-1 garbage. So when the character type is not UTF-8, take the same locale in UTF-8
// (C.UTF-8 where there is none: Debian ships it with the C library). Only the character type
// changes: numbers, dates and messages keep the environment's settings. This must come after the
// QApplication is made, because making it applies the environment's locale (setlocale(LC_ALL,
// "")); no window exists yet then.
void UseUtf8CharacterType() {
    const char* codeset = nl_langinfo(CODESET);
    if (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0) {
        return;
    }
    std::string same = std::setlocale(LC_CTYPE, nullptr);
    same = same.substr(0, same.find_first_of(".@")) + ".UTF-8";
    for (const char* name : {same.c_str(), "C.UTF-8", "C.utf8"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr) {
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    tirhan::ui::ProgramOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (arg == "--version") {
            std::fputs("tirhan " TIRHAN_VERSION "\n", stdout);
            return 0;
        }
        if (arg == "--ticks-per-second" && i + 1 < argc) {
            const std::string value = argv[++i];
            const auto pace = tirhan::ParseDecimalUnsigned(value);
            if (value == "max") {
                options.ticksPerSecond = 0;
            } else if (pace && pace.value >= 1 && pace.value <= kMaxTicksPerSecond) {
                options.ticksPerSecond = static_cast<int>(pace.value);
            } else {
                std::fprintf(stderr, "tirhan: --ticks-per-second takes 1..100000 or max\n%s",
                             kUsage);
                return 2;
            }
        } else if (options.planetFile.isEmpty() && (arg.empty() || arg[0] != '-')) {
            options.planetFile = QString::fromLocal8Bit(argv[i]);
        } else {
            std::fprintf(stderr, "tirhan: unexpected argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    if (!HasDisplay()) {
        std::fputs(
            "tirhan: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set).\n"
            "  Run it under a virtual display:  xvfb-run -a tirhan [PLANET.yelt]\n"
            "  or work without windows:         tirhan-sim --help\n",
            stderr);
        return 1;
    }

    // Russian throughout: numbers and dates as well as texts (the file dialogs' dates and sizes
    // are written by the platform layer in the same language).
    QLocale::setDefault(tirhan::ui::ProgramLocale());
    QApplication app(argc, argv);
    UseUtf8CharacterType();
    app.setQuitOnLastWindowClosed(false);  // the start dialog's closing ends the program
    app.setWindowIcon(tirhan::ui::ProgramIcon());
    // The program speaks Russian whatever the desktop's language: so do Qt's own dialogs and
    // buttons, where the translations are installed.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qtbase_ru"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&qtTexts);
    }

    // The program's own file with every link resolved (Linux: /proc/self/exe), so started through
    // the link in /usr/bin it still finds the asset folder beside it in /usr/lib/tirhan/.
    options.programPath = QCoreApplication::applicationFilePath();
    tirhan::ui::Program program(options, tirhan::ui::MakeDesktopDialogs(),
                                tirhan::MakeQtCuePlayer());
    program.Start();
    return app.exec();
}
