// Shared fixtures of the window tests: a dialog seam that answers from a script and records
// what was shown, a player that never needs a sound device, and a program over a temporary
// asset folder.
#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "scene/artwork.h"
#include "scene/cue_sounds.h"
#include "scene/scene.h"
#include "scene/sound.h"
#include "ui/platform.h"
#include "ui/program.h"

namespace tirhan::ui::testing {

struct ShownBox {
    BoxIcon icon;
    QString caption;
    QString text;
    bool parentVisible;  // whether the box's parent window was visible while it was shown
};

// Answers every dialog without a person. File dialogs take the next scripted answer (an empty
// string = cancelled); message boxes are recorded and closed at once, after running `whileShown`
// (which may, for instance, let the event loop run to see that the timer ticks under the box).
class ScriptedDialogs : public Dialogs {
public:
    void Message(QWidget* parent, BoxIcon icon, const QString& caption,
                 const QString& text) override {
        boxes.push_back({icon, caption, text, parent != nullptr && parent->isVisible()});
        if (whileShown) {
            whileShown();
        }
    }
    QString OpenFileName(QWidget*, const FileDialogSettings& settings) override {
        fileDialogs.push_back(settings);
        return Next();
    }
    QString SaveFileName(QWidget* parent, const FileDialogSettings& settings) override {
        fileDialogs.push_back(settings);
        saveParents.push_back(parent);
        return Next();
    }
    // The name as SaveFileName answers it, under the next scripted filter entry (none left: the
    // one preselected).
    FileChoice SaveFile(QWidget* parent, const FileDialogSettings& settings) override {
        const QString name = SaveFileName(parent, settings);
        QString filter = PreselectedFilter(settings);
        if (!filterAnswers.empty()) {
            filter = filterAnswers.front();
            filterAnswers.pop_front();
        }
        return {name, name.isEmpty() ? QString() : filter};
    }
    void OpenDocument(const QString& path) override { documents.push_back(path); }

    QString Next() {
        if (answers.empty()) {
            return {};
        }
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<QString> answers;
    std::deque<QString> filterAnswers;  // the filter entry of each save dialog, in turn
    std::vector<ShownBox> boxes;
    std::vector<FileDialogSettings> fileDialogs;
    std::vector<QWidget*> saveParents;  // the parent of each save dialog
    QStringList documents;
    std::function<void()> whileShown;
};

// For the real seam: waits, inside the modal loop of a box or dialog that is about to open, until
// the modal widget is a shown T, then hands it to `answer`, which must close it. After `patience`
// milliseconds without one, whatever modal widget is up is closed, so that the test goes on (and
// fails). Returns the watch, which ends by itself; deleting it ends it sooner.
template <typename T>
QTimer* WhenModalShows(std::function<void(T&)> answer, int patience = 5000) {
    auto* poll = new QTimer;
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, answer, waited, patience] {
        auto* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        if (modal != nullptr && modal->isVisible()) {
            poll->deleteLater();
            poll->stop();
            answer(*modal);
        } else if (waited->elapsed() > patience) {
            poll->deleteLater();
            poll->stop();
            if (QWidget* stuck = QApplication::activeModalWidget()) {
                stuck->close();
            }
        }
    });
    poll->start(10);
    return poll;
}

// A player that opens anything and is never playing (every cue goes through).
class SilentPlayer : public CuePlayer {
public:
    explicit SilentPlayer(QStringList* log = nullptr) : log_(log) {}
    bool Open(const std::string& fileName, std::string&) override {
        if (log_ != nullptr) {
            log_->push_back("open " + QString::fromStdString(fileName));
        }
        return true;
    }
    void Close() override {}
    bool Play(std::string&) override {
        if (log_ != nullptr) {
            log_->push_back("play");
        }
        return true;
    }
    std::int64_t Position() override { return 0; }
    std::int64_t Length() override { return 100; }

private:
    QStringList* log_;
};

// A program folder with a complete asset folder: the six pictures and the three sounds.
class ProgramFolder {
public:
    ProgramFolder() {
        const QString source = dir.path() + "/Source/";
        QDir().mkpath(source);
        const std::string s = source.toStdString();
        for (const bool day : {false, true}) {
            const std::string prefix = s + (day ? "Day" : "Night");
            SaveBitmap(DrawSky(day), prefix + "Sky.bmp");
            SaveBitmap(DrawWater(day), prefix + "Water.bmp");
            SaveBitmap(DrawGround(day), prefix + "Ground.bmp");
        }
        for (const CueSound cue : {CueSound::Go, CueSound::Food, CueSound::Div}) {
            QFile file(source + CueFileName(cue));
            file.open(QIODevice::WriteOnly);
            const std::vector<std::uint8_t> bytes = CueWavFile(cue);
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<qint64>(bytes.size()));
        }
    }
    QString ProgramPath() const { return dir.path() + "/tirhan"; }
    QString SourceDir() const { return dir.path() + "/Source/"; }
    QString Path(const QString& name) const { return dir.path() + "/" + name; }

    QTemporaryDir dir;
};

// A program as the desktop starts it, with the scripted seam and the silent player (or the one
// given), over its own program folder or one the test made (drawing a folder's pictures is the
// slow part of set-up), at the default pace or the one given (0: as fast as it goes), keeping
// nothing between runs unless given a settings file (then the default pace is the one kept).
struct TestProgram {
    explicit TestProgram(const QString& planetFile = {}, const ProgramFolder* existing = nullptr,
                         std::unique_ptr<CuePlayer> player = nullptr,
                         int ticksPerSecond = SimulationTimer::kDefaultTicksPerSecond,
                         const QString& settingsFile = {})
        : ownFolder(existing == nullptr ? std::make_unique<ProgramFolder>() : nullptr),
          folder(existing != nullptr ? *existing : *ownFolder) {
        auto scripted = std::make_unique<ScriptedDialogs>();
        dialogs = scripted.get();
        ProgramOptions options;
        options.programPath = folder.ProgramPath();
        options.planetFile = planetFile;
        options.ticksPerSecond = ticksPerSecond;
        options.settingsFile = settingsFile;
        // Another pace is given as the command line gives it: it wins over one kept.
        options.paceGiven = ticksPerSecond != SimulationTimer::kDefaultTicksPerSecond;
        if (player == nullptr) {
            player = std::make_unique<SilentPlayer>(&playerLog);
        }
        program = std::make_unique<Program>(options, std::move(scripted), std::move(player));
        program->SetLeave([this] { ++endings; });  // the test process goes on
    }

    std::unique_ptr<ProgramFolder> ownFolder;
    const ProgramFolder& folder;
    QStringList playerLog;
    ScriptedDialogs* dialogs = nullptr;
    int endings = 0;  // how many times the program would have ended
    std::unique_ptr<Program> program;
};

}  // namespace tirhan::ui::testing
