// The choices kept between runs: what one program was left with, the next one starts with; a
// place off every screen, an unreadable or unwritable settings file and a folder that is gone
// are passed over; the file dialogs start in the user's folders, never in the asset folder.
//
// The whole suite runs with HOME and XDG_CONFIG_HOME in a folder of its own, so that nothing
// here reads or writes the real user's files, on an offscreen screen of 1600 x 1200.
#include <QAction>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>
#include <memory>
#include <tuple>

#include "observe/csv.h"
#include "tests/main_window_support.h"
#include "ui/lab_window.h"
#include "ui/main_window.h"
#include "ui/observation_feed.h"
#include "ui/observation_texts.h"
#include "ui/observation_window.h"
#include "ui/palette_view.h"
#include "ui/remembered.h"
#include "ui/run_stops.h"
#include "ui/start_dialog.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

namespace {

// A first place is fitted again once the window manager's frame is known (300 ms after it is
// shown); a place is read after that.
constexpr int kPastTheFrameWait = 700;

// The folder standing in for the user's home for the whole run (made before the application).
QTemporaryDir* gHome = nullptr;

QString Home() {
    return gHome->path() + "/home";
}

// A program over the shared asset folder that keeps its choices in `settingsFile`, at the pace
// kept or, as from the command line, the one given.
struct Run : Harness {
    explicit Run(const QString& settingsFile,
                 int ticksPerSecond = SimulationTimer::kDefaultTicksPerSecond,
                 std::unique_ptr<CuePlayer> player = nullptr, const ProgramFolder* folder = nullptr)
        : Harness({}, folder, std::move(player), ticksPerSecond, settingsFile) {}

    ObservationWindow& observer() { return feed().Observer(); }
    QAction* absolute() { return observer().findChild<QAction*>(QStringLiteral("AbsoluteCounts")); }
    // The window shown, and its place once the platform has placed it.
    QRect showObserver() {
        observer().ShowWindow();
        if (!QTest::qWaitForWindowExposed(&observer())) {
            return {};
        }
        QTest::qWait(kPastTheFrameWait);
        return observer().geometry();
    }
};

// The first placement of the observation window, as a program without memory makes it.
QRect FirstPlace() {
    Harness h;
    h.feed().Observer().ShowWindow();
    (void)QTest::qWaitForWindowExposed(&h.feed().Observer());
    QTest::qWait(kPastTheFrameWait);
    return h.feed().Observer().geometry();
}

// A player that finds no output device: sound cannot be switched on.
class NoDevicePlayer : public SilentPlayer {
public:
    bool Preload(const std::vector<std::string>&, std::chrono::milliseconds,
                 std::string& error) override {
        error = "Нет устройства вывода звука";
        return false;
    }
    bool Open(const std::string&, std::string& error) override {
        error = "Нет устройства вывода звука";
        return false;
    }
};

// Every file and folder under `root`, by its path below it.
QStringList FilesUnder(const QString& root) {
    QStringList files;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.push_back(it.next().mid(root.size()));
    }
    files.sort();
    return files;
}

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

class RememberedTest : public QObject {
    Q_OBJECT
private slots:
    void choicesComeBackInTheNextRun();
    void theCommandLinePaceWins();
    void aPlaceOffEveryScreenIsNotRestored();
    void badSettingsFilesStartAsWithout_data();
    void badSettingsFilesStartAsWithout();
    void dialogsStartInTheUsersFolders_data();
    void dialogsStartInTheUsersFolders();
    void lastFolderOfEachKind();
    void noFolderOfTheProgramIsAStart();
    void soundComesBackWhereItCanPlay();
    void theTablesFormAndThePicturesFormatAreKept();
    void nothingIsWrittenOutsideTheConfigurationFolder();
};

void RememberedTest::choicesComeBackInTheNextRun() {
    QTemporaryDir dir;
    const QString file = dir.filePath("config/tirhan.conf");
    QRect place;
    {
        Run first(file);
        first.trigger("N52");  // 1024 ticks a second
        ObservationWindow& window = first.observer();
        first.absolute()->setChecked(true);
        window.LargePaletteSwitch()->setChecked(true);
        window.StopWhenExtinct()->setChecked(false);
        window.StopConditions()->setText(QStringLiteral("ticks:500 dominant:60"));
        emit window.StopConditions()->editingFinished();
        first.showObserver();
        const QSize size = window.minimumSizeHint().expandedTo(QSize(1000, 700)) + QSize(20, 30);
        window.setGeometry(QRect(QPoint(70, 90), size));
        QTRY_COMPARE(window.geometry().size(), size);
        place = window.geometry();
        // The program ends with the window open: its place is kept then.
    }
    QVERIFY2(QFile::exists(file), qPrintable(file));

    Run next(file);
    QCOMPARE(next.form().Timer1().ticksPerSecond(), 1024);
    QVERIFY(next.item("N52")->isChecked());
    QVERIFY(!next.item("N50")->isChecked());
    QVERIFY(!next.form().Stops().WhenExtinct());
    QCOMPARE(next.form().Stops().WrittenText(), std::string("ticks:500 dominant:60"));
    ObservationWindow& window = next.observer();
    QVERIFY(next.absolute()->isChecked());
    QVERIFY(window.LargePaletteSwitch()->isChecked());
    QVERIFY(!window.StopWhenExtinct()->isChecked());
    QCOMPARE(window.StopConditions()->text(), QStringLiteral("ticks:500 dominant:60"));
    QCOMPARE(next.showObserver(), place);
    QVERIFY(window.LargePalette()->isVisible());

    // Put away with Esc and moved nowhere else: the place of the putting away is the one kept.
    const QPoint to = window.pos() + QPoint(40, 30);
    window.move(to);
    QTRY_COMPARE(window.pos(), to);
    const QRect moved = window.geometry();
    window.close();
    next.trigger("N47");  // a pace chosen after the window was put away
    next.program.reset();
    Run third(file);
    QCOMPARE(third.form().Timer1().ticksPerSecond(), 1);
    QCOMPARE(third.showObserver(), moved);
}

void RememberedTest::theCommandLinePaceWins() {
    QTemporaryDir dir;
    const QString file = dir.filePath("tirhan.conf");
    {
        Run first(file);
        first.trigger("N51");  // 256
    }
    {
        Run given(file, 16);
        QCOMPARE(given.form().Timer1().ticksPerSecond(), 16);
        QVERIFY(given.item("N49")->isChecked());
    }
    // The pace given on the command line is not kept: the menu's choice is still there.
    Run later(file);
    QCOMPARE(later.form().Timer1().ticksPerSecond(), 256);
}

void RememberedTest::aPlaceOffEveryScreenIsNotRestored() {
    const QRect first = FirstPlace();
    QTemporaryDir dir;
    const QString file = dir.filePath("tirhan.conf");
    for (const QPoint off : {QPoint(5000, 100), QPoint(100, -3000), QPoint(1500, 1100)}) {
        {
            Run run(file);
            run.showObserver();
            run.observer().move(off);
            QTRY_COMPARE(run.observer().pos(), off);
        }
        Run next(file);
        QVERIFY(next.showObserver().isValid());
        // The first place is fitted again once the frame is known: wait for it to settle.
        QTRY_COMPARE(next.observer().geometry(), first);
    }
}

void RememberedTest::badSettingsFilesStartAsWithout_data() {
    QTest::addColumn<QString>("form");
    QTest::newRow("garbage") << "garbage";
    QTest::newRow("values of the wrong kind") << "wrong";
    QTest::newRow("a pace the menu does not offer") << "pace";
    QTest::newRow("a folder in place of the file") << "folder";
    QTest::newRow("under a file, not a folder") << "under-file";
}

// Each form starts as a program without memory does, the ending writes nothing harmful, and the
// program after it starts the same way.
void RememberedTest::badSettingsFilesStartAsWithout() {
    QFETCH(QString, form);
    const QRect first = FirstPlace();
    QTemporaryDir dir;
    QString file = dir.filePath("tirhan.conf");
    if (form == "garbage") {
        QByteArray junk("[observation]\ngeometry=@ByteArray(\x01\x02\x03)\n\xff\xfe\x00[[[=\n", 40);
        for (int i = 0; i < 200; ++i) {
            junk.append(char(i * 37));
        }
        WriteFile(file, junk);
    } else if (form == "wrong") {
        WriteFile(file,
                  "[pace]\nticksPerSecond=fast\n[observation]\ngeometry=not a geometry\n"
                  "frame=@Rect(0 0 500 400)\nabsoluteCounts=perhaps\n"
                  "[stops]\nwritten=stop when bored\nwhenExtinct=\n[folders]\nyelt=/no/such\n");
    } else if (form == "pace") {
        WriteFile(file, "[pace]\nticksPerSecond=99999999\n");
    } else if (form == "folder") {
        QVERIFY(QDir().mkpath(file));
    } else {
        WriteFile(dir.filePath("plain"), "a file");
        file = dir.filePath("plain/tirhan.conf");
    }
    {
        Run run(file);
        QCOMPARE(run.form().Timer1().ticksPerSecond(), SimulationTimer::kDefaultTicksPerSecond);
        QVERIFY(run.form().Stops().WhenExtinct());
        QCOMPARE(run.form().Stops().WrittenText(), std::string());
        QVERIFY(!run.absolute()->isChecked());
        QCOMPARE(run.showObserver(), first);
        run.trigger("N33");  // cancelled
        QCOMPARE(run.dialogs->fileDialogs.back().folder, Home() + "/Documents");
        run.trigger("N52");
        run.program->End();
        QCOMPARE(run.endings, 1);
    }
    // The next program starts too: with the pace chosen where the file could be written over,
    // as before where it could not.
    Run next(file);
    if (form == "folder" || form == "under-file") {
        QCOMPARE(next.form().Timer1().ticksPerSecond(), SimulationTimer::kDefaultTicksPerSecond);
    } else if (form != "garbage") {
        QCOMPARE(next.form().Timer1().ticksPerSecond(), 1024);
    }
    QVERIFY(!next.showObserver().isNull());
}

void RememberedTest::dialogsStartInTheUsersFolders_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("userFolder");
    QTest::newRow("load a planet") << "N33"
                                   << "Documents";
    QTest::newRow("start dialog's load") << "Button5"
                                         << "Documents";
    QTest::newRow("save a planet") << "N32"
                                   << "Documents";
    QTest::newRow("save an experiment") << "N57"
                                        << "Documents";
    QTest::newRow("save the history") << "N55"
                                      << "Documents";
    QTest::newRow("save the scene") << "N16"
                                    << "Pictures";
    QTest::newRow("save the charts") << "N56"
                                     << "Pictures";
    QTest::newRow("open a lab's plan") << "OpenPlan"
                                       << "Documents";
    QTest::newRow("save a lab's plan") << "SavePlan"
                                       << "Documents";
    QTest::newRow("open a lab's folder") << "OpenFolder"
                                         << "Documents";
    QTest::newRow("save a lab's chart") << "SaveChart"
                                        << "Pictures";
}

// With no folder used yet the dialogs start in the user's folder of their kind, or at home when
// that does not exist; never in the asset folder, writable as it is here.
void RememberedTest::dialogsStartInTheUsersFolders() {
    QFETCH(QString, command);
    QFETCH(QString, userFolder);
    QTemporaryDir dir;
    const QString own = Home() + "/" + userFolder;
    for (const bool exists : {true, false}) {
        if (exists) {
            QVERIFY(QDir().mkpath(own));
        } else {
            QVERIFY(QDir(own).removeRecursively());
        }
        Run run(dir.filePath("tirhan.conf"));
        run.world().SourceDir = run.folder.SourceDir().toStdString();
        if (command == "Button5") {
            run.program->Start();
            run.program->form2()->Button5Click();
        } else if (auto* button = run.program->lab()->findChild<QPushButton*>(command)) {
            button->click();
        } else {
            run.trigger(command);
        }
        QCOMPARE(run.dialogs->fileDialogs.size(), std::size_t{1});
        const FileDialogSettings& settings = run.dialogs->fileDialogs[0];
        QCOMPARE(settings.folder, exists ? own : Home());
        QVERIFY(!settings.folder.startsWith(run.folder.SourceDir().chopped(1)));
    }
    QVERIFY(QDir().mkpath(own));
}

// A file chosen in a folder makes it the start of the next dialog of its kind, in this run and
// the next; the other kinds keep theirs; a chosen file in the asset folder and a kept folder
// that is gone leave the user's folder as the start.
void RememberedTest::lastFolderOfEachKind() {
    QTemporaryDir dir;
    const QString file = dir.filePath("tirhan.conf");
    const QString planets = dir.filePath("lessons/planets");
    const QString pictures = dir.filePath("lessons/pictures");
    QVERIFY(QDir().mkpath(planets));
    QVERIFY(QDir().mkpath(pictures));
    QVERIFY(QDir().mkpath(Home() + "/Documents"));
    QVERIFY(QDir().mkpath(Home() + "/Pictures"));
    const auto lastFolder = [](Run& run) { return run.dialogs->fileDialogs.back().folder; };
    {
        Run run(file);
        run.world().SourceDir = run.folder.SourceDir().toStdString();
        run.dialogs->answers.push_back(planets + "/first.yelt");
        run.trigger("N32");
        QVERIFY(QFile::exists(planets + "/first.yelt"));
        run.trigger("N33");  // cancelled: the open dialog of planets starts there too
        QCOMPARE(lastFolder(run), planets);
        run.trigger("N57");
        QCOMPARE(lastFolder(run), planets);
        run.trigger("N16");
        QCOMPARE(lastFolder(run), Home() + "/Pictures");
        run.dialogs->answers.push_back(pictures + "/scene.bmp");
        run.trigger("N16");
        run.trigger("N16");
        QCOMPARE(lastFolder(run), pictures);
        run.trigger("N55");  // tables are a kind of their own
        QCOMPARE(lastFolder(run), Home() + "/Documents");
    }
    {
        Run run(file);
        run.world().SourceDir = run.folder.SourceDir().toStdString();
        run.trigger("N33");
        QCOMPARE(lastFolder(run), planets);
        run.trigger("N16");
        QCOMPARE(lastFolder(run), pictures);
        // Saved into the asset folder: not a place to start from.
        run.dialogs->answers.push_back(run.folder.SourceDir() + "kept.yelt");
        run.trigger("N32");
        QVERIFY(QFile::remove(run.folder.SourceDir() + "kept.yelt"));
        run.trigger("N33");
        QCOMPARE(lastFolder(run), planets);
    }
    QVERIFY(QDir(dir.filePath("lessons")).removeRecursively());
    Run run(file);
    run.trigger("N33");
    QCOMPARE(lastFolder(run), Home() + "/Documents");
    run.trigger("N16");
    QCOMPARE(lastFolder(run), Home() + "/Pictures");
}

// The program's folder and anything in it are passed over as starts, like the asset folder in it:
// a folder kept there (as by an older program) and a file saved there.
void RememberedTest::noFolderOfTheProgramIsAStart() {
    QTemporaryDir dir;
    const QString file = dir.filePath("tirhan.conf");
    ProgramFolder folder;
    const QString programFolder = folder.dir.path();
    QVERIFY(QDir().mkpath(programFolder + "/lessons"));
    {
        QSettings kept(file, QSettings::IniFormat);
        kept.setValue("folders/yelt", programFolder);
        kept.setValue("folders/bmp", programFolder + "/lessons");
        kept.setValue("folders/csv", folder.SourceDir());
    }
    Run run(file, SimulationTimer::kDefaultTicksPerSecond, nullptr, &folder);
    const auto lastFolder = [&run] { return run.dialogs->fileDialogs.back().folder; };
    run.trigger("N33");
    QCOMPARE(lastFolder(), Home() + "/Documents");
    run.trigger("N16");
    QCOMPARE(lastFolder(), Home() + "/Pictures");
    run.trigger("N55");
    QCOMPARE(lastFolder(), Home() + "/Documents");
    run.dialogs->answers.push_back(programFolder + "/lessons/kept.yelt");
    run.trigger("N32");
    QVERIFY(QFile::exists(programFolder + "/lessons/kept.yelt"));
    run.trigger("N57");
    QCOMPARE(lastFolder(), Home() + "/Documents");
}

// Switched on, sound is on in the next run; where no device plays it, it starts off without a
// word and the switch kept stays on for a run that can play; switched off, it stays off.
void RememberedTest::soundComesBackWhereItCanPlay() {
    QTemporaryDir dir;
    const QString file = dir.filePath("tirhan.conf");
    const auto soundOn = [](Run& run) {
        return run.world().SoundOn != 0 && run.world().Menu.N15 && run.item("N15")->isChecked();
    };
    {
        Run first(file);
        QVERIFY(!soundOn(first));  // nothing kept yet: off, as always
        first.trigger("N15");
        QVERIFY(soundOn(first));
    }
    {
        Run next(file);
        QVERIFY(soundOn(next));
    }
    {
        Run silent(file, SimulationTimer::kDefaultTicksPerSecond,
                   std::make_unique<NoDevicePlayer>());
        QVERIFY(!silent.item("N15")->isEnabled());
        QCOMPARE(silent.world().SoundOn, Flag{0});
        QVERIFY(!silent.item("N15")->isChecked());
        silent.trigger("N15");  // greyed: nothing happens, nothing is kept
        QVERIFY(silent.dialogs->boxes.empty());
    }
    {
        Run again(file);
        QVERIFY(soundOn(again));
        again.trigger("N15");
        QVERIFY(!soundOn(again));
    }
    Run off(file);
    QVERIFY(!soundOn(off));
}

// The table saved under the filter's entry for Russian spreadsheets is in that form, and the next
// table's dialog, in this run and the next, preselects that entry; the scene saved under the PNG
// entry is a PNG picture whatever the name's ending but .bmp, and its dialog keeps that entry too.
void RememberedTest::theTablesFormAndThePicturesFormatAreKept() {
    QTemporaryDir dir;
    const QString file = dir.filePath("tirhan.conf");
    const QString standard = dir.filePath("standard.csv");
    const QString russian = dir.filePath("russian.csv");
    const QString russianEntry = texts::CsvFilter().split(";;").value(1);
    const QString pngEntry = PictureFilter().split(";;").value(1);
    const QString bmpEntry = PictureFilter().split(";;").value(0);
    QVERIFY(russianEntry.contains("*.csv") &&
            russianEntry != texts::CsvFilter().split(";;").value(0));
    QVERIFY(pngEntry.contains("*.png"));
    const auto last = [](Run& run) { return run.dialogs->fileDialogs.back(); };
    {
        Run run(file);
        SetUsualSettings(run.world());
        Populate(run.world(), Swimmers());
        run.form().StartObservation();
        for (int t = 0; t < 5; ++t) {
            run.form().Timer1Timer();
        }
        run.dialogs->answers.push_back(standard);
        run.trigger("N55");
        QCOMPARE(PreselectedFilter(last(run)), texts::CsvFilter().split(";;").value(0));
        run.dialogs->answers.push_back(russian);
        run.dialogs->filterAnswers.push_back(russianEntry);
        run.trigger("N55");
        // The first save's entry, the standard form, is the one the second preselected.
        QCOMPARE(last(run).selectedFilter, texts::CsvFilter().split(";;").value(0));
        QVERIFY(run.dialogs->boxes.empty());
        const QByteArray inStandard = ReadAll(standard);
        const QByteArray inRussian = ReadAll(russian);
        QVERIFY(inStandard.startsWith("tick,creatures,food,"));
        QVERIFY(inRussian.startsWith("tick;creatures;food;"));
        QByteArray converted = inStandard;
        converted.replace(',', ';').replace('.', ',');
        QCOMPARE(inRussian, converted);
        const CsvRead read = ReadHistoryCsv(inRussian.toStdString());
        QVERIFY(!read.fault.has_value());
        QCOMPARE(read.samples.size(), std::size_t{6});  // ticks 0 to 5
        run.trigger("N55");                             // cancelled
        QCOMPARE(last(run).selectedFilter, russianEntry);

        // Pictures: by the name's ending, else by the entry chosen.
        for (const auto& [name, entry, png] :
             {std::tuple{"a.png", QString(), true}, std::tuple{"b.PNG", QString(), true},
              std::tuple{"e.picture", bmpEntry, false}, std::tuple{"c.picture", pngEntry, true},
              std::tuple{"d.bmp", pngEntry, false}}) {
            run.dialogs->answers.push_back(dir.filePath(name));
            if (!entry.isEmpty()) {
                run.dialogs->filterAnswers.push_back(entry);
            }
            run.trigger("N16");
            const QByteArray bytes = ReadAll(dir.filePath(name));
            QVERIFY2(bytes.startsWith(png ? "\x89PNG" : "BM"), name);
            QVERIFY(!QImage::fromData(bytes).isNull());
        }
        QVERIFY(run.dialogs->boxes.empty());
        run.trigger("N16");  // cancelled
        QCOMPARE(last(run).selectedFilter, pngEntry);
    }
    Run next(file);
    next.trigger("N55");
    QCOMPARE(last(next).selectedFilter, russianEntry);
    next.trigger("N16");
    QCOMPARE(last(next).selectedFilter, pngEntry);
}

// A run that changes every kind of choice keeps them in tirhan/tirhan.conf under
// $XDG_CONFIG_HOME and writes nothing else anywhere: not beside the program, not in its asset
// folder, not at home (but for the planet the user saved there).
void RememberedTest::nothingIsWrittenOutsideTheConfigurationFolder() {
    const QString config = gHome->path() + "/config";
    const QString file = Remembered::UserFile();
    QCOMPARE(file, config + "/tirhan/tirhan.conf");
    QFile::remove(file);
    ProgramFolder folder;
    const QStringList programBefore = FilesUnder(folder.dir.path());
    const QStringList homeBefore = FilesUnder(Home());
    const QStringList configBefore = FilesUnder(config);
    {
        Run run(file, SimulationTimer::kDefaultTicksPerSecond, nullptr, &folder);
        run.trigger("N15");
        run.trigger("N51");
        run.observer().StopWhenExtinct()->setChecked(false);
        run.showObserver();
        run.dialogs->answers.push_back(Home() + "/Documents/saved.yelt");
        run.trigger("N32");
        run.program->End();
    }
    QCOMPARE(FilesUnder(folder.dir.path()), programBefore);
    QStringList homeAfter = homeBefore;
    homeAfter.push_back("/Documents/saved.yelt");
    homeAfter.sort();
    QCOMPARE(FilesUnder(Home()), homeAfter);
    QStringList configAfter = configBefore;
    for (const QString& made : {QStringLiteral("/tirhan"), QStringLiteral("/tirhan/tirhan.conf")}) {
        if (!configAfter.contains(made)) {
            configAfter.push_back(made);
        }
    }
    configAfter.sort();
    QCOMPARE(FilesUnder(config), configAfter);
    QSettings kept(file, QSettings::IniFormat);
    QCOMPARE(kept.value("sound/on").toString(), QStringLiteral("true"));
    QCOMPARE(kept.value("pace/ticksPerSecond").toInt(), 256);
    QCOMPARE(kept.value("folders/yelt").toString(), Home() + "/Documents");
}

int main(int argc, char** argv) {
    QTemporaryDir home;
    gHome = &home;
    QDir().mkpath(home.path() + "/home/Documents");
    QDir().mkpath(home.path() + "/home/Pictures");
    qputenv("HOME", (home.path() + "/home").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    const QString screens = home.path() + "/screens.json";
    QFile config(screens);
    if (!config.open(QIODevice::WriteOnly)) {
        return 1;
    }
    config.write(R"({"screens": [{"name": "one", "x": 0, "y": 0, "width": 1600, "height": 1200,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screens).toLocal8Bit());
    // As the desktop program names itself: the settings file's place follows from the names.
    QCoreApplication::setOrganizationName(QStringLiteral("tirhan"));
    QCoreApplication::setApplicationName(QStringLiteral("tirhan"));
    QApplication app(argc, argv);
    RememberedTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ui_remembered_test.moc"
