// The simulation window TForm1 under the offscreen platform: saving and loading planets and saving
// the picture through the scripted dialog seam.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <vector>

#include <sys/stat.h>

#include "persist/planet_file.h"
#include "sim/simulation.h"
#include "tests/main_window_support.h"
#include "tests/ui_support.h"
#include "tools/quiet_host.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"
#include "ui/main_window.h"
#include "ui/observation_texts.h"
#include "ui/program.h"
#include "ui/start_dialog.h"

using namespace tirhan;
using namespace tirhan::ui;
using namespace tirhan::ui::testing;

// Drives the window's file commands from menu item to result. Each test builds its own Harness,
// puts the world into a known state, queues an answer for the coming file dialog and triggers a
// menu item by name. It then inspects the recorded dialogs and message boxes, the files on disk,
// the world and the timer. The answer has to be queued before the trigger, because the command
// asks for its file while it runs. Saved worlds are loaded again and compared, pictures are
// checked down to their header fields, and a failed or refused operation must show one box naming
// the path.
class MainWindowFilesTest : public QObject {
    Q_OBJECT

private slots:
    // The tests open and close windows inside one application object. Without this, closing the
    // last visible window would ask that shared application to quit.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // --- Files ---------------------------------------------------------------------------
    void savePlanet();
    // Qt Test does not run a slot ending in _data as a test. It calls it first to fill the table,
    // then runs the slot of the same name once per row.
    void loadPlanet_data();
    void loadPlanet();
    void loadPlanetCancelled();
    void loadPlanetFails_data();
    void loadPlanetFails();
    void savePicture_data();
    void savePicture();
    void saveExperiment();
    void saveExperimentFails();
    void loadWhilePausedShowsTheLoadedWorld();
    void savesRefuseWhatIsNoFile_data();
    void savesRefuseWhatIsNoFile();
};

// --- Files ---------------------------------------------------------------------------------------
void MainWindowFilesTest::savePlanet() {
    Harness h;
    World& w = h.world();
    w = SamplePlanet(true);
    // The assignment above replaced the whole world, its source folder included, so the folder is
    // put back. The dialog is expected to open there.
    w.SourceDir = h.folder.SourceDir().toStdString();
    // The world was changed behind the window's back, so the menu marks have to be brought into
    // line with it before a command runs.
    h.form().SyncMarks();
    const QString path = h.Path("saved.yelt");
    h.dialogs->answers.push_back(path);

    h.trigger("N32");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    const FileDialogSettings& settings = h.dialogs->fileDialogs[0];
    QCOMPARE(settings.folder, h.folder.SourceDir());
    QCOMPARE(settings.defaultSuffix, QStringLiteral("yelt"));
    QCOMPARE(settings.filter, PlanetFilter());
    // Qt separates the entries of a filter string with two semicolons, so the split gives one
    // string per file type: the planet files first, then all files.
    const QStringList entries = settings.filter.split(";;");
    QCOMPARE(entries.size(), 2);
    QVERIFY2(entries[0].startsWith(QStringLiteral("Файлы \"Тирхана\"")) &&
                 entries[0].endsWith(QStringLiteral("(*.yelt)")),
             qPrintable(entries[0]));
    QVERIFY2(entries[1].startsWith(QStringLiteral("Все файлы")), qPrintable(entries[1]));
    QVERIFY(settings.title.isEmpty());
    QVERIFY(h.dialogs->boxes.empty());
    QCOMPARE(h.form().Timer1().interval(), 0);  // saving leaves the timer alone

    // The file is read into a fresh start world, not into the one that was saved, so a value
    // missing from the file cannot pass by being there already.
    World back = ProgramStartWorld();
    // The result is empty on success and holds the error otherwise, which is why the message is
    // read only when there is one.
    const auto error = LoadWorld(back, path.toStdString());
    QVERIFY2(!error, error ? error->Message().c_str() : "");
    const QString differences = PlanetDifferences(back, w);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));

    // Cancelled: nothing is written.
    const QString other = h.Path("never.yelt");
    // An empty string is how the scripted dialog plays a user who presses Cancel.
    h.dialogs->answers.push_back(QString());
    h.trigger("N32");
    // The record of dialogs grows over the whole test, so the cancelled one is the second entry.
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{2});
    QVERIFY(!QFile::exists(other));
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowFilesTest::loadPlanet_data() {
    // Both variants are run so that a load has to set marks as well as clear them. With one
    // variant alone, a load that moved marks in one direction could still pass.
    QTest::addColumn<bool>("opposite");
    QTest::newRow("marks opposite to the start") << true;
    QTest::newRow("marks as at the start") << false;
}

void MainWindowFilesTest::loadPlanet() {
    QFETCH(bool, opposite);
    Harness h;
    const World planet = SamplePlanet(opposite);
    const QString path = WritePlanet(planet, h.Path("planet.yelt"));

    // Every stored mark stands the other way before the load.
    const QString stored[] = {"N21", "N5", "N22", "N28", "N23", "N34"};
    // Triggering an item flips its mark, so items that already agree with the planet are triggered
    // once and the others are left alone. After that a correct mark can come only from the load.
    for (const QString& name : stored) {
        if (h.item(name)->isChecked() == WorldMark(planet, name)) {
            h.trigger(name);
        }
        QVERIFY(h.item(name)->isChecked() != WorldMark(planet, name));
    }
    // A planet file does not carry this countdown, so the load must leave the window's own value
    // standing. A recognisable 9 is set here and looked for again afterwards.
    const Word countdown = 9;
    h.world().FoodCountdown = countdown;
    QCOMPARE(h.form().Timer1().interval(), 0);

    h.dialogs->answers.push_back(path);
    h.trigger("N33");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    const FileDialogSettings& settings = h.dialogs->fileDialogs[0];
    QCOMPARE(settings.folder, h.folder.SourceDir());
    QCOMPARE(settings.defaultSuffix, QStringLiteral("yelt"));
    QCOMPARE(settings.filter, PlanetFilter());
    QVERIFY(settings.title.isEmpty());
    QVERIFY(h.dialogs->boxes.empty());

    const QString differences = PlanetDifferences(h.world(), planet);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    QCOMPARE(h.world().FoodCountdown, countdown);
    for (const QString& name : stored) {
        QCOMPARE(h.item(name)->isChecked(), WorldMark(planet, name));
        QCOMPARE(WorldMark(h.world(), name), WorldMark(planet, name));
    }
    // The feeding marks run against their flags: the mark says that they do not want to eat, so it
    // is set when the flag is 0. N34 below runs the same way as its flag and is set at 1.
    QCOMPARE(h.item("N28")->isChecked(), h.world().CreaturesFeed == 0);
    QCOMPARE(h.item("N23")->isChecked(), h.world().MonstersFeed == 0);
    QCOMPARE(h.item("N34")->isChecked(), h.world().StrictHalving == 1);
    // A successful load starts the run: the interval goes from the 0 checked before the command to
    // 1.
    QCOMPARE(h.form().Timer1().interval(), 1);
    // Puts the interval back to the 0 it had before the load, so the run does not go on while the
    // harness is taken down.
    h.form().Timer1().setInterval(0);
}

void MainWindowFilesTest::loadPlanetCancelled() {
    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    // A full copy taken before the command, so the comparison at the end covers the world as a
    // whole and not a few chosen fields.
    const World before = w;
    QCOMPARE(h.form().Timer1().interval(), 0);

    h.dialogs->answers.push_back(QString());
    h.trigger("N33");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    QVERIFY(h.dialogs->boxes.empty());
    // Cancelling still sets the interval to 1, although it was 0 before the command. Compare
    // loadPlanetFails, where a load that breaks off leaves it at 0.
    QCOMPARE(h.form().Timer1().interval(), 1);
    const QString differences = WorldDifferences(w, before);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    h.form().Timer1().setInterval(0);
}

void MainWindowFilesTest::loadPlanetFails_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("line");  // the line the report must name; -1 any line; 0 none

    QTest::newRow("letters in a header line") << "letters" << 5;
    QTest::newRow("a value of a creature not a number") << "creature" << 30;
    // The cut falls inside a creature, and the row does not fix which line gets reported. It asks
    // just for some line number above zero.
    QTest::newRow("ends inside a creature") << "truncated" << -1;
    QTest::newRow("no such file") << "missing" << 0;
}

void MainWindowFilesTest::loadPlanetFails() {
    QFETCH(QString, damage);
    QFETCH(int, line);

    Harness h;
    const QString path = h.Path("broken.yelt");
    if (damage != "missing") {
        WritePlanet(SamplePlanet(true), path);
        QList<QByteArray> lines = ReadAll(path).split('\n');
        if (damage == "letters") {
            lines[4] = "abc\r";
        } else if (damage == "creature") {
            lines[29] = "1x5\r";
        } else {
            lines = lines.mid(0, 30);
        }
        WriteAll(path, lines.join('\n'));
    }

    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    h.form().SyncMarks();
    // Starts from a running timer, so that the 0 expected after the failure is a real change and
    // not the starting value.
    h.form().Timer1().setInterval(1);
    // Taken after the marks were synchronised, so it serves for both checks below: the world's
    // fields and the marks shown in the menu.
    const World before = w;

    h.dialogs->answers.push_back(path);
    h.trigger("N33");
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    const ShownBox& box = h.dialogs->boxes[0];
    QCOMPARE(int(box.icon), int(BoxIcon::Critical));
    QVERIFY2(box.text.contains(path), qPrintable(box.text));
    // Picks the line number out of the Russian message. For the missing file the expected line is
    // 0 and neither branch below applies, so there the box need only be critical and name the
    // path.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("строка (\\d+)")).match(box.text);
    if (line > 0) {
        QVERIFY2(match.hasMatch(), qPrintable(box.text));
        QCOMPARE(match.captured(1).toInt(), line);
    } else if (line < 0) {
        QVERIFY2(match.hasMatch() && match.captured(1).toInt() > 0, qPrintable(box.text));
    }

    QCOMPARE(h.form().Timer1().interval(), 0);
    // A file that breaks off halfway must not leave a half-loaded world: the values read before
    // the error may not show up in the window's world.
    const QString differences = WorldDifferences(w, before);
    QVERIFY2(differences.isEmpty(), qPrintable(differences));
    const QString marks[] = {"N21", "N5", "N22", "N28", "N23", "N34"};
    for (const QString& name : marks) {
        QCOMPARE(h.item(name)->isChecked(), WorldMark(before, name));
    }
}

void MainWindowFilesTest::savePicture_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("fileName");  // "" cancelled

    QTest::newRow("bmp name") << "N16"
                              << "scene.bmp";
    // The content does not follow the ending: this row goes through the same byte checks as the
    // bmp row, and the file must stand under exactly the name given.
    QTest::newRow("another ending is still a bitmap") << "N16"
                                                      << "scene.jpg";
    QTest::newRow("no extension") << "N16"
                                  << "scene";
    QTest::newRow("from the pop-up menu") << "N11"
                                          << "popup.bmp";
    QTest::newRow("cancelled") << "N16" << QString();
}

void MainWindowFilesTest::savePicture() {
    QFETCH(QString, item);
    QFETCH(QString, fileName);

    Harness h;
    World& w = h.world();
    SetUsualSettings(w);
    Populate(w, Swimmers());
    h.showForm();
    h.form().Timer1Timer();  // a composed scene
    // The scene is copied before the save, and both images are brought to one pixel format, so the
    // comparison at the end is about colours and not about how they are stored.
    const QImage scene = SceneCopy(h).convertToFormat(QImage::Format_RGB32);

    const QString path = fileName.isEmpty() ? QString() : h.Path(fileName);
    h.dialogs->answers.push_back(path);
    h.trigger(item);

    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    const FileDialogSettings& settings = h.dialogs->fileDialogs[0];
    QCOMPARE(settings.title, QStringLiteral("Сохранение картинки..."));
    QCOMPARE(settings.defaultSuffix, QStringLiteral("bmp"));
    QCOMPARE(settings.folder, h.folder.SourceDir());
    QCOMPARE(settings.filter, PictureFilter());
    QVERIFY2(settings.filter.split(";;").value(0).contains(QStringLiteral("*.bmp")),
             qPrintable(settings.filter));
    QVERIFY(h.dialogs->boxes.empty());
    if (fileName.isEmpty()) {
        // With no name chosen there is no single path to look for, so the whole output folder must
        // be empty.
        QVERIFY(QDir(h.out.path()).isEmpty());
        return;
    }

    // A 24-bit uncompressed Windows bitmap of 639 x 461.
    const QByteArray bytes = ReadAll(path);
    // Bitmap rows are padded to a multiple of four bytes: 639 * 3 = 1917, plus 3 is 1920, and
    // dividing and multiplying by 4 keeps 1920. The file is then 54 + 1920 * 461 = 885174 bytes.
    const int rowBytes = (639 * 3 + 3) / 4 * 4;
    QCOMPARE(bytes.size(), 54 + rowBytes * 461);
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(LittleEndian32(bytes, 2), quint32(bytes.size()));
    // The pixels start right after the two headers, 14 + 40 = 54 bytes, so there is no colour
    // table between them.
    QCOMPARE(LittleEndian32(bytes, 10), 54u);
    QCOMPARE(LittleEndian32(bytes, 14), 40u);
    QCOMPARE(LittleEndian32(bytes, 18), 639u);
    // The height is positive, which in this format means that the rows are stored from the bottom
    // up.
    QCOMPARE(LittleEndian32(bytes, 22), 461u);
    QCOMPARE(LittleEndian16(bytes, 26), quint16(1));
    QCOMPARE(LittleEndian16(bytes, 28), quint16(24));
    QCOMPARE(LittleEndian32(bytes, 30), 0u);

    // It is the scene.
    QImage saved;
    QVERIFY(saved.loadFromData(bytes, "BMP"));
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), scene);
}

// "Сохранить эксперимент..." writes the experiment file through the dialog seam; loaded by the
// menu it gives the same world again, switches that no planet holds included.
void MainWindowFilesTest::saveExperiment() {
    Harness h;
    World& w = h.world();
    w = SamplePlanet(true);
    w.SourceDir = h.folder.SourceDir().toStdString();
    // These values and switches are set by hand so that they differ from what a plain sample
    // planet brings along.
    w.FoodCountdown = 17;
    w.MonsterAppetite = 3;
    w.Rng.Reseed(4242);
    w.Menu.N30 = false;
    w.Menu.N40 = true;
    w.Menu.N41 = true;
    h.form().SyncMarks();
    // The expected text is made before the command runs. The saved file must match it byte for
    // byte, so saving may not disturb the state it writes, the random generator included.
    const std::string expected = ExperimentFileText(w);
    const QString path = h.Path("experiment.yelt");
    h.dialogs->answers.push_back(path);

    h.trigger("N57");
    QCOMPARE(h.dialogs->fileDialogs.size(), std::size_t{1});
    const FileDialogSettings& settings = h.dialogs->fileDialogs[0];
    QCOMPARE(settings.title, texts::ExperimentDialogTitle());
    QCOMPARE(settings.defaultSuffix, QStringLiteral("yelt"));
    QCOMPARE(settings.folder, h.folder.SourceDir());
    const QStringList entries = settings.filter.split(";;");
    QCOMPARE(entries.size(), 2);
    QVERIFY2(entries[0].endsWith(QStringLiteral("(*.yelt)")), qPrintable(entries[0]));
    QVERIFY(h.dialogs->boxes.empty());
    QCOMPARE(h.form().Timer1().interval(), 0);
    QCOMPARE(ReadAll(path).toStdString(), expected);

    // Another world, then the experiment loaded from the menu.
    w.Menu.N30 = true;
    w.Menu.N40 = false;
    w.Menu.N41 = false;
    w.Rng.Reseed(1);
    h.form().SyncMarks();
    h.dialogs->answers.push_back(path);
    // N33 is the same item that loads planets; it has to take an experiment file as well.
    h.trigger("N33");
    QVERIFY(h.dialogs->boxes.empty());
    QCOMPARE(ExperimentFileText(h.world()), expected);
    QVERIFY(!h.item("N30")->isChecked());
    QVERIFY(h.item("N40")->isChecked());
    QVERIFY(h.item("N41")->isChecked());
    h.form().Timer1().setInterval(0);

    // Cancelled: nothing is written.
    h.dialogs->answers.push_back(QString());
    h.trigger("N57");
    QVERIFY(!QFile::exists(h.Path("never.yelt")));
    QVERIFY(h.dialogs->boxes.empty());
}

void MainWindowFilesTest::saveExperimentFails() {
    Harness h;
    World& w = h.world();
    w = SamplePlanet(false);
    w.SourceDir = h.folder.SourceDir().toStdString();
    // The parent folder does not exist and the save must not create it, so the file cannot be
    // opened for writing.
    const QString path = h.Path("no-such-folder/experiment.yelt");
    h.dialogs->answers.push_back(path);
    h.trigger("N57");
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    QVERIFY2(h.dialogs->boxes[0].text.contains(path), qPrintable(h.dialogs->boxes[0].text));
    QVERIFY(!QFile::exists(path));
}

// Loaded while the run is paused, the planet shows at once: the window does not keep the picture
// of the world it replaced until the next step.
void MainWindowFilesTest::loadWhilePausedShowsTheLoadedWorld() {
    Harness h;
    h.world() = SamplePlanet(false);
    h.world().SourceDir = h.folder.SourceDir().toStdString();
    h.form().StartObservation();
    // N44 pauses the observation that was just started, as the check on the next line confirms.
    h.trigger("N44");
    QVERIFY(h.form().Timer1().Paused());
    const QImage before = SceneCopy(h);
    World planet = SamplePlanet(true);
    // The loaded planet is made to differ from the one on screen, so that the two pictures cannot
    // be equal by chance.
    planet.DeathCount = 97;
    const QString path = WritePlanet(planet, h.Path("other.yelt"));
    h.dialogs->answers.push_back(path);
    h.trigger("N33");
    QVERIFY(h.dialogs->boxes.empty());
    // Loading must not end the pause, otherwise the next step would redraw the scene and hide a
    // stale picture.
    QVERIFY(h.form().Timer1().Paused());

    // A second scene, independent of the window, draws the loaded world from the start. Its image
    // is what the window must be showing.
    Scene reference;
    QVERIFY(reference.LoadDaytimePictures(h.world().SourceDir, h.world().Menu.N19).empty());
    // The drawing gets a copy, so whatever it changes does not reach the window's world.
    World copy = h.world();
    QuietHost quiet;
    reference.InitPage(copy, quiet);
    // Rules out a window that kept its old picture; the next line then requires the right new one.
    QVERIFY(SceneCopy(h) != before);
    QCOMPARE(SceneCopy(h), reference.Image());
    h.form().Timer1().setInterval(0);
}

// Every save of the window checks the chosen place as the runner checks its outputs: a pipe or
// a folder is refused with a box naming it and what it is, and is left as it was.
void MainWindowFilesTest::savesRefuseWhatIsNoFile_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<bool>("pipe");
    // Five save commands times two kinds of place give ten rows.
    for (const char* item : {"N16", "N32", "N55", "N56", "N57"}) {
        QTest::addRow("%s into a pipe", item) << QString::fromLatin1(item) << true;
        QTest::addRow("%s into a folder", item) << QString::fromLatin1(item) << false;
    }
}

void MainWindowFilesTest::savesRefuseWhatIsNoFile() {
    QFETCH(QString, item);
    QFETCH(bool, pipe);
    Harness h;
    World& w = h.world();
    w = SamplePlanet(false);
    w.SourceDir = h.folder.SourceDir().toStdString();
    h.form().StartObservation();
    const QString path = h.Path(pipe ? "pipe" : "folder");
    if (pipe) {
        // A plain open for writing on a pipe without a reader waits until one appears, so the
        // command has to look at the kind of place before it opens it.
        QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0600), 0);
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    h.dialogs->answers.push_back(path);
    h.trigger(item);
    QCOMPARE(h.dialogs->boxes.size(), std::size_t{1});
    const QString text = h.dialogs->boxes[0].text;
    // The path must stand in quotation marks, and the text must also say which kind of thing was
    // found there.
    QVERIFY2(text.contains("\"" + path + "\""), qPrintable(text));
    QVERIFY2(text.contains(pipe ? QStringLiteral("это канал") : QStringLiteral("это папка")),
             qPrintable(text));
    const QFileInfo after(path);
    // For the pipe the path must still exist and not have become a regular file; for the folder it
    // must still be a folder.
    QVERIFY(pipe ? !after.isFile() && after.exists() : after.isDir());
    // This listing covers regular files, hidden ones too, but neither pipes nor folders. It is
    // therefore empty unless the refused save left something behind, such as a temporary file.
    QVERIFY(QDir(h.out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// Supplies the main function, which creates the application and runs the slots. The generated
// include below is needed because the class with Q_OBJECT is defined in this source file.
QTEST_MAIN(MainWindowFilesTest)
#include "ui_main_window_files_test.moc"
