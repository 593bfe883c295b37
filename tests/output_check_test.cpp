// Every writer of tirhan-sim against every kind of place it may be pointed at: only an absent
// path or a regular file (through links, what they lead to) is written; anything else is refused
// before any work, naming the path and what it is, and is left exactly as it was.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "persist/output_check.h"
#include "tests/runner_support.h"

namespace tirhan {
namespace {

// A writer: the command line that writes to `target`, given the test's input files.
struct Writer {
    const char* name;
    bool folder;  // writes a folder (the sweep) rather than a file
    std::function<std::vector<std::string>(const std::string& target, const std::string& planet,
                                           const std::string& table, const std::string& other)>
        args;
};

const std::vector<Writer>& Writers() {
    static const std::vector<Writer> writers = {
        {"new", false,
         [](auto& t, auto&, auto&, auto&) {
             return std::vector<std::string>{"new", "--out", t};
         }},
        {"run --out", false,
         [](auto& t, auto& p, auto&, auto&) {
             return std::vector<std::string>{"run", p, "--ticks", "1", "--out", t};
         }},
        {"run --csv", false,
         [](auto& t, auto& p, auto&, auto& o) {
             return std::vector<std::string>{"run", p, "--ticks", "1", "--out", o, "--csv", t};
         }},
        {"render", false,
         [](auto& t, auto& p, auto&, auto&) {
             return std::vector<std::string>{"render", p, "--out", t};
         }},
        {"chart", false,
         [](auto& t, auto&, auto& c, auto&) {
             return std::vector<std::string>{"chart", c, "--out", t};
         }},
        {"sweep", true,
         [](auto& t, auto&, auto&, auto&) {
             return std::vector<std::string>{"sweep", "--ticks", "1", "--out", t};
         }},
    };
    return writers;
}

// What a place is, to tell that it was left alone.
struct Kept {
    bool exists = false;
    mode_t type = 0;
    dev_t rdev = 0;
    ino_t inode = 0;
    std::string bytes;
};

Kept Look(const std::string& path) {
    Kept k;
    struct stat s {};
    if (::lstat(path.c_str(), &s) == 0) {
        k.exists = true;
        k.type = s.st_mode & S_IFMT;
        k.rdev = s.st_rdev;
        k.inode = s.st_ino;
        if (S_ISREG(s.st_mode)) {
            k.bytes = ReadBytes(path);
        }
    }
    return k;
}

class OutputCheckTest : public RunnerTest {
protected:
    void SetUp() override {
        RunnerTest::SetUp();
        // Socket paths are short: the places live in a short folder of their own.
        char name[] = "/tmp/tirhan-out-XXXXXX";
        ASSERT_NE(::mkdtemp(name), nullptr);
        places_ = name;
        planet_ = NewPlanet("in.yelt");
        ASSERT_EQ(
            Sim({"run", planet_, "--ticks", "3", "--out", Path("o.yelt"), "--csv", Path("t.csv")})
                .code,
            0);
        table_ = Path("t.csv");
    }
    void TearDown() override {
        fs::remove_all(places_);
        RunnerTest::TearDown();
    }

public:
    std::string Place(const std::string& name) const { return (places_ / name).string(); }

protected:
    fs::path places_;
    std::string planet_;
    std::string table_;
};

// A kind of place and how to make it; empty when this machine cannot (a device node needs root).
struct Target {
    const char* name;
    const char* cause;  // what the message says it is
    std::function<std::string(OutputCheckTest&)> make;
};

TEST_F(OutputCheckTest, EveryWriterRefusesEveryPlaceThatIsNoFileAndLeavesItAlone) {
    auto fifo = [](const std::string& path) {
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    };
    auto device = [](const std::string& path) -> std::string {
        // The full device's numbers, as a node of the test's own: writing to it fails, and
        // replacing it harms nothing of the system's.
        if (::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 7)) != 0) {
            return "";
        }
        return path;
    };
    auto socket = [](const std::string& path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
        return path;
    };
    const std::vector<Target> targets = {
        {"Fifo", "это канал", [&](OutputCheckTest& t) { return fifo(t.Place("fifo")); }},
        {"Socket", "это сокет", [&](OutputCheckTest& t) { return socket(t.Place("sock")); }},
        {"DeviceNode", "это устройство",
         [&](OutputCheckTest& t) { return device(t.Place("dev")); }},
        {"LinkToFifo", "это канал",
         [&](OutputCheckTest& t) {
             fs::create_symlink(fifo(t.Place("fifo2")), t.Place("link-fifo"));
             return t.Place("link-fifo");
         }},
        {"LinkToDevice", "это устройство",
         [&](OutputCheckTest& t) -> std::string {
             if (device(t.Place("dev2")).empty()) {
                 return "";
             }
             fs::create_symlink(t.Place("dev2"), t.Place("link-dev"));
             return t.Place("link-dev");
         }},
        {"InAMissingFolder", "нет такой папки",
         [](OutputCheckTest& t) { return t.Place("none/x"); }},
        {"UnderAFile", "часть пути не папка",
         [](OutputCheckTest& t) {
             std::ofstream(t.Place("file")) << "kept";
             return t.Place("file/x");
         }},
    };
    for (const Writer& writer : Writers()) {
        for (const Target& target : targets) {
            if (writer.folder && std::string(target.name) == "InAMissingFolder") {
                continue;  // a sweep makes its folder with the folders above it
            }
            SCOPED_TRACE(std::string(writer.name) + " into " + target.name);
            fs::remove_all(places_);
            fs::create_directories(places_);
            const std::string path = target.make(*this);
            if (path.empty()) {
                continue;  // no device nodes without root
            }
            const Kept before = Look(path);
            const RunResult r = Sim(writer.args(path, planet_, table_, Path("other.yelt")));
            EXPECT_NE(r.code, 0);
            EXPECT_NE(r.err.find("\"" + path + "\""), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(target.cause), std::string::npos) << r.err;
            const Kept after = Look(path);
            EXPECT_EQ(after.exists, before.exists);
            EXPECT_EQ(after.type, before.type);
            EXPECT_EQ(after.rdev, before.rdev);
            EXPECT_EQ(after.inode, before.inode);
            EXPECT_FALSE(fs::exists(Path("other.yelt"))) << "work started";
        }
    }
}

TEST_F(OutputCheckTest, AFolderIsNoFileAndAFileNoFolder) {
    fs::create_directories(Place("folder"));
    std::ofstream(Place("file")) << "kept";
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        const std::string path = writer.folder ? Place("file") : Place("folder");
        const RunResult r = Sim(writer.args(path, planet_, table_, Path("other.yelt")));
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(writer.folder ? "это файл, а не папка" : "это папка, а не файл"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(ReadBytes(Place("file")), "kept");
        EXPECT_TRUE(fs::is_empty(Place("folder")));
    }
}

// A command's input, or another of its outputs, is never an output: status 2, nothing written.
TEST_F(OutputCheckTest, AnInputOrAnotherOutputIsRefused) {
    const std::string planet = ReadBytes(planet_);
    const std::string table = ReadBytes(table_);
    fs::create_symlink(planet_, Place("planet-link"));
    struct Case {
        const char* name;
        std::vector<std::string> args;
        const char* cause;
    };
    const std::vector<Case> cases = {
        {"CsvOverTheInput",
         {"run", planet_, "--ticks", "10", "--out", Path("b.yelt"), "--csv", planet_},
         "это входной файл команды"},
        {"CsvOverTheInputThroughALink",
         {"run", planet_, "--ticks", "10", "--out", Path("b.yelt"), "--csv", Place("planet-link")},
         "это входной файл команды"},
        {"CsvOverTheOut",
         {"run", planet_, "--ticks", "10", "--out", Path("s.yelt"), "--csv", Path("s.yelt")},
         "туда же пишет --out"},
        {"RenderOverItsPlanet", {"render", planet_, "--out", planet_}, "это входной файл команды"},
        {"ChartOverItsTable", {"chart", table_, "--out", table_}, "это входной файл команды"},
        {"ChartOverItsCurve",
         {"chart", table_, "--curve", planet_, "--out", planet_},
         "это входной файл команды"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Sim(c.args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.cause), std::string::npos) << r.err;
        EXPECT_EQ(ReadBytes(planet_), planet);
        EXPECT_EQ(ReadBytes(table_), table);
        EXPECT_FALSE(fs::exists(Path("b.yelt")));
        EXPECT_FALSE(fs::exists(Path("s.yelt")));
    }
    // A run may write its planet back over the file it loaded: it reads it whole first.
    EXPECT_EQ(Sim({"run", planet_, "--ticks", "1", "--out", planet_}).code, 0);
}

TEST_F(OutputCheckTest, AFolderThatTakesNoNewFilesIsRefusedBeforeAnyWork) {
    fs::create_directories(Place("locked"));
    fs::permissions(Place("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(Place("locked").c_str(), W_OK) == 0) {
        GTEST_SKIP() << "this user may write into any folder";
    }
    for (const Writer& writer : Writers()) {
        SCOPED_TRACE(writer.name);
        const std::string path = writer.folder ? Place("locked") : Place("locked/x");
        const RunResult r = Sim(writer.args(path, planet_, table_, Path("other.yelt")));
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find("нет прав на запись"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(Path("other.yelt")));
    }
    fs::permissions(Place("locked"), fs::perms::owner_all);
}

TEST(OutputCheck, AnAbsentPathOrARegularFileThroughALinkIsWritable) {
    const fs::path dir = fs::temp_directory_path() / ("tirhan-oc-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "file") << "x";
    fs::create_symlink(dir / "file", dir / "link");
    EXPECT_EQ(OutputCheck().File((dir / "absent").string()).Refusal(), std::nullopt);
    EXPECT_EQ(OutputCheck().File((dir / "file").string()).Refusal(), std::nullopt);
    EXPECT_EQ(OutputCheck().File((dir / "link").string()).Refusal(), std::nullopt);
    EXPECT_EQ(OutputCheck().Folder((dir / "new" / "deeper").string()).Refusal(), std::nullopt);
    // Two names of the same file are one file.
    EXPECT_NE(OutputCheck()
                  .File((dir / "file").string(), "--a")
                  .File((dir / "link").string(), "--b")
                  .Collision(),
              std::nullopt);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) {
        left.push_back(e.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"file", "link"})) << "the probe left a file";
    fs::remove_all(dir);
}

}  // namespace
}  // namespace tirhan
