// The desktop program's options. Run without a display, the program reads its command line and
// then ends with 1 for want of a display, or with 2 when the command line is wrong.
#include <gtest/gtest.h>
#include <sys/wait.h>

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

}  // namespace
