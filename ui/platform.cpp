#include "ui/platform.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPixmap>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#include "scene/artwork.h"

namespace tirhan::ui {

namespace {

class DesktopDialogs final : public Dialogs {
public:
    void Message(QWidget* parent, BoxIcon icon, const QString& caption,
                 const QString& text) override {
        QMessageBox box(parent);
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
        box.exec();
        // Give the keyboard back to the window the box stood over (without a window manager
        // nobody else does).
        if (parent != nullptr && parent->isVisible()) {
            parent->activateWindow();
        }
    }

    QString OpenFileName(QWidget* parent, const FileDialogSettings& settings) override {
        QFileDialog dialog(parent, settings.title, settings.folder, settings.filter);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::AnyFile);  // a name that does not exist is accepted
        return Run(dialog, settings);
    }

    QString SaveFileName(QWidget* parent, const FileDialogSettings& settings) override {
        QFileDialog dialog(parent, settings.title, settings.folder, settings.filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        return Run(dialog, settings);
    }

    void OpenDocument(const QString& path) override {
        QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }

private:
    static QString Run(QFileDialog& dialog, const FileDialogSettings& settings) {
        dialog.setDefaultSuffix(settings.defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return {};
        }
        return dialog.selectedFiles().front();
    }
};

}  // namespace

std::unique_ptr<Dialogs> MakeDesktopDialogs() {
    return std::make_unique<DesktopDialogs>();
}

void ShowRefusal(Dialogs& dialogs, QWidget* window, const QString& text) {
    window->hide();
    dialogs.Message(window, BoxIcon::Information, QStringLiteral("Внимание, ошибка..."), text);
    window->show();
}

void ReportError(Dialogs& dialogs, QWidget* parent, const QString& text) {
    dialogs.Message(parent, BoxIcon::Critical, QStringLiteral("Тирхан."), text);
}

QIcon ProgramIcon() {
    QIcon icon;
    for (const int size : {16, 32, 64, 256}) {
        icon.addPixmap(QPixmap::fromImage(DrawProgramIcon(size)));
    }
    return icon;
}

QString PlanetFilter() {
    return QStringLiteral("Файлы \"Тирхана\" (*.yelt);;Все файлы (*)");
}

QString PictureFilter() {
    return QStringLiteral("Точечный рисунок (*.bmp);;Все файлы (*)");
}

SimulationTimer::SimulationTimer(int& runState, int ticksPerSecond, QObject* parent)
    : QObject(parent), runState_(runState), ticksPerSecond_(ticksPerSecond) {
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
    if (runState_ != 0 && !timer_.isActive()) {
        clock_.start();
        ticks_ = 0;
        Arm();
    } else if (runState_ == 0 && timer_.isActive()) {
        timer_.stop();
    }
}

// Each tick is due at a whole multiple of the period after the start, so the pace holds on
// average even though a timer only waits whole milliseconds. A tick that is late fires at once;
// one that is more than a period late gives up the lost ticks rather than racing to catch up.
void SimulationTimer::Arm() {
    if (ticksPerSecond_ <= 0) {
        timer_.start(0);  // whenever the event loop is idle
        return;
    }
    const qint64 periodNs = 1'000'000'000LL / ticksPerSecond_;
    qint64 dueNs = (ticks_ + 1) * periodNs;
    const qint64 nowNs = clock_.nsecsElapsed();
    if (nowNs - dueNs > periodNs) {
        ticks_ = nowNs / periodNs;
        dueNs = (ticks_ + 1) * periodNs;
    }
    const qint64 waitMs = std::max<qint64>(0, (dueNs - nowNs + 999'999) / 1'000'000);
    timer_.start(static_cast<int>(waitMs));
}

void SimulationTimer::Fire() {
    ++ticks_;
    // Armed before the tick runs: a tick that stops the timer (a load) stops this one too, and a
    // modal box opened inside a tick finds the timer still running under it.
    Arm();
    emit timeout();
}

}  // namespace tirhan::ui
