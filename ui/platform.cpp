#include "ui/platform.h"

#include <QApplication>
#include <QChildEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "scene/artwork.h"
#include "scene/translate.h"
#include "sim/words.h"

namespace tirhan::ui {

namespace {

// The suffix of a filter's first pattern ("Рисунок SVG (*.svg)" gives "svg"); empty for "(*)".
QString FilterSuffix(const QString& filter) {
    const qsizetype open = filter.indexOf(QStringLiteral("(*."));
    if (open < 0) {
        return {};
    }
    const qsizetype start = open + 3;
    qsizetype end = start;
    while (end < filter.size() && filter[end].isLetterOrNumber()) {
        ++end;
    }
    return filter.mid(start, end - start);
}

// Room in a title bar beside the caption: the window icon, three buttons and the frame, as
// window managers draw them at their common sizes.
constexpr int kTitleBarReserve = 112;

// How the file dialogs' lists write a file's time: "5 мая 2024 14:07".
constexpr char kListTimeFormat[] = "d MMM yyyy HH:mm";

bool UserSees(const QWidget* window) {
    if (window == nullptr || !window->isWindow() || !window->isVisible() || window->isMinimized()) {
        return false;
    }
    switch (window->windowType()) {
        case Qt::Popup:
        case Qt::ToolTip:
        case Qt::SplashScreen:
        case Qt::Desktop:
            return false;
        default:
            return true;
    }
}

bool StaysOnTop(const QWidget* window) {
    return window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
}

// The windows of the program in the order they were first shown (QApplication's list of widgets
// has no order).
QList<QWidget*> ProgramWindows() {
    QList<QWidget*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->windowHandle() == window) {
                windows.push_back(widget);
            }
        }
    }
    return windows;
}

bool AnyStayOnTopShown() {
    const QList<QWidget*> windows = QApplication::topLevelWidgets();
    return std::any_of(windows.begin(), windows.end(),
                       [](const QWidget* w) { return UserSees(w) && StaysOnTop(w); });
}

QWidget* BoxParent(QWidget* given) {
    return ChooseBoxParent(given, ProgramWindows(), QApplication::activeWindow());
}

// A box or dialog about to be shown: a title without system buttons, above the windows that
// stay on top while one of them shows, and the keyboard once it is up.
void SetBoxFlags(QDialog& box, bool titleOnly) {
    Qt::WindowFlags flags = box.windowFlags();
    if (titleOnly) {
        flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    }
    flags.setFlag(Qt::WindowStaysOnTopHint, AnyStayOnTopShown());
    box.setWindowFlags(flags);
    QTimer::singleShot(0, &box, [&box] {
        box.raise();
        box.activateWindow();
    });
}

// A message box about to be shown: as SetBoxFlags says, and wide enough for its caption (the
// box sizes itself to its text; a spacer across its bottom keeps the caption whole).
void PrepareBox(QMessageBox& box) {
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        const int width = CaptionWidth(box.windowTitle()) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    SetBoxFlags(box, true);
}

// Prepares the boxes a file dialog shows by itself, such as its question before a file is
// replaced, as the program's own.
class FileDialogBoxes : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ChildPolished) {
            if (auto* box = qobject_cast<QMessageBox*>(static_cast<QChildEvent*>(event)->child())) {
                PrepareBox(*box);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// The file dialog's list with sizes and dates in the program's language: Qt's file model
// writes them in the system's locale, which follows the desktop's language settings.
class LocalisedFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || files == nullptr ||
            (index.column() != 1 && index.column() != 3)) {
            return QIdentityProxyModel::data(index, role);
        }
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        const QLocale locale = ProgramLocale();
        if (index.column() == 3) {
            return locale.toString(info.lastModified(), QString::fromLatin1(kListTimeFormat));
        }
        if (info.isDir()) {
            return QString();
        }
        return FileSize(locale, info.size());
    }

private:
    static QString FileSize(const QLocale& locale, qint64 bytes) {
        if (bytes < 1024) {
            const qint64 last = bytes % 10;
            const bool teen = bytes % 100 >= 11 && bytes % 100 <= 14;
            return QStringLiteral("%1 %2").arg(bytes).arg(
                !teen && last >= 2 && last <= 4 ? Tr("Platform", "байта") : Tr("Platform", "байт"));
        }
        static const char* const kUnits[] = {
            QT_TRANSLATE_NOOP("Platform", "КБ"), QT_TRANSLATE_NOOP("Platform", "МБ"),
            QT_TRANSLATE_NOOP("Platform", "ГБ"), QT_TRANSLATE_NOOP("Platform", "ТБ")};
        double amount = double(bytes) / 1024;
        int unit = 0;
        while (amount >= 1024 && unit + 1 < int(std::size(kUnits))) {
            amount /= 1024;
            ++unit;
        }
        return locale.toString(amount, 'f', amount < 10 ? 2 : (amount < 100 ? 1 : 0)) + ' ' +
               Tr("Platform", kUnits[unit]);
    }
};

// The program's own window for a page the desktop cannot show.
class PageViewer : public QWidget {
public:
    PageViewer() {
        setObjectName(QStringLiteral("PageViewer"));
        setWindowTitle(Tr("Platform", "Справка"));
        browser_ = new QTextBrowser(this);
        browser_->setObjectName(QStringLiteral("PageText"));
        browser_->setOpenExternalLinks(true);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(browser_);
        resize(800, 600);
        connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
            const QString title = browser_->documentTitle();
            setWindowTitle(title.isEmpty() ? Tr("Platform", "Справка") : title);
        });
        auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(close, &QShortcut::activated, this, &QWidget::close);
    }

    void ShowPage(const QString& path) {
        browser_->setSource(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
        Present();
    }

    void ShowMissing(const QString& path) {
        browser_->setSource(QUrl());
        browser_->setHtml(Tr("Platform", "<h3>Страница справки не найдена</h3><p>Нет файла %1.</p>")
                              .arg(QDir::toNativeSeparators(path).toHtmlEscaped()));
        setWindowTitle(Tr("Platform", "Справка"));
        Present();
    }

private:
    void Present() {
        showMaximized();
        raise();
        activateWindow();
    }

    QTextBrowser* browser_ = nullptr;
};

class DesktopDialogs final : public Dialogs {
public:
    explicit DesktopDialogs(PageLauncher launcher) : launcher_(std::move(launcher)) {}

    void Message(QWidget* parent, BoxIcon icon, const QString& caption,
                 const QString& text) override {
        QWidget* over = BoxParent(parent);
        QMessageBox box(over);
        box.setWindowTitle(caption);
        box.setText(text);
        box.setStandardButtons(QMessageBox::Ok);
        switch (icon) {
            case BoxIcon::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case BoxIcon::Stop:
            case BoxIcon::Critical:
                box.setIcon(QMessageBox::Critical);
                break;
        }
        PrepareBox(box);
        box.exec();
        // Give the keyboard back to the window the box stood over (without a window manager
        // nobody else does).
        if (over != nullptr && over->isVisible()) {
            over->activateWindow();
        }
    }

    QString OpenFileName(QWidget* parent, const FileDialogSettings& settings) override {
        QFileDialog dialog(BoxParent(parent), settings.title, settings.folder, settings.filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);  // a name that does not exist is accepted
        return Run(dialog, settings);
    }

    // Asks before a file is replaced (the name with the default suffix added, as it is saved).
    QString SaveFileName(QWidget* parent, const FileDialogSettings& settings) override {
        return SaveFile(parent, settings).name;
    }
    FileChoice SaveFile(QWidget* parent, const FileDialogSettings& settings) override {
        QFileDialog dialog(BoxParent(parent), settings.title, settings.folder, settings.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        const QString name = Run(dialog, settings);
        return {name, name.isEmpty() ? QString() : dialog.selectedNameFilter()};
    }

    void OpenDocument(const QString& path) override {
        // A missing page may be passed over in silence by the desktop: say it here.
        if (!QFileInfo(path).isFile()) {
            Viewer().ShowMissing(path);
            return;
        }
        if (!launcher_.hasViewer() || !launcher_.open(QUrl::fromLocalFile(path))) {
            Viewer().ShowPage(path);
        }
    }

private:
    static QString Run(QFileDialog& dialog, const FileDialogSettings& settings) {
        dialog.setDefaultSuffix(settings.defaultSuffix);
        if (!settings.selectedFilter.isEmpty() &&
            settings.filter.split(QStringLiteral(";;")).contains(settings.selectedFilter)) {
            dialog.selectNameFilter(settings.selectedFilter);
            const QString suffix = FilterSuffix(settings.selectedFilter);
            if (!suffix.isEmpty()) {
                dialog.setDefaultSuffix(suffix);
            }
        }
        // A name typed without a suffix gets the one of the kind of file chosen below it.
        QObject::connect(
            &dialog, &QFileDialog::filterSelected, &dialog,
            [&dialog, &settings](const QString& filter) {
                const QString suffix = FilterSuffix(filter);
                dialog.setDefaultSuffix(suffix.isEmpty() ? settings.defaultSuffix : suffix);
            });
        dialog.setProxyModel(new LocalisedFileModel(&dialog));
        // The detail view's time column as wide as the widest time (September has the longest
        // short name).
        if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
            const QString widest = ProgramLocale().toString(
                QDateTime(QDate(2000, 9, 28), QTime(20, 0)), QString::fromLatin1(kListTimeFormat));
            list->header()->resizeSection(
                3, list->fontMetrics().horizontalAdvance(widest) + 2 * list->indentation());
        }
        FileDialogBoxes boxes;
        dialog.installEventFilter(&boxes);
        SetBoxFlags(dialog, false);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        return dialog.selectedFiles().front();
    }

    PageViewer& Viewer() {
        if (!viewer_) {
            viewer_ = std::make_unique<PageViewer>();
        }
        return *viewer_;
    }

    PageLauncher launcher_;
    std::unique_ptr<PageViewer> viewer_;
};

bool CanWriteIn(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return false;
    }
    // Trying is the only sure test: permissions, read-only mounts and the super-user all count.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".tirhan-XXXXXX")));
    return probe.open();
}

}  // namespace

QString PreselectedFilter(const FileDialogSettings& settings) {
    const QStringList entries = settings.filter.split(QStringLiteral(";;"));
    return entries.contains(settings.selectedFilter) ? settings.selectedFilter : entries.front();
}

FileChoice Dialogs::SaveFile(QWidget* parent, const FileDialogSettings& settings) {
    const QString name = SaveFileName(parent, settings);
    return {name, name.isEmpty() ? QString() : PreselectedFilter(settings)};
}

QString SaveFolder(const QString& preferred, QStandardPaths::StandardLocation userFolder) {
    if (CanWriteIn(preferred)) {
        return preferred;
    }
    const QString own = QStandardPaths::writableLocation(userFolder);
    if (!own.isEmpty() && QFileInfo(own).isDir()) {
        return own;
    }
    return QDir::homePath();
}

PageLauncher DesktopPageLauncher() {
    PageLauncher launcher;
    launcher.hasViewer = [] {
        if (!qEnvironmentVariableIsEmpty("BROWSER") ||
            !qEnvironmentVariableIsEmpty("DEFAULT_BROWSER")) {
            return true;
        }
        const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (query.isEmpty()) {
            return true;  // nobody to ask: the desktop services try on their own
        }
        QProcess process;
        process.start(query, {QStringLiteral("query"), QStringLiteral("default"),
                              QStringLiteral("text/html")});
        if (!process.waitForFinished(3000)) {
            return true;
        }
        return !process.readAllStandardOutput().trimmed().isEmpty();
    };
    launcher.open = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return launcher;
}

std::unique_ptr<Dialogs> MakeDesktopDialogs(PageLauncher launcher) {
    return std::make_unique<DesktopDialogs>(std::move(launcher));
}

QWidget* ChooseBoxParent(QWidget* given, const QList<QWidget*>& windows, const QWidget* active) {
    if (UserSees(given)) {
        return given;
    }
    QWidget* best = nullptr;
    int bestRank = 0;
    for (QWidget* window : windows) {
        if (!UserSees(window)) {
            continue;
        }
        const int rank = (StaysOnTop(window) ? 2 : 0) + (window == active ? 1 : 0);
        if (best == nullptr || rank > bestRank) {
            best = window;
            bestRank = rank;
        }
    }
    return best;
}

int CaptionWidth(const QString& caption) {
    // Title bars set their captions bold in the desktop's font, or in Qt's title-bar font.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(caption) + kTitleBarReserve;
}

QFont FontFittingCaptions(QFont base, const QList<QPair<QString, QSize>>& captions) {
    constexpr double kStep = 0.5;
    constexpr double kSmallest = 5.0;
    const QStyle* style = QApplication::style();
    const auto fits = [&captions, style](const QFont& font) {
        const QFontMetrics metrics(font);
        for (const auto& [caption, size] : captions) {
            QStyleOptionButton option;
            option.rect = QRect(QPoint(0, 0), size);
            option.text = caption;
            option.fontMetrics = metrics;
            const QRect inside = style->subElementRect(QStyle::SE_PushButtonContents, &option);
            const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option);
            if (metrics.horizontalAdvance(caption) > inside.width() - margin ||
                metrics.height() > inside.height()) {
                return false;
            }
        }
        return true;
    };
    double size = base.pointSizeF() > 0 ? base.pointSizeF() : QFontInfo(base).pointSizeF();
    base.setPointSizeF(size);
    while (!fits(base) && size - kStep >= kSmallest) {
        size -= kStep;
        base.setPointSizeF(size);
    }
    return base;
}

void ShowRefusal(Dialogs& dialogs, QWidget* window, const QString& text) {
    window->hide();
    dialogs.Message(window, BoxIcon::Information, Tr("Platform", "Внимание, ошибка..."), text);
    window->show();
    window->activateWindow();
}

void ReportError(Dialogs& dialogs, QWidget* parent, const QString& text) {
    dialogs.Message(parent, BoxIcon::Critical, Tr("Platform", "Тирхан."), text);
}

QLocale ProgramLocale() {
    return ChosenLanguage() == Language::kEnglish ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                  : QLocale(QLocale::Russian, QLocale::Russia);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 64, 256}) {
        icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
    }
    return icon;
}

QString PlanetFilter() {
    return Tr("Platform", "Файлы \"Тирхана\" (*.yelt);;Все файлы (*)");
}

QString PictureFilter() {
    return Tr("Platform", "Точечный рисунок (*.bmp);;Рисунок PNG (*.png);;Все файлы (*)");
}

bool FilterNamesPng(const QString& entry) {
    return FilterSuffix(entry).compare(QLatin1String("png"), Qt::CaseInsensitive) == 0;
}

namespace {

// The longest a batch of ticks keeps the event loop waiting: input and painting come between.
constexpr qint64 kBatchNs = 8'000'000;
// How late a tick may fall before the lost ticks are given up rather than made up (or one
// period, when that is longer).
constexpr qint64 kCatchUpNs = 10'000'000;

}  // namespace

SimulationTimer::SimulationTimer(int ticksPerSecond, QObject* parent)
    : QObject(parent), ticksPerSecond_(ticksPerSecond) {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SimulationTimer::Fire);
    Sync();
}

void SimulationTimer::setInterval(int interval) {
    runState_ = interval == 0 ? 0 : 1;
    Sync();
}

void SimulationTimer::Sync() {
    if (Ticking() && !timer_.isActive()) {
        Restart();
    } else if (!Ticking() && timer_.isActive()) {
        timer_.stop();
    }
    TellState();
}

void SimulationTimer::SetTicksPerSecond(int ticksPerSecond) {
    ticksPerSecond_ = std::max(0, ticksPerSecond);
    if (Ticking()) {
        Restart();
    }
    TellState();
}

void SimulationTimer::SetPaused(bool paused) {
    paused_ = paused;
    Sync();
}

bool SimulationTimer::Step() {
    if (!paused_ || runState_ == 0) {
        return false;
    }
    emit timeout();
    return true;
}

void SimulationTimer::Restart() {
    clock_.start();
    ticks_ = 0;
    Arm();
}

void SimulationTimer::TellState() {
    if (toldRunState_ == runState_ && toldPaused_ == paused_ && toldPace_ == ticksPerSecond_) {
        return;
    }
    toldRunState_ = runState_;
    toldPaused_ = paused_;
    toldPace_ = ticksPerSecond_;
    emit stateChanged();
}

// Each tick is due at a whole multiple of the period after the start, so the pace holds on
// average even though a timer only waits whole milliseconds. A tick that is late fires at once;
// one that is more than a period (and at least 10 ms) late gives up the lost ticks rather than
// racing to catch up.
void SimulationTimer::Arm() {
    if (ticksPerSecond_ <= 0) {
        timer_.start(0);  // whenever the event loop is idle
        return;
    }
    const qint64 periodNs = 1'000'000'000LL / ticksPerSecond_;
    qint64 dueNs = (ticks_ + 1) * periodNs;
    const qint64 nowNs = clock_.nsecsElapsed();
    if (nowNs - dueNs > std::max(periodNs, kCatchUpNs)) {
        ticks_ = nowNs / periodNs;
        dueNs = (ticks_ + 1) * periodNs;
    }
    const qint64 waitMs = std::max<qint64>(0, (dueNs - nowNs + 999'999) / 1'000'000);
    timer_.start(static_cast<int>(waitMs));
}

// One tick, and then, in one batch of at most 8 ms, every further tick that is due already: all
// of them as fast as the machine goes, at a pace those whose time has come (a timer waits whole
// milliseconds, so above 1000 ticks a second some come two at a time). A timer event delivered
// by an event loop inside a tick (a box under the tick) fires a single tick.
void SimulationTimer::Fire() {
    ++ticks_;
    // Armed before the tick runs: a tick that stops the timer (a load) stops this one too, and a
    // modal box opened inside a tick finds the timer still running under it.
    Arm();
    if (firing_) {
        emit timeout();
        return;
    }
    firing_ = true;
    QElapsedTimer batch;
    batch.start();
    emit timeout();
    while (Ticking() && timer_.isActive() && batch.nsecsElapsed() < kBatchNs) {
        if (ticksPerSecond_ > 0) {
            const qint64 periodNs = 1'000'000'000LL / ticksPerSecond_;
            if ((ticks_ + 1) * periodNs > clock_.nsecsElapsed()) {
                break;
            }
            ++ticks_;
        }
        emit timeout();
    }
    if (Ticking() && ticksPerSecond_ > 0) {
        Arm();  // for the tick after the batch
    }
    firing_ = false;
}

}  // namespace tirhan::ui
