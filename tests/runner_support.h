// What the runner's tests share: the runner called in-process, files read back, and a fixture
// with a folder of its own for each test.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "sim/world.h"
#include "tools/drawing.h"
#include "tools/runner.h"

namespace tirhan {

namespace fs = std::filesystem;

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

inline RunResult Sim(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    RunResult result;
    RunnerOptions options;
    options.draw = RunTirhanDraw;  // in-process, as tirhan-draw would
    result.code = RunTirhanSim(args, out, err, options);
    result.out = out.str();
    result.err = err.str();
    return result;
}

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The width and height in a PNG's header; zero for bytes that are no PNG.
struct PngSize {
    long width = 0;
    long height = 0;
};

inline PngSize ReadPngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        return {};
    }
    auto be = [&](std::size_t at) {
        long v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            v = v << 8 | static_cast<unsigned char>(bytes[at + k]);
        }
        return v;
    };
    return {be(16), be(20)};
}

inline World LoadOrFail(const fs::path& path) {
    World w = ProgramStartWorld();
    const auto error = LoadWorld(w, path.string());
    EXPECT_FALSE(error.has_value()) << (error ? error->Message() : "");
    return w;
}

inline std::string Counts(const std::function<std::string(int)>& entry) {
    std::string text;
    for (int c = 0; c < 48; ++c) {
        if (c > 0) {
            text += ',';
        }
        text += entry(c);
    }
    return text;
}

// A table's rows, each ending in CR LF, without their ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "a row without CR LF";
        if (end == std::string::npos) {
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// A row's cells.
inline std::vector<std::string> Cells(const std::string& line) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    std::string cell;
    while (std::getline(in, cell, ',')) {
        cells.push_back(cell);
    }
    return cells;
}

// Every file of a folder by name, with its bytes.
inline std::map<std::string, std::string> Folder(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(dir)) {
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    return files;
}

// Each test works in a directory of its own, removed afterwards.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        dir_ = fs::temp_directory_path() /
               ("tirhan_runner_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // A default planet with a fixed seed, as `new` writes it.
    std::string NewPlanet(const std::string& name, const std::string& seed = "7") {
        const RunResult r = Sim({"new", "--out", Path(name), "--seed", seed});
        EXPECT_EQ(r.code, 0) << r.err;
        return Path(name);
    }

    void Save(const World& w, const std::string& path) {
        const auto error = SaveWorld(w, path);
        ASSERT_FALSE(error.has_value()) << error->Message();
    }

    fs::path dir_;
};

}  // namespace tirhan
