// Pixel tests of the composed scene. The fixture paints plain single-colour backgrounds so that
// every layer can be told apart by its colour.
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <csignal>

#include "scene/artwork.h"
#include "scene/palette.h"
#include "sim/simulation.h"
#include "test_support.h"

namespace tirhan {
namespace {

constexpr QRgb kSky = 0xFF102030;
constexpr QRgb kUpperWater = 0xFF204060;
constexpr QRgb kLowerWater = 0xFF306090;
constexpr QRgb kGround = 0xFF605040;
constexpr QRgb kRed = 0xFFFF0000;

QImage Solid(int width, int height, QRgb colour) {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

class SceneTest : public ::testing::Test {
protected:
    SceneTest() {
        // A small sky: it must still fill the whole sky rectangle.
        scene.SetSky(Solid(64, 32, kSky));
        QImage water = Solid(640, 160, kUpperWater);
        QPainter(&water).fillRect(0, 49, 640, 111, QColor::fromRgb(kLowerWater));
        scene.SetWater(water);
        scene.SetGround(Solid(640, 100, kGround));
    }

    // A world of the given creatures with the monster parked (it shows only at clock <= 30).
    static World WorldOf(const std::vector<Creature>& creatures) {
        World w = testing::MakeWorld(creatures);
        w.MonsterClock = 100;
        return w;
    }

    QRgb At(int x, int y) const { return scene.Image().pixel(x, y); }

    Scene scene;
    testing::RecordingHost host;
};

TEST_F(SceneTest, WithoutTheUnderwaterWorldTheLowerBandCoversTheCreatures) {
    World w = WorldOf({testing::MakeCreature(200, 200, 1, 1, 10, 0),
                       testing::MakeCreature(300, 400, 1, 1, 10, 0)});
    w.Menu.N5 = false;
    w.Menu.N41 = true;  // no danger line without the underwater world
    scene.InitPage(w, host);

    ASSERT_EQ(scene.Image().size(), QSize(639, 461));
    EXPECT_EQ(At(0, 0), kSky);
    EXPECT_EQ(At(638, 319), kSky);
    EXPECT_EQ(At(0, 320), kUpperWater);
    EXPECT_EQ(At(638, 368), kUpperWater);
    for (int y = 369; y < 461; ++y) {
        EXPECT_EQ(At(5, y), kLowerWater) << y;
    }
    EXPECT_EQ(At(200, 200), DiscFill(0));
    EXPECT_EQ(At(300, 400), kLowerWater);  // hidden behind the water
    EXPECT_EQ(w.MonsterClock, 100);        // the monster neither shows nor moves
}

TEST_F(SceneTest, UnderwaterWorldShowsGroundCreaturesAndDangerLine) {
    struct Case {
        Word maxSize;
        bool dangerLine;
        int lineRow;  // -1: none
    };
    for (const Case c : {Case{15, true, 444}, Case{4, true, 455}, Case{15, false, -1}}) {
        World w = WorldOf({testing::MakeCreature(300, 400, 1, 1, 10, 5)});
        w.MaxSize = c.maxSize;
        w.Menu.N5 = true;
        w.Menu.N41 = c.dangerLine;
        scene.InitPage(w, host);
        EXPECT_EQ(At(5, 369), kGround);
        EXPECT_EQ(At(5, 460), kGround);
        EXPECT_EQ(At(300, 400), DiscFill(5));
        for (int y = 369; y < 461; ++y) {
            const bool line = y == c.lineRow;
            EXPECT_EQ(At(0, y) == kRed, line) << "max size " << c.maxSize << ", row " << y;
            EXPECT_EQ(At(638, y) == kRed, line) << "max size " << c.maxSize << ", row " << y;
        }
    }
}

TEST_F(SceneTest, DiscIsFilledAndOutlinedInsideItsExclusiveRectangle) {
    for (const Word colour : {Word{0}, Word{23}, Word{47}, Word{400}}) {
        World w = WorldOf({testing::MakeCreature(100, 100, 1, 1, 10, colour)});
        scene.InitPage(w, host);
        EXPECT_EQ(At(100, 100), DiscFill(colour));
        // The rectangle (90, 90, 110, 110) with its right and bottom edges excluded.
        EXPECT_EQ(At(90, 100), DiscOutline(colour)) << colour;
        EXPECT_EQ(At(109, 100), DiscOutline(colour)) << colour;
        EXPECT_EQ(At(100, 90), DiscOutline(colour)) << colour;
        EXPECT_EQ(At(100, 109), DiscOutline(colour)) << colour;
        EXPECT_EQ(At(89, 100), kSky);
        EXPECT_EQ(At(110, 100), kSky);
        EXPECT_EQ(At(100, 110), kSky);
        EXPECT_EQ(At(91, 91), kSky);  // round, not square
    }
}

TEST_F(SceneTest, DiscsOfEveryRadiusLayDownThePaintersEllipseClippedAtEveryEdge) {
    // Radii up to beyond the cached ones, colours at both ends and a class above 47, centres
    // inside and across each edge of the image (clear of the statistics at the top right).
    std::vector<Creature> creatures;
    const int edges[][2] = {{320, 230}, {-3, 200}, {200, -2}, {650, 300}, {100, 470}, {0, 460}};
    int k = 0;
    for (int r = 1; r <= 70; ++r) {
        for (const auto& edge : edges) {
            const Word colour = static_cast<Word>((k * 7) % 48 + (k % 29 == 0 ? 300 : 0));
            const int x = edge[0] + (k * 37) % 41 - 20;
            const int y = edge[1] + (k * 53) % 31 - 15;
            creatures.push_back(testing::MakeCreature(x, y, 1, 1, static_cast<Word>(r), colour));
            ++k;
        }
    }
    World w = WorldOf(creatures);
    w.Menu.N5 = true;  // nothing is drawn over the creatures but the statistics
    // The same world with every creature far outside: the background and the same statistics.
    World empty = w;
    for (Creature& c : empty.Creatures) {
        c.X = -100000;
    }
    scene.InitPage(empty, host);
    QImage want = scene.Image().copy();
    {
        QPainter painter(&want);
        for (const Creature& c : creatures) {
            const int r = c.Size;
            painter.setPen(QPen(QColor::fromRgb(DiscOutline(c.Color)), 1));
            painter.setBrush(QColor::fromRgb(DiscFill(c.Color)));
            painter.drawEllipse(QRect(c.X - r, c.Y - r, 2 * r - 1, 2 * r - 1));
        }
    }
    // The statistics stay on top: keep the discs out of their corner.
    for (const Creature& c : creatures) {
        ASSERT_FALSE(c.X + c.Size > 380 && c.Y - c.Size < 70);
    }
    scene.InitPage(w, host);
    const QImage& got = scene.Image();
    int differing = 0;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            differing += got.pixel(x, y) != want.pixel(x, y);
        }
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(SceneTest, CreaturesAtTheEndsOfThePositionRangeDrawNothing) {
    // A hand-made file may put a creature anywhere in the 32-bit range, with any radius and an
    // eaten frame. Near the ends of the range a disc's or a frame's corner lies beyond it; the
    // scene must then be the one it draws for the same creatures far outside but well inside the
    // range (and the sanitizer build sees no overflow on the way).
    constexpr std::int32_t kMin = INT32_MIN;
    constexpr std::int32_t kMax = INT32_MAX;
    const std::int32_t places[][2] = {{kMin, 200},  {kMin + 5, 200}, {kMax - 5, 200}, {kMax, 200},
                                      {200, kMin},  {200, kMin + 5}, {200, kMax - 5}, {200, kMax},
                                      {kMin, kMin}, {kMax, kMax},    {kMin, kMax},    {kMax, kMin}};
    for (const auto& place : places) {
        std::vector<Creature> creatures;
        for (const Word r : {1, 10, 64, 65, 300, 65535}) {
            for (const Word frame : {0, 7, 10, 13}) {
                Creature c = testing::MakeCreature(place[0], place[1], 1, 1, r, 5);
                c.EatenFrame = frame;
                creatures.push_back(c);
            }
        }
        World edge = WorldOf(creatures);
        edge.Menu.N5 = true;
        World far = edge;
        for (Creature& c : far.Creatures) {
            c.X = -100000;
            c.Y = -100000;
        }
        scene.InitPage(far, host);
        const QImage want = scene.Image().copy();
        scene.InitPage(edge, host);
        EXPECT_TRUE(scene.Image() == want) << place[0] << "," << place[1];
    }
}

TEST_F(SceneTest, DiscsOverASharedImageAreStillDrawn) {
    // A copy of the image held by someone else (a window's last frame) must neither see the new
    // discs nor keep the scene from drawing them.
    World w = WorldOf({testing::MakeCreature(100, 100, 1, 1, 10, 5)});
    scene.InitPage(w, host);
    const QImage held = scene.Image();
    w.Creatures[0].X = 200;
    scene.InitPage(w, host);
    EXPECT_EQ(At(200, 100), DiscFill(5));
    EXPECT_EQ(held.pixel(200, 100), kSky);
    EXPECT_EQ(held.pixel(100, 100), DiscFill(5));
}

TEST_F(SceneTest, LaterCreaturesCoverEarlierOnes) {
    World w = WorldOf({testing::MakeCreature(100, 100, 1, 1, 10, 0),
                       testing::MakeCreature(105, 100, 1, 1, 10, 30)});
    scene.InitPage(w, host);
    EXPECT_EQ(At(103, 100), DiscFill(30));
    EXPECT_EQ(At(92, 100), DiscFill(0));
}

// The opaque pixels of a monster frame must appear at the frame's place in the scene.
void ExpectFrameAt(const QImage& image, const QImage& frame, int left, int top) {
    int checked = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            if (qAlpha(p) == 255 && left + x >= 0 && top + y >= 0 && left + x < image.width() &&
                top + y < image.height()) {
                ASSERT_EQ(image.pixel(left + x, top + y), p) << x << "," << y;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 100);
}

TEST_F(SceneTest, EatenFrameRisesAndSinksOverItsCreature) {
    struct Case {
        Word frame;
        int top;  // relative to the creature's centre
    };
    for (const Case c : {Case{7, -50}, Case{8, -60}, Case{10, -80}, Case{11, -70}, Case{13, -50}}) {
        Creature eaten = testing::MakeCreature(300, 200, 1, 1, 8, 3);
        eaten.EatenFrame = c.frame;
        World w = WorldOf({eaten});
        scene.InitPage(w, host);
        ExpectFrameAt(scene.Image(), DrawMonsterFrame(c.frame), 250, 200 + c.top);
    }
}

TEST_F(SceneTest, FrameBeyondTheListIsNotDrawnAndItsCreatureLeaves) {
    Creature eaten = testing::MakeCreature(300, 200, 1, 1, 8, 3);
    eaten.EatenFrame = 40;
    World w = WorldOf({testing::MakeCreature(100, 100, 1, 1, 5, 0), eaten});
    scene.InitPage(w, host);
    EXPECT_EQ(At(300, 200), DiscFill(3));  // its disc, and no frame over it
    EXPECT_EQ(At(300, 150), kSky);
    EXPECT_EQ(w.CreatureCount, 1);
}

TEST_F(SceneTest, AnimationEndsInTheFourteenthPassAndTheCountsShowIt) {
    Creature eaten = testing::MakeCreature(300, 200, 1, 1, 8, 3);
    eaten.EatenFrame = 7;
    World w = WorldOf({testing::MakeCreature(100, 250, 1, 1, 5, 0), eaten,
                       testing::MakeCreature(200, 250, 1, 1, 5, 1)});
    w.DeathCount = 9;
    for (int pass = 1; pass <= 13; ++pass) {
        scene.InitPage(w, host);
        ASSERT_EQ(w.CreatureCount, 3) << pass;
    }
    scene.InitPage(w, host);
    EXPECT_EQ(w.CreatureCount, 2);
    EXPECT_EQ(w.DeathCount, 10);
    EXPECT_EQ(host.CueFiles(), std::vector<std::string>{testing::kGoCue});
    EXPECT_EQ(w.Creatures[1].X, 200);  // the next creature moved into the index and was drawn
    EXPECT_EQ(At(200, 250), DiscFill(1));

    // The statistics of this very pass already count the death: they match a scene of a world
    // that simply holds those numbers.
    World same = WorldOf(
        {testing::MakeCreature(100, 250, 1, 1, 5, 0), testing::MakeCreature(200, 250, 1, 1, 5, 1)});
    same.DeathCount = 10;
    Scene other;
    other.SetSky(Solid(64, 32, kSky));
    other.InitPage(same, host);
    EXPECT_EQ(scene.Image().copy(389, 0, 250, 70), other.Image().copy(389, 0, 250, 70));
}

TEST_F(SceneTest, StatisticsAreYellowAtTheRightOfTheSky) {
    World w = WorldOf({});
    w.FoodStock = 12345;
    scene.InitPage(w, host);
    int lines[3] = {0, 0, 0};
    for (int y = 0; y < 75; ++y) {
        for (int x = 0; x < 639; ++x) {
            const QRgb p = At(x, y);
            if (p == kSky) {
                continue;
            }
            ASSERT_GE(x, 389) << "text left of its column at row " << y;
            // Antialiased edges blend into the sky; the strokes themselves are pure yellow.
            if (p == 0xFFFFFF00 && y < 60) {
                ++lines[y / 20];
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_GT(lines[k], 20) << "line " << k;
    }
}

TEST_F(SceneTest, PaletteStripCoversTheTopLeftOfTheSky) {
    World w = WorldOf({});
    w.ShowPalette = 1;
    scene.InitPage(w, host);
    EXPECT_EQ(At(7, 5), PaletteColor(2));
    EXPECT_EQ(At(143, 15), PaletteColor(47));
    EXPECT_EQ(At(144, 5), kSky);
    EXPECT_EQ(At(5, 16), kSky);
    w.ShowPalette = 0;
    scene.InitPage(w, host);
    EXPECT_EQ(At(7, 5), kSky);
}

TEST_F(SceneTest, NothingOfTheCreaturesWithoutAWorld) {
    Creature eaten = testing::MakeCreature(300, 200, 1, 1, 8, 3);
    eaten.EatenFrame = 9;
    World w = WorldOf({testing::MakeCreature(100, 100, 1, 1, 10, 0), eaten});
    w.WorldActive = 0;
    w.Menu.N5 = true;
    w.Menu.N41 = true;
    w.MonsterClock = 31;
    scene.InitPage(w, host);
    EXPECT_EQ(At(100, 100), kSky);
    EXPECT_EQ(At(300, 200), kSky);
    EXPECT_EQ(w.Creatures[1].EatenFrame, 9);
    EXPECT_EQ(w.Creatures[1].EatenPhase, 0);
    EXPECT_EQ(At(0, 444), kRed);  // the rest of the scene is still drawn
    EXPECT_EQ(w.MonsterClock, 30);
}

TEST_F(SceneTest, MonsterCrawlsOnlyWithUnderwaterWorldAndMonstersShown) {
    struct Case {
        bool underwater;
        bool monsters;
        bool moves;
    };
    for (const Case c :
         {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
        World w = WorldOf({});
        w.Menu.N5 = c.underwater;
        w.Menu.N30 = c.monsters;
        w.MonsterClock = 31;
        w.MonsterX = 200;
        scene.InitPage(w, host);
        if (!c.moves) {
            EXPECT_EQ(w.MonsterClock, 31);
            EXPECT_EQ(w.MonsterX, 200);
            continue;
        }
        EXPECT_EQ(w.MonsterClock, 30);
        EXPECT_EQ(w.MonsterX, 204);
        ExpectFrameAt(scene.Image(), DrawMonsterFrame(6), 204, 380);
    }
}

TEST_F(SceneTest, MonsterReloadsAtARandomPlaceAfterItsLastFrame) {
    World w = WorldOf({});
    w.Menu.N5 = true;
    w.MonsterClock = 1;
    w.MonsterX = 100;
    Random replay = w.Rng;
    scene.InitPage(w, host);
    ExpectFrameAt(scene.Image(), DrawMonsterFrame(0), 104, 380);
    EXPECT_EQ(w.MonsterClock, 100);
    EXPECT_EQ(w.MonsterX, replay.Below(590));
}

TEST(SceneFileTest, PicturesLoadByCaseInsensitiveNameAndFailuresKeepThePrevious) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString() + "/";
    ASSERT_TRUE(SaveBitmap(Solid(640, 320, 0xFF0000FF), folder + "daysky.BMP"));
    ASSERT_TRUE(SaveBitmap(Solid(640, 160, 0xFF00FF00), folder + "DayWater.bmp"));
    QFile bad(QString::fromStdString(folder + "DayGround.bmp"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a picture");
    bad.close();

    Scene scene;
    scene.SetGround(Solid(640, 100, kGround));
    const std::vector<std::string> errors = scene.LoadDaytimePictures(folder, true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(folder + "DayGround.bmp"), std::string::npos) << errors[0];

    World w = testing::MakeWorld({});
    w.Menu.N5 = true;
    w.Menu.N30 = false;
    testing::RecordingHost host;
    scene.InitPage(w, host);
    EXPECT_EQ(scene.Image().pixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(scene.Image().pixel(0, 330), 0xFF00FF00u);
    EXPECT_EQ(scene.Image().pixel(0, 400), kGround);  // the failed load kept the old ground

    const std::vector<std::string> missing = scene.LoadDaytimePictures(folder + "none/", false);
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_NE(missing[0].find(folder + "none/NightSky.bmp"), std::string::npos) << missing[0];
}

TEST(SceneFileTest, SavedSceneIsA24BitWindowsBitmap) {
    QTemporaryDir dir;
    Scene scene;
    const std::string file = dir.path().toStdString() + "/scene.bmp";
    ASSERT_TRUE(SaveBitmap(scene.Image(), file));
    QFile f(QString::fromStdString(file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_GT(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), "BM");
    auto le = [&](int offset, int size) {
        long value = 0;
        for (int k = size - 1; k >= 0; --k) {
            value = value << 8 | static_cast<unsigned char>(bytes[offset + k]);
        }
        return value;
    };
    EXPECT_EQ(le(18, 4), 639);
    EXPECT_EQ(le(22, 4), 461);
    EXPECT_EQ(le(28, 2), 24);
    EXPECT_EQ(le(30, 4), 0);  // uncompressed
    EXPECT_FALSE(SaveBitmap(scene.Image(), dir.path().toStdString() + "/missing/scene.bmp"));
}

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(SceneFileTest, TheFormatIsTheOneTheNameEndsWith) {
    struct Case {
        const char* name;
        ScenePictureFormat otherwise;
        ScenePictureFormat expected;
    };
    const Case cases[] = {
        {"scene.png", ScenePictureFormat::kBitmap, ScenePictureFormat::kPng},
        {"SCENE.PNG", ScenePictureFormat::kBitmap, ScenePictureFormat::kPng},
        {"a.b/scene.Png", ScenePictureFormat::kBitmap, ScenePictureFormat::kPng},
        {"scene.bmp", ScenePictureFormat::kPng, ScenePictureFormat::kBitmap},
        {"scene.BMP", ScenePictureFormat::kPng, ScenePictureFormat::kBitmap},
        {"scene", ScenePictureFormat::kBitmap, ScenePictureFormat::kBitmap},
        {"scene", ScenePictureFormat::kPng, ScenePictureFormat::kPng},
        {"scene.png.txt", ScenePictureFormat::kBitmap, ScenePictureFormat::kBitmap},
        {"png", ScenePictureFormat::kBitmap, ScenePictureFormat::kBitmap},
        {".png", ScenePictureFormat::kBitmap, ScenePictureFormat::kPng},
        {"", ScenePictureFormat::kBitmap, ScenePictureFormat::kBitmap},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PictureFormatOf(c.name, c.otherwise), c.expected) << c.name;
    }
}

// A PNG holds the same pixels as the bitmap; the bitmap's bytes are WriteBitmap's.
TEST(SceneFileTest, APngPictureHoldsTheScenesPixels) {
    QTemporaryDir dir;
    QImage image(639, 461, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        }
    }
    const std::string png = dir.filePath("scene.png").toStdString();
    const std::string bmp = dir.filePath("scene.bmp").toStdString();
    const std::string plain = dir.filePath("plain.bmp").toStdString();
    ASSERT_EQ(WritePicture(image, png, ScenePictureFormat::kPng), std::nullopt);
    ASSERT_EQ(WritePicture(image, bmp, ScenePictureFormat::kBitmap), std::nullopt);
    ASSERT_TRUE(SaveBitmap(image, plain));
    const QByteArray bytes = FileBytes(QString::fromStdString(png));
    EXPECT_EQ(bytes.left(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
    QImage read(QString::fromStdString(png));
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), image);
    EXPECT_EQ(FileBytes(QString::fromStdString(bmp)), FileBytes(QString::fromStdString(plain)));
    // A failure names its cause and leaves nothing.
    const auto failed = WritePicture(image, dir.filePath("missing/scene.png").toStdString(),
                                     ScenePictureFormat::kPng);
    ASSERT_TRUE(failed.has_value());
    EXPECT_FALSE(failed->empty());
}

// Saves with the process allowed to write files of at most `limit` bytes, as on a full disk: the
// write fails part of the way through.
bool SaveUnderFileSizeLimit(const QImage& image, const std::string& fileName, rlim_t limit) {
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = limit;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);  // a failed write, not a killed process
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = SaveBitmap(image, fileName);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    return saved;
}

TEST(SceneFileTest, AFailedSaveKeepsThePreviousFileAndLeavesNoTemporaryFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("scene.bmp");
    ASSERT_TRUE(SaveBitmap(Solid(8, 8, kSky), file.toStdString()));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.bmp"));
    const QByteArray previous = FileBytes(file);
    const auto entries = [&] {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    const QStringList before = entries();
    const QImage scene = Scene().Image();  // 884 kB as a bitmap

    // Fails half-way through the picture.
    EXPECT_FALSE(SaveUnderFileSizeLimit(scene, file.toStdString(), 4096));
    EXPECT_EQ(FileBytes(file), previous);
    EXPECT_EQ(entries(), before);
    // Cannot even start: the name is a folder's.
    EXPECT_FALSE(SaveBitmap(scene, dir.filePath("folder.bmp").toStdString()));
    EXPECT_TRUE(QFileInfo(dir.filePath("folder.bmp")).isDir());
    EXPECT_EQ(entries(), before);

    // A save that succeeds replaces the picture whole.
    ASSERT_TRUE(SaveBitmap(scene, file.toStdString()));
    EXPECT_EQ(QImage(file).convertToFormat(QImage::Format_RGB32), scene);
    EXPECT_EQ(entries(), before);
}

}  // namespace
}  // namespace tirhan
