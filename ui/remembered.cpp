/*
 * Stores the user's choices in an INI file through QSettings and checks what it reads before using
 * it, since the file may be old or edited by hand. Program asks for the kept values at start-up;
 * after that, signal connections and an event filter record changes as they happen. The setters
 * change the QSettings object, and Write brings the file up to date. Without a file name there is
 * no QSettings object, and each method then does nothing or answers that nothing is kept.
 * FolderMemory, at the end, wraps another Dialogs and uses the same store to choose where file
 * dialogs start.
 */
#include "ui/remembered.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QWidget>
#include <algorithm>
#include <iterator>
#include <utility>

#include "ui/main_window.h"
#include "ui/observation_window.h"
#include "ui/run_stops.h"

namespace tirhan::ui {

namespace {

const QString kPace = QStringLiteral("pace/ticksPerSecond");
const QString kGeometry = QStringLiteral("observation/geometry");
const QString kFrame = QStringLiteral("observation/frame");
const QString kAbsolute = QStringLiteral("observation/absoluteCounts");
const QString kLargePalette = QStringLiteral("observation/largePalette");
const QString kWhenExtinct = QStringLiteral("stops/whenExtinct");
const QString kWritten = QStringLiteral("stops/written");
const QString kSound = QStringLiteral("sound/on");
// A prefix, unlike the keys above: the kind of file is appended, giving for example "folders/bmp".
const QString kFolders = QStringLiteral("folders/");
const QString kFilters = QStringLiteral("filters/");

// Whether `frame` lies wholly within the part of a screen that windows may take, or covers a
// screen exactly (full screen).
bool OnAScreen(const QRect& frame) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&frame](const QScreen* screen) {
        // Each screen is tested alone, so a frame spread over two is refused. On a 1920x1080
        // screen with a 40-pixel panel on top, a frame from y = 0 of 600x400 fails the first test,
        // while one of exactly 1920x1080 passes the second.
        return screen->availableGeometry().contains(frame) || screen->geometry() == frame;
    });
}

// A switch as the settings file holds it; none for anything else.
std::optional<bool> Switch(const QSettings& settings, const QString& key) {
    // QSettings writes a bool to an INI file as the word true or false, and a bool set in this run
    // turns into the same text. A missing key gives an empty string, so it ends as none, as would
    // "1" or "yes".
    const QString text = settings.value(key).toString();
    if (text == QLatin1String("true") || text == QLatin1String("false")) {
        return text == QLatin1String("true");
    }
    return std::nullopt;
}

}  // namespace

// The temporary QSettings is only asked for its path. The organisation and application names make
// up that path, so they must be set before this is called.
QString Remembered::UserFile() {
    // The native form on Linux is the INI form, in a file named .conf.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope,
                     QCoreApplication::organizationName(), QCoreApplication::applicationName())
        .fileName();
}

Remembered::Remembered(const QString& file) {
    // settings_ stays null for an empty name; the other methods test it before they touch the
    // store.
    if (!file.isEmpty()) {
        settings_ = std::make_unique<QSettings>(file, QSettings::IniFormat);
    }
}

Remembered::~Remembered() {
    Write();
}

void Remembered::Write() {
    if (settings_) {
        // Besides writing pending values, sync takes in what another running copy has written to
        // the file meanwhile.
        settings_->sync();
    }
}

std::optional<int> Remembered::Pace() const {
    if (!settings_) {
        return std::nullopt;
    }
    bool ok = false;
    const int pace = settings_->value(kPace).toInt(&ok);
    // The flag tells a missing or unreadable value from a kept 0, which is itself a pace. A number
    // that is not in kSpeeds is refused as well.
    if (!ok || std::find(std::begin(kSpeeds), std::end(kSpeeds), pace) == std::end(kSpeeds)) {
        return std::nullopt;
    }
    return pace;
}

void Remembered::WatchPace(const SimulationTimer& timer) {
    // The starting pace counts as kept, so one given on the command line is not written by itself.
    // stateChanged also comes for a pause or a stop; the comparison lets only a new pace through.
    keptPace_ = timer.ticksPerSecond();
    connect(&timer, &SimulationTimer::stateChanged, this, [this, &timer] {
        if (settings_ && timer.ticksPerSecond() != keptPace_) {
            keptPace_ = timer.ticksPerSecond();
            settings_->setValue(kPace, keptPace_);
        }
    });
}

std::optional<bool> Remembered::Sound() const {
    return settings_ ? Switch(*settings_, kSound) : std::nullopt;
}

void Remembered::KeepSound(bool on) {
    if (settings_) {
        settings_->setValue(kSound, on);
    }
}

void Remembered::RestoreStops(RunStops& stops) const {
    if (!settings_) {
        return;
    }
    // A missing switch leaves the value `stops` already has, whereas the written conditions are
    // set in any case, to empty text when none are kept.
    if (const auto extinct = Switch(*settings_, kWhenExtinct)) {
        stops.SetWhenExtinct(*extinct);
    }
    // Text that no longer reads as conditions is passed over: the field starts empty.
    stops.SetWritten(settings_->value(kWritten).toString().toStdString());
}

void Remembered::KeepStops(const RunStops& stops) {
    if (settings_) {
        settings_->setValue(kWhenExtinct, stops.WhenExtinct());
        settings_->setValue(kWritten, QString::fromStdString(stops.WrittenText()));
    }
}

void Remembered::Attach(ObservationWindow& window, const RunStops& stops) {
    if (!settings_) {
        return;
    }
    window.SetFirstPlace([this](QWidget& w) { return RestorePlace(w); });
    const auto follow = [this](QAction* action, const QString& key) {
        if (action == nullptr) {
            return;
        }
        // Done before the connection below, so restoring a switch does not write it back, while
        // handlers connected earlier still see the change. Without a kept value the action stays
        // as it is.
        action->setChecked(Switch(*settings_, key).value_or(action->isChecked()));
        connect(action, &QAction::toggled, this,
                [this, key](bool on) { settings_->setValue(key, on); });
    };
    follow(window.findChild<QAction*>(QStringLiteral("AbsoluteCounts")), kAbsolute);
    follow(window.LargePaletteSwitch(), kLargePalette);
    // After the window's own handlers, which set the conditions.
    connect(window.StopWhenExtinct(), &QCheckBox::toggled, this,
            [this, &stops] { KeepStops(stops); });
    // editingFinished comes on Enter or when the field loses the keyboard, so half-typed
    // conditions are not stored at each key. `stops` is held by reference and must live as long as
    // these signals can come.
    connect(window.StopConditions(), &QLineEdit::editingFinished, this,
            [this, &stops] { KeepStops(stops); });
    window.installEventFilter(this);
}

bool Remembered::eventFilter(QObject* watched, QEvent* event) {
    // Put away (Esc, its close button, the program's end): not minimised, which the window
    // manager tells as a spontaneous hide.
    // A window being destroyed is no longer one (its hiding then is not the user's).
    auto* window = qobject_cast<ObservationWindow*>(watched);
    if (window != nullptr && event->type() == QEvent::Hide && !event->spontaneous()) {
        KeepPlace(*window);
    }
    // The base class answers false, so the window still gets the event: this filter only watches.
    return QObject::eventFilter(watched, event);
}

void Remembered::KeepPlace(const QWidget& window) {
    if (settings_) {
        // The geometry is an opaque block that only restoreGeometry reads. The frame is stored
        // beside it as a plain rectangle so that RestorePlace can test it against the screens.
        settings_->setValue(kGeometry, window.saveGeometry());
        settings_->setValue(kFrame, window.frameGeometry());
    }
}

bool Remembered::RestorePlace(QWidget& window) const {
    if (!settings_) {
        return false;
    }
    const QByteArray geometry = settings_->value(kGeometry).toByteArray();
    const QRect frame = settings_->value(kFrame).toRect();
    // A window kept at x = 2500 on a second screen is refused once only a 1920-wide screen
    // remains. Nothing has been moved at this point, so false leaves the window where it was.
    if (geometry.isEmpty() || !frame.isValid() || !OnAScreen(frame)) {
        return false;
    }
    return window.restoreGeometry(geometry);
}

QString Remembered::Folder(const QString& kind) const {
    // Returned as stored; whether the folder still exists is for FolderMemory::Usable to find out.
    return settings_ ? settings_->value(kFolders + kind).toString() : QString();
}

void Remembered::KeepFolder(const QString& kind, const QString& folder) {
    if (settings_) {
        settings_->setValue(kFolders + kind, folder);
    }
}

QString Remembered::Filter(const QString& kind) const {
    return settings_ ? settings_->value(kFilters + kind).toString() : QString();
}

void Remembered::KeepFilter(const QString& kind, const QString& filter) {
    if (settings_) {
        settings_->setValue(kFilters + kind, filter);
    }
}

// --- The file dialogs' folders -------------------------------------------------------------------

namespace {

bool Within(const QString& folder, const QString& outer) {
    if (outer.isEmpty()) {
        return false;
    }
    // Canonical paths resolve links and "..", so a folder reached by another route is still
    // recognised. They are empty for a path that does not exist, which then counts as not within.
    const QString inner = QFileInfo(folder).canonicalFilePath();
    const QString around = QFileInfo(outer).canonicalFilePath();
    // The added slash keeps neighbours apart: "/app/Source" lies within "/app", but "/app2" does
    // not.
    return !inner.isEmpty() && !around.isEmpty() &&
           (inner == around || inner.startsWith(around + QLatin1Char('/')));
}

// Stands in front of another Dialogs. A file dialog passes through Started, which chooses its
// folder and filter entry, then the inner seam, then Kept, which records the answer; messages and
// documents go straight through.
class FolderMemory : public Dialogs {
public:
    FolderMemory(std::unique_ptr<Dialogs> inner, Remembered& remembered,
                 std::function<QStringList()> programFolders)
        : inner_(std::move(inner)),
          remembered_(remembered),
          programFolders_(std::move(programFolders)) {}

    void Message(QWidget* parent, BoxIcon icon, const QString& caption,
                 const QString& text) override {
        inner_->Message(parent, icon, caption, text);
    }
    QString OpenFileName(QWidget* parent, const FileDialogSettings& settings) override {
        const FileDialogSettings started = Started(settings);
        // An open dialog does not tell the filter used, so the choice carries an empty one and
        // Kept records only the folder.
        return Kept(settings, {inner_->OpenFileName(parent, started), QString()}).name;
    }
    QString SaveFileName(QWidget* parent, const FileDialogSettings& settings) override {
        // Goes through SaveFile so that the filter entry is remembered even though this caller
        // asks only for the name.
        return SaveFile(parent, settings).name;
    }
    FileChoice SaveFile(QWidget* parent, const FileDialogSettings& settings) override {
        const FileDialogSettings started = Started(settings);
        return Kept(settings, inner_->SaveFile(parent, started));
    }
    void OpenDocument(const QString& path) override { inner_->OpenDocument(path); }

private:
    static QString Kind(const FileDialogSettings& settings) {
        // The suffix in small letters names the kind, so "BMP" and "bmp" share one folder; dialogs
        // without a suffix share "any".
        return settings.defaultSuffix.isEmpty() ? QStringLiteral("any")
                                                : settings.defaultSuffix.toLower();
    }
    static QStandardPaths::StandardLocation UserFolder(const QString& kind) {
        static const QStringList pictures{QStringLiteral("bmp"), QStringLiteral("png"),
                                          QStringLiteral("svg")};
        return pictures.contains(kind) ? QStandardPaths::PicturesLocation
                                       : QStandardPaths::DocumentsLocation;
    }

    // Whether a folder may be a dialog's start: one that exists, outside the program's own.
    bool Usable(const QString& folder) const {
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            return false;
        }
        const QStringList own = programFolders_();
        // An empty entry in the list excludes nothing, because Within answers false for it;
        // SourceDir may still be empty early on.
        return std::none_of(own.begin(), own.end(),
                            [&folder](const QString& outer) { return Within(folder, outer); });
    }

    FileDialogSettings Started(FileDialogSettings settings) const {
        const QString kind = Kind(settings);
        const QString filter = remembered_.Filter(kind);
        // The caller's own preselection wins. A kept entry must match one of the offered entries
        // exactly; if its wording has changed since, the dialog starts on its first entry.
        if (settings.selectedFilter.isEmpty() &&
            settings.filter.split(QStringLiteral(";;")).contains(filter)) {
            settings.selectedFilter = filter;
        }
        const QString last = remembered_.Folder(kind);
        if (Usable(last)) {
            settings.folder = last;
            return settings;
        }
        const QString own = QStandardPaths::writableLocation(UserFolder(kind));
        // The caller's folder is replaced in every case: by the last one used, else the user's
        // pictures or documents, else the home folder, which is taken without a test.
        settings.folder = Usable(own) ? own : QDir::homePath();
        return settings;
    }

    FileChoice Kept(const FileDialogSettings& settings, FileChoice choice) {
        // A cancelled dialog has an empty name and changes nothing.
        if (!choice.name.isEmpty()) {
            const QString folder = QFileInfo(choice.name).absolutePath();
            // A file chosen inside the program's folders leaves the earlier kept folder in place,
            // but its filter entry is still remembered below.
            if (Usable(folder)) {
                remembered_.KeepFolder(Kind(settings), folder);
            }
            if (!choice.filter.isEmpty()) {
                remembered_.KeepFilter(Kind(settings), choice.filter);
            }
        }
        return choice;
    }

    std::unique_ptr<Dialogs> inner_;
    // Not owned: it must outlive this object, which is why Program declares its Remembered before
    // the dialog seam.
    Remembered& remembered_;
    std::function<QStringList()> programFolders_;
};

}  // namespace

std::unique_ptr<Dialogs> RememberFolders(std::unique_ptr<Dialogs> inner, Remembered& remembered,
                                         std::function<QStringList()> programFolders) {
    return std::make_unique<FolderMemory>(std::move(inner), remembered, std::move(programFolders));
}

}  // namespace tirhan::ui
