// The desktop program's options. Run without a display, the program reads its command line and
// then ends with 1 for want of a display, or with 2 when the command line is wrong; --help and
// --version need no display.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct PaceCase {
    const char* name;
    const char* value;
    int exitCode;
};
void PrintTo(const PaceCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

int RunWithoutDisplay(const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                std::string(TIRHAN_EXE) + "' " + arguments + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// What the program prints on its standard output, and its exit code.
struct Output {
    std::string text;
    int exitCode = -1;
};

Output OutputWithoutDisplay(const std::string& arguments) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                std::string(TIRHAN_EXE) + "' " + arguments + " 2>/dev/null";
    Output output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return output;
    }
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.text.append(buffer, n);
    }
    const int status = pclose(pipe);
    output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

TEST(DesktopOptions, VersionIsTheProjectsAndNeedsNoDisplay) {
    const Output version = OutputWithoutDisplay("--version");
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.text, "tirhan " TIRHAN_VERSION "\n");
    // Wherever it stands on the line, it answers before anything opens.
    EXPECT_EQ(OutputWithoutDisplay("--ticks-per-second 5 --version").text, version.text);
}

TEST(DesktopOptions, HelpNamesEveryOptionAndNeedsNoDisplay) {
    const Output help = OutputWithoutDisplay("--help");
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--ticks-per-second", "--version", "PLANET.yelt"}) {
        EXPECT_NE(help.text.find(option), std::string::npos) << "the help lacks " << option;
    }
}

TEST(DesktopOptions, HelpNamesTheLanguage) {
    EXPECT_NE(OutputWithoutDisplay("--help").text.find("--language <en|ru>"), std::string::npos);
}

class TicksPerSecond : public ::testing::TestWithParam<PaceCase> {};

TEST_P(TicksPerSecond, TakesOneToOneHundredThousandOrMax) {
    EXPECT_EQ(RunWithoutDisplay(std::string("--ticks-per-second '") + GetParam().value + "'"),
              GetParam().exitCode);
}

constexpr int kAccepted = 1;  // and then no display
constexpr int kRefused = 2;

INSTANTIATE_TEST_SUITE_P(
    Values, TicksPerSecond,
    ::testing::Values(PaceCase{"One", "1", kAccepted}, PaceCase{"Default", "64", kAccepted},
                      PaceCase{"Largest", "100000", kAccepted}, PaceCase{"Max", "max", kAccepted},
                      PaceCase{"Zero", "0", kRefused}, PaceCase{"TooMany", "100001", kRefused},
                      PaceCase{"Huge", "99999999999999999999999", kRefused},
                      PaceCase{"Negative", "-5", kRefused}, PaceCase{"Plus", "+5", kRefused},
                      PaceCase{"LeadingSpace", " 5", kRefused},
                      PaceCase{"TrailingLetters", "5x", kRefused},
                      PaceCase{"Hexadecimal", "0x10", kRefused}, PaceCase{"Empty", "", kRefused},
                      PaceCase{"Fraction", "2.5", kRefused}),
    [](const auto& info) { return std::string(info.param.name); });

// Whole command lines as Qt's parser reads them: a value after "=" as after a space, the later of
// two paces, --help wherever it stands; a switch given a value, an unknown option and a second
// planet refused.
struct LineCase {
    const char* name;
    const char* line;
    int exitCode;
};
void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.line;
}

class DesktopCommandLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(DesktopCommandLine, IsReadAsQtReadsIt) {
    EXPECT_EQ(RunWithoutDisplay(GetParam().line), GetParam().exitCode);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DesktopCommandLine,
    ::testing::Values(
        LineCase{"ValueAfterEquals", "--ticks-per-second=5", kAccepted},
        LineCase{"LaterPaceCounts", "--ticks-per-second 0 --ticks-per-second max", kAccepted},
        LineCase{"LaterPaceRefused", "--ticks-per-second 5 --ticks-per-second=0", kRefused},
        LineCase{"PlanetAndPace", "p.yelt --ticks-per-second 5", kAccepted},
        LineCase{"HelpAfterAPlanet", "p.yelt -h", 0},
        LineCase{"VersionWithAValue", "--version=3", kRefused},
        LineCase{"HelpWithAValue", "--help=1", kRefused},
        LineCase{"UnknownOption", "--fast", kRefused},
        LineCase{"UnknownShortOption", "-x", kRefused},
        LineCase{"PaceWithoutValue", "--ticks-per-second", kRefused},
        LineCase{"TwoPlanets", "a.yelt b.yelt", kRefused},
        LineCase{"English", "--language en p.yelt", kAccepted},
        LineCase{"RussianAfterEquals", "--language=ru", kAccepted},
        LineCase{"LanguageUnknown", "--language de", kRefused},
        LineCase{"LanguageInCapitals", "--language EN", kRefused},
        LineCase{"LanguageWithoutValue", "--language", kRefused}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
