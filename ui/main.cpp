// The desktop program: tirhan [--ticks-per-second N|max] [planet.yelt] | --version | --help
#include <QApplication>
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>

#include <langinfo.h>
#include <strings.h>

#include "scene/asset_folder.h"
#include "scene/sound.h"
#include "sim/number_text.h"
#include "sim/words.h"
#include "ui/language.h"
#include "ui/platform.h"
#include "ui/program.h"
#include "ui/remembered.h"
#include "ui/start_dialog.h"

namespace {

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

// The command line, read with Qt's parser before anything looks for a display; `parser` gets
// the options and writes the help. An error message (in English, as the help) or none.
std::optional<QString> ReadOptions(QCommandLineParser& parser, const QStringList& arguments,
                                   tirhan::ui::ProgramOptions& options,
                                   std::optional<tirhan::Language>& language, bool& answered) {
    parser.setApplicationDescription(QStringLiteral("Тирхан, an evolution simulation."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this text."));
    parser.addOption(help);
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Print the program's name and version."));
    const QCommandLineOption pace(QStringLiteral("ticks-per-second"),
                                  QStringLiteral("The pace of the simulation, 1..100000 ticks a "
                                                 "second (default 64); max: as fast as it goes."),
                                  QStringLiteral("N|max"));
    const QCommandLineOption languageOption(
        QStringLiteral("language"),
        QStringLiteral("The language of the windows: ru (Russian, the default) or en (English); "
                       "without it, the one last chosen in the menu."),
        QStringLiteral("en|ru"));
    parser.addOption(version);
    parser.addOption(pace);
    parser.addOption(languageOption);
    parser.addPositionalArgument(QStringLiteral("PLANET.yelt"),
                                 QStringLiteral("Open this planet and run it at once."),
                                 QStringLiteral("[PLANET.yelt]"));
    answered = false;
    if (!parser.parse(arguments)) {
        return parser.errorText();
    }
    // --help and --version answer wherever they stand, before the other options are judged.
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        answered = true;
        return std::nullopt;
    }
    if (parser.isSet(version)) {
        std::fputs("tirhan " TIRHAN_VERSION "\n", stdout);
        answered = true;
        return std::nullopt;
    }
    if (parser.isSet(pace)) {
        options.paceGiven = true;
        const std::string value = parser.value(pace).toStdString();
        const auto ticks = tirhan::ParseDecimalUnsigned(value);
        if (value == "max") {
            options.ticksPerSecond = 0;
        } else if (ticks && ticks.value >= 1 && ticks.value <= kMaxTicksPerSecond) {
            options.ticksPerSecond = static_cast<int>(ticks.value);
        } else {
            return QStringLiteral("--ticks-per-second takes 1..100000 or max");
        }
    }
    if (parser.isSet(languageOption)) {
        language = tirhan::LanguageNamed(parser.value(languageOption).toStdString());
        if (!language) {
            return QStringLiteral("--language takes en or ru");
        }
    }
    const QStringList planets = parser.positionalArguments();
    if (planets.size() > 1) {
        return QStringLiteral("unexpected argument '%1'").arg(planets[1]);
    }
    if (!planets.isEmpty()) {
        options.planetFile = planets.front();
    }
    return std::nullopt;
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

int RunProgram(int argc, char** argv) {
    tirhan::ui::ProgramOptions options;
    std::optional<tirhan::Language> language;
    {
        // The parser's help names the program as a core application has it: one made for that
        // alone (it needs no display), gone before the window's application is made.
        int coreArgc = 1;
        char name[] = "tirhan";
        char* coreArgv[] = {name, nullptr};
        const QCoreApplication core(coreArgc, coreArgv);
        QStringList arguments;
        for (int i = 0; i < argc; ++i) {
            arguments.push_back(QString::fromLocal8Bit(argv[i]));
        }
        QCommandLineParser parser;
        bool answered = false;
        if (const auto error = ReadOptions(parser, arguments, options, language, answered)) {
            std::fprintf(stderr, "tirhan: %s\n%s", qPrintable(*error),
                         qPrintable(parser.helpText()));
            return 2;
        }
        if (answered) {
            return 0;
        }
    }
    if (!HasDisplay()) {
        std::fputs(
            "tirhan: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is "
            "set).\n  Run it under a virtual display:  xvfb-run -a tirhan [PLANET.yelt]\n  or work "
            "without windows:         tirhan-sim --help\n",
            stderr);
        return 1;
    }

    // The names the settings file is found by: tirhan/tirhan.conf in the user's configuration
    // folder (ui/remembered.h).
    QCoreApplication::setOrganizationName(QStringLiteral("tirhan"));
    QCoreApplication::setApplicationName(QStringLiteral("tirhan"));
    QApplication app(argc, argv);
    UseUtf8CharacterType();
    app.setQuitOnLastWindowClosed(false);  // the start dialog's closing ends the program
    app.setWindowIcon(tirhan::ui::ProgramIcon());

    // The program's own file with every link resolved (Linux: /proc/self/exe), so started through
    // the link in /usr/bin it still finds the asset folder beside it in /usr/libexec/tirhan/.
    options.programPath = QCoreApplication::applicationFilePath();
    options.settingsFile = tirhan::ui::Remembered::UserFile();
    // Russian unless English is asked for, whatever the desktop's language; Qt's own dialogs and
    // buttons follow, where the translations are installed.
    const tirhan::Language chosen = language.value_or(
        tirhan::ui::KeptLanguage(options.settingsFile).value_or(tirhan::Language::kRussian));
    const QString sourceDir =
        QString::fromStdString(tirhan::SourceDirFor(options.programPath.toStdString()));
    if (!tirhan::ui::InstallLanguage(app, chosen, sourceDir)) {
        std::fprintf(stderr, "tirhan: %stirhan_en.qm is missing: the windows stay Russian\n",
                     qPrintable(sourceDir));
    }
    // Numbers and dates in the same language as the texts (the file dialogs' dates and sizes
    // are written by the platform layer in it).
    QLocale::setDefault(tirhan::ui::ProgramLocale());
    tirhan::ui::Program program(options, tirhan::ui::MakeDesktopDialogs(),
                                tirhan::MakeQtCuePlayer());
    program.Start();
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    // Memory that runs out anywhere is reported, not left to the default abort.
    try {
        return RunProgram(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(tirhan::Words("Program", "tirhan: недостаточно памяти\n"), stderr);
        return 1;
    }
}
