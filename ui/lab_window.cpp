/*
 * Turns the world on screen, or a plan read from disk, into a set of conditions that are run many
 * times over, and shows the runs' progress and chart. The form's fields and the plan are two
 * copies of the same numbers: ShowFields carries them one way, TakeFields the other, and a plan
 * that is refused leaves the one in hand untouched. Launch hands the accepted plan to a job and
 * starts a timer; each tick calls Look, which reads progress from the experiment's folder rather
 * than from the job, so a folder opened later is shown the same way. Look also notices the job's
 * end and drops it. While a job is running, the plan's conditions can't be changed.
 */
#include "ui/lab_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>

#include "persist/file_system.h"
#include "persist/planet_file.h"
#include "scene/chart_picture.h"
#include "scene/lab_charts.h"
#include "scene/translate.h"
#include "sim/settings.h"
#include "sim/work_pool.h"
#include "tools/experiment.h"
#include "tools/lab_folder.h"
#include "tools/lab_job.h"
#include "tools/lab_plan.h"
#include "tools/lab_rows.h"
#include "tools/lab_tables.h"
#include "tools/usage.h"
#include "ui/curve_dialog.h"
#include "ui/main_window.h"

namespace tirhan::ui {

namespace {

// The chart is drawn at the size `tirhan-sim compare` draws it, and shown scaled down.
constexpr QSize kChartSize(1600, 1000);
// The period of the timer that calls Look. A job's end is noticed in Look alone, so the status and
// the buttons may lag behind it by about this long.
constexpr int kLookMilliseconds = 1000;

// Plans, messages and file errors are std::string, the widgets take QString; fromStdString reads
// the bytes as UTF-8, which the Russian texts need.
QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

// The world on screen as a plan's start: its counts per colour, its food and creatures' size,
// each of its settings. Counts the start dialog would refuse (a world died out) give way to
// the dialog's own.
SweepPlan PlanOfWorld(const World& w) {
    SweepPlan plan;
    plan.args = {"lab"};
    plan.name = "Опыт";
    // Starting values only: the window shows ticks and replicates, and TakeFields replaces them
    // with whatever the fields then hold. csvEvery has no field and stays as set here.
    plan.run.ticks = 20000;
    plan.run.csvEvery = kLabEvery;
    plan.replicates = 4;
    plan.replicatesGiven = true;
    ColorCounts counts{};
    // Bounded by both the count and the array, whichever is smaller, so a world not yet filled is
    // read without running past its end. The remainder keeps the index inside counts.
    for (Word i = 0; i < w.CreatureCount && i < w.Creatures.size(); ++i) {
        ++counts[w.Creatures[i].Color % kColorCount];
    }
    StartFields start;
    for (std::size_t c = 0; c < kColorCount; ++c) {
        start.counts[c] = std::to_string(counts[c]);
    }
    start.food = std::to_string(w.FoodStock);
    start.maxSize = std::to_string(w.MaxSize);
    // One refused field drops them all: the food and the size of the world on screen then give way
    // to the defaults too, not just the counts.
    plan.start = CheckStartFields(start).values ? start : DefaultStartFields();
    // A value no control of the world could give (a world not yet set up) is left to the
    // runs' own.
    for (const std::string_view name : SettingNames()) {
        const std::string value = std::to_string(SettingIn(w, name));
        // CheckSetting answers with a complaint, so an empty answer means that the value is
        // accepted and can be fixed for all the conditions.
        if (!CheckSetting(w, name, value)) {
            plan.fixed.push_back({std::string(name), value});
        }
    }
    // The first condition changes nothing and is what the others are compared with; the remove
    // button refuses row 0 for this reason.
    plan.conditions.push_back({"мир на экране", {}});
    try {
        // Settings that pass one by one may still be refused as a plan. Then all of them are
        // dropped, not only the one at fault, and the plan is checked again; a second exception
        // goes on to the caller.
        CheckPlan(plan);
    } catch (const std::exception&) {
        plan.fixed.clear();
        CheckPlan(plan);
    }
    return plan;
}

}  // namespace

// Build has to come before FromWorld, which writes into the widgets. The timer only gets its
// period here; Launch starts it.
LabWindow::LabWindow(World& world, Dialogs& dialogs, TForm1& window, TForm3& curveDialog)
    : world_(world), dialogs_(dialogs), window_(window), curveDialog_(curveDialog) {
    setObjectName(QStringLiteral("LabWindow"));
    setWindowTitle(Tr("LabWindow", "Опыт"));
    setWindowIcon(ProgramIcon());
    Build();
    look_.setInterval(kLookMilliseconds);
    connect(&look_, &QTimer::timeout, this, &LabWindow::Look);
    FromWorld();
}

// Defined here because LabJob and LabProgress are complete types in this place, which deleting
// them through job_ and progress_ requires.
LabWindow::~LabWindow() = default;

// Called once, by the constructor. The controls stand in a left column that keeps its width
// (stretch 0), and the chart takes the rest (stretch 1). The widgets belong to the window, which
// deletes them.
void LabWindow::Build() {
    auto* layout = new QHBoxLayout(this);
    auto* side = new QVBoxLayout;
    layout->addLayout(side, 0);
    auto* form = new QFormLayout;
    side->addLayout(form);
    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("LabName"));
    form->addRow(Tr("LabWindow", "Название:"), name_);
    replicates_ = new QSpinBox(this);
    replicates_->setObjectName(QStringLiteral("LabReplicates"));
    // The lower bounds of 1 here and for the ticks let TakeFields cast both values to unsigned
    // without asking about the sign.
    replicates_->setRange(1, 1000);
    form->addRow(Tr("LabWindow", "Повторов:"), replicates_);
    ticks_ = new QSpinBox(this);
    ticks_->setObjectName(QStringLiteral("LabTicks"));
    ticks_->setRange(1, 100000000);
    ticks_->setSingleStep(1000);
    form->addRow(Tr("LabWindow", "Тактов:"), ticks_);
    folder_ = new QLineEdit(this);
    folder_->setObjectName(QStringLiteral("LabFolder"));
    form->addRow(Tr("LabWindow", "Папка:"), folder_);

    conditions_ = new QListWidget(this);
    conditions_->setObjectName(QStringLiteral("LabConditions"));
    side->addWidget(conditions_);
    auto* editor = new QFormLayout;
    side->addLayout(editor);
    conditionName_ = new QLineEdit(this);
    conditionName_->setObjectName(QStringLiteral("ConditionName"));
    editor->addRow(Tr("LabWindow", "Условие:"), conditionName_);
    changes_ = new QLineEdit(this);
    changes_->setObjectName(QStringLiteral("ConditionChanges"));
    changes_->setPlaceholderText(QStringLiteral("curve-left=1,curve-peak=20"));
    editor->addRow(Tr("LabWindow", "Изменения:"), changes_);

    auto* buttons = new QGridLayout;
    side->addLayout(buttons);
    // Puts a named button into the grid. The captions arrive as literals marked with
    // QT_TRANSLATE_NOOP, so the translation tools can find them, and are translated only here. The
    // object name is what findChild looks for further down.
    auto button = [&](const char* name, const char* caption, int row, int column) {
        auto* b = new QPushButton(Tr("LabWindow", caption), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b, row, column);
        return b;
    };
    connect(button("AddCondition", QT_TRANSLATE_NOOP("LabWindow", "Добавить условие"), 0, 0),
            &QPushButton::clicked, this,
            [this] { AddCondition(conditionName_->text(), changes_->text()); });
    connect(button("DrawCurve", QT_TRANSLATE_NOOP("LabWindow", "Кривая..."), 0, 1),
            &QPushButton::clicked, this, [this] { curveDialog_.ShowDialog(); });
    // The curve comes from the world, not from the dialog's bars, so a newly drawn one counts only
    // after the dialog's own button has stored it.
    connect(button("AddCurve", QT_TRANSLATE_NOOP("LabWindow", "Добавить кривую"), 1, 0),
            &QPushButton::clicked, this, [this] { AddCurveCondition(conditionName_->text()); });
    connect(button("RemoveCondition", QT_TRANSLATE_NOOP("LabWindow", "Убрать условие"), 1, 1),
            &QPushButton::clicked, this, [this] {
                const int row = conditions_->currentRow();
                // Row 0 is the unchanged world and stays; the same test turns away -1, which Qt
                // gives when no row is selected. Rows match indexes in plan_.conditions because
                // ShowPlan lists them in order.
                if (row > 0 && !Running() && row < static_cast<int>(plan_.conditions.size())) {
                    plan_.conditions.erase(plan_.conditions.begin() + row);
                    // Checked again because what the plan derives from its conditions, such as the
                    // total of runs, changes with their number.
                    CheckPlan(plan_);
                    ShowPlan();
                }
            });
    connect(button("OpenPlan", QT_TRANSLATE_NOOP("LabWindow", "Открыть план..."), 2, 0),
            &QPushButton::clicked, this, [this] {
                const QString file = dialogs_.OpenFileName(
                    this,
                    {Tr("LabWindow", "Открыть план опыта"),
                     Tr("LabWindow", "План опыта (*.ini);;Все файлы (*)"), QStringLiteral("ini"),
                     QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
                // An empty name means that no file was chosen; the other file buttons treat it
                // alike.
                if (!file.isEmpty()) {
                    OpenPlan(file);
                }
            });
    connect(button("SavePlan", QT_TRANSLATE_NOOP("LabWindow", "Сохранить план..."), 2, 1),
            &QPushButton::clicked, this, [this] {
                const QString file = dialogs_.SaveFileName(
                    this, {Tr("LabWindow", "Сохранить план опыта"),
                           Tr("LabWindow", "План опыта (*.ini)"), QStringLiteral("ini"),
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
                if (!file.isEmpty()) {
                    SavePlan(file);
                }
            });
    connect(button("OpenFolder", QT_TRANSLATE_NOOP("LabWindow", "Открыть папку опыта..."), 3, 0),
            &QPushButton::clicked, this, [this] {
                const QString file = dialogs_.OpenFileName(
                    this, {Tr("LabWindow", "Открыть опыт: его plan.ini"),
                           Tr("LabWindow", "План опыта (plan.ini)"), QStringLiteral("ini"),
                           QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)});
                if (!file.isEmpty()) {
                    // The user picks plan.ini, but the folder around it is what gets opened:
                    // /a/b/plan.ini gives /a/b.
                    OpenFolder(QFileInfo(file).absolutePath());
                }
            });
    connect(button("SaveChart", QT_TRANSLATE_NOOP("LabWindow", "Сохранить график..."), 3, 1),
            &QPushButton::clicked, this, [this] {
                const QString file = dialogs_.SaveFileName(
                    this, {Tr("LabWindow", "Сохранить график опыта"),
                           Tr("LabWindow", "Рисунок PNG (*.png);;Рисунок SVG (*.svg)"),
                           QStringLiteral("png"),
                           QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)});
                if (!file.isEmpty()) {
                    SaveChart(file);
                }
            });
    // Keys of this window alone: the running lab's four commands, and the folder and chart.
    const std::pair<QPushButton*, QKeySequence> keys[] = {
        {findChild<QPushButton*>(QStringLiteral("OpenFolder")), QKeySequence("Ctrl+O")},
        {findChild<QPushButton*>(QStringLiteral("SaveChart")), QKeySequence("Ctrl+S")}};
    // The buttons are found by the object names given above, so these strings must stay equal to
    // them, and the loop must come after the buttons are made.
    for (const auto& [b, key] : keys) {
        b->setShortcut(key);
        b->setToolTip(key.toString(QKeySequence::NativeText));
    }
    run_ = new QSpinBox(this);
    run_->setObjectName(QStringLiteral("LabRun"));
    // Runs are numbered from 0. The upper limit is only a generous one for the field; TakeRun
    // holds the number against the plan's real total.
    run_->setRange(0, 1000000);
    run_->setPrefix(Tr("LabWindow", "прогон "));
    buttons->addWidget(run_, 6, 0, 1, 2);
    QPushButton* runStart =
        button("OpenRunStart", QT_TRANSLATE_NOOP("LabWindow", "Начало прогона"), 7, 0);
    connect(runStart, &QPushButton::clicked, this, [this] { OpenRunStart(run_->value()); });
    QPushButton* runEnd =
        button("OpenRunEnd", QT_TRANSLATE_NOOP("LabWindow", "Конец прогона"), 7, 1);
    connect(runEnd, &QPushButton::clicked, this, [this] { OpenRunEnd(run_->value()); });
    start_ = button("Start", QT_TRANSLATE_NOOP("LabWindow", "Запустить"), 4, 0);
    connect(start_, &QPushButton::clicked, this, &LabWindow::Start);
    pause_ = button("Pause", QT_TRANSLATE_NOOP("LabWindow", "Пауза"), 4, 1);
    connect(pause_, &QPushButton::clicked, this, &LabWindow::Pause);
    resume_ = button("Resume", QT_TRANSLATE_NOOP("LabWindow", "Продолжить"), 5, 0);
    connect(resume_, &QPushButton::clicked, this, &LabWindow::Resume);
    cancel_ = button("Cancel", QT_TRANSLATE_NOOP("LabWindow", "Отменить"), 5, 1);
    connect(cancel_, &QPushButton::clicked, this, &LabWindow::Cancel);
    // The keys follow the order of the list: F5 starts, F6 pauses, F7 resumes, F8 cancels, F9
    // opens a run's start and F10 its end. Moving a button in the list changes its key.
    int f = Qt::Key_F5;
    for (QPushButton* b : {start_, pause_, resume_, cancel_, runStart, runEnd}) {
        b->setShortcut(QKeySequence(f++));
        b->setToolTip(b->shortcut().toString(QKeySequence::NativeText));
    }
    connect(changes_, &QLineEdit::returnPressed, this,
            [this] { AddCondition(conditionName_->text(), changes_->text()); });

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("LabStatus"));
    status_->setWordWrap(true);
    side->addWidget(status_);
    perCondition_ = new QLabel(this);
    perCondition_->setObjectName(QStringLiteral("LabProgress"));
    side->addWidget(perCondition_);
    side->addStretch(1);

    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("LabChart"));
    picture_->setMinimumSize(480, 300);
    // Ignored, so that the label's size comes from the layout and not from its pixmap. ShowChart
    // scales the pixmap to the label; if the pixmap also set the label's size, the window could
    // not be made smaller again.
    picture_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    picture_->setAlignment(Qt::AlignCenter);
    layout->addWidget(picture_, 1);
    resize(1000, 640);
}

void LabWindow::ShowWindow() {
    // A lab begun or opened stays in the window until it is done and the window closed.
    if (!Running() && (!progress_ || (complete_ && !isVisible()))) {
        // With no lab begun or opened, each call takes the world anew, and conditions added before
        // give way to it.
        FromWorld();
    }
    show();
    raise();
    activateWindow();
}

// Starts over from the world on screen and forgets the lab shown so far. A null chart_ makes
// ShowChart do nothing and SaveChart refuse.
void LabWindow::FromWorld() {
    plan_ = PlanOfWorld(world_);
    progress_.reset();
    complete_ = false;
    chart_ = QImage();
    picture_->clear();
    // Only an empty field gets the default, so a folder the user has chosen outlives a new start.
    if (folder_->text().isEmpty()) {
        folder_->setText(QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
                             .filePath(Tr("LabWindow", "опыт")));
    }
    ShowFields();
    status_->setText(Tr("LabWindow", "Опыт из мира на экране."));
}

// The folder is left out: FromWorld and OpenFolder fill that field themselves, and a plan opened
// from a file keeps the folder already entered.
void LabWindow::ShowFields() {
    name_->setText(Q(plan_.name));
    replicates_->setValue(static_cast<int>(plan_.replicates));
    ticks_->setValue(static_cast<int>(plan_.run.ticks));
    ShowPlan();
}

// Rebuilds the list from the plan, one row per condition in the same order. Clearing it also drops
// the selection.
void LabWindow::ShowPlan() {
    conditions_->clear();
    for (const SweepCondition& c : plan_.conditions) {
        std::vector<std::string> changes;
        for (const SettingValue& v : c.values) {
            changes.push_back(v.name + "=" + v.value);
        }
        conditions_->addItem(Q(c.name) + (changes.empty() ? QString() : QStringLiteral(": ")) +
                             Q(CommaList(changes)));
    }
    UpdateButtons();
}

// Returns false so that a caller can report and fail in one statement.
bool LabWindow::Refuse(const QString& text) {
    ReportError(dialogs_, this, text);
    return false;
}

// Builds the new plan on a copy and replaces plan_ only after the check, so a refused field leaves
// the last accepted plan whole. The conditions come from plan_, since no field holds them.
bool LabWindow::TakeFields() {
    SweepPlan plan = plan_;
    plan.name = name_->text().trimmed().toStdString();
    plan.replicates = static_cast<std::uint64_t>(replicates_->value());
    plan.replicatesGiven = true;
    plan.run.ticks = static_cast<std::uint64_t>(ticks_->value());
    // Cleaned the same way as in Folder(), because the job writes to this path while Look reads
    // from that one. "a/b/" becomes "a/b".
    plan.outDir = QDir::cleanPath(folder_->text().trimmed()).toStdString();
    try {
        CheckPlan(plan);
    } catch (const std::exception& e) {
        return Refuse(Q(e.what()));
    }
    plan_ = std::move(plan);
    return true;
}

// If the fields are refused, the error is reported and the last accepted plan is returned, so the
// result may differ from what the fields show.
const SweepPlan& LabWindow::Plan() {
    TakeFields();
    return plan_;
}

QString LabWindow::Folder() const {
    return QDir::cleanPath(folder_->text().trimmed());
}

void LabWindow::SetFolder(const QString& folder) {
    folder_->setText(folder);
}

// Sets the fields only; the plan gets the numbers at the next TakeFields.
void LabWindow::SetLength(int replicates, int ticks) {
    replicates_->setValue(replicates);
    ticks_->setValue(ticks);
}

// Name and changes are joined into the one text that ParseCondition reads: "A" with "curve-left=1"
// becomes "A:curve-left=1", and without changes just "A". During a run it returns false with no
// message.
bool LabWindow::AddCondition(const QString& name, const QString& changes) {
    if (Running()) {
        return false;
    }
    const QString text =
        name.trimmed() + (changes.trimmed().isEmpty() ? QString() : ":" + changes.trimmed());
    SweepPlan plan = plan_;
    try {
        plan.conditions.push_back(ParseCondition(text.toStdString()));
        CheckPlan(plan);
    } catch (const std::exception& e) {
        return Refuse(Q(e.what()));
    }
    plan_ = std::move(plan);
    // Cleared only after success, so a refused text stays in the fields to be corrected.
    conditionName_->clear();
    changes_->clear();
    // ShowPlan and not ShowFields: a name or numbers typed but not yet taken into the plan would
    // otherwise be overwritten.
    ShowPlan();
    return true;
}

// Writes the world's four curve values as ordinary changes, so a drawn curve passes the same
// checks as a typed one. The text in the changes field is not used.
bool LabWindow::AddCurveCondition(const QString& name) {
    const QString changes =
        QStringLiteral("curve-left=%1,curve-peak=%2,curve-right=%3,curve-break=%4")
            .arg(world_.CurveLeft)
            .arg(world_.CurvePeak)
            .arg(world_.CurveRight)
            .arg(world_.CurveBreak);
    return AddCondition(name, changes);
}

bool LabWindow::OpenPlan(const QString& file) {
    if (Running()) {
        return false;
    }
    std::string why;
    const std::optional<std::string> text = ReadWholeFile(file.toStdString(), why);
    if (!text) {
        return Refuse(Q(FileError{file.toStdString(), 0, why}.Message()));
    }
    // Read into a fresh plan, so nothing of the current one mixes in and a failed read leaves it
    // as it was.
    SweepPlan plan;
    plan.args = {"lab"};
    try {
        ReadPlanText(plan, *text, file.toStdString());
    } catch (const std::exception& e) {
        return Refuse(Q(e.what()));
    }
    if (!plan.Lab()) {
        return Refuse(Tr("LabWindow", "В плане нет ни одного условия."));
    }
    plan_ = std::move(plan);
    // The old progress counts the runs of the old plan and must not be shown against the new one.
    progress_.reset();
    complete_ = false;
    ShowFields();
    status_->setText(Tr("LabWindow", "План: ") + file);
    return true;
}

bool LabWindow::SavePlan(const QString& file) {
    // Takes the fields first, so the file holds what the window shows and a refused plan is never
    // written.
    if (!TakeFields()) {
        return false;
    }
    if (const auto error = ReplaceFile(file.toStdString(), PlanText(plan_))) {
        return Refuse(Q(FileError{file.toStdString(), 0, *error}.Message()));
    }
    return true;
}

bool LabWindow::OpenFolder(const QString& folder) {
    if (Running()) {
        return false;
    }
    const QString planFile = QDir(folder).filePath(QStringLiteral("plan.ini"));
    if (!OpenPlan(planFile)) {
        return false;
    }
    // The field is set first because Folder(), used on the next line and inside Look, reads it.
    // The progress is made last, from the plan with its folder in place.
    folder_->setText(QDir::cleanPath(folder));
    plan_.outDir = Folder().toStdString();
    progress_ = std::make_unique<LabProgress>(plan_);
    // The presence of runs.csv tells a finished experiment from one that can be resumed. In both
    // cases Look fills in the counts and draws the runs already there.
    if (QFileInfo::exists(QDir(folder).filePath(QStringLiteral("runs.csv")))) {
        Look();
        auto read = ReadLabFolder(folder.toStdString());
        if (auto* error = std::get_if<FileError>(&read)) {
            return Refuse(Q(error->Message()));
        }
        complete_ = true;
        Redraw(std::get<LabFolder>(read));
        status_->setText(Tr("LabWindow", "Опыт закончен: ") + folder);
    } else {
        Look();
        status_->setText(Tr("LabWindow", "Опыт не закончен, его можно продолжить: ") + folder);
    }
    // OpenPlan has already set the buttons, but complete_ may have changed since; a finished
    // experiment must not offer to resume.
    UpdateButtons();
    return true;
}

bool LabWindow::SaveChart(const QString& file) {
    if (chart_.isNull()) {
        return Refuse(Tr("LabWindow", "Графика ещё нет: ни один прогон не закончен."));
    }
    // The chart again from the tables it was drawn from, as lines for an SVG.
    const QImage shown = chart_;
    // The file gets the full 1600 by 1000 picture that Redraw made last, whatever size the label
    // shows it at.
    const auto cause = WriteChartPicture(
        file, shown.size(), [&shown](QPainter& painter) { painter.drawImage(0, 0, shown); }, &shown,
        Tr("LabWindow", "Опыт"));
    if (cause) {
        return Refuse(Tr("LabWindow", "График не сохранён: ") + *cause);
    }
    return true;
}

// The common first step of opening a run. The fields are taken first because the total depends on
// them; with a total of 8 the valid runs are 0 to 7.
bool LabWindow::TakeRun(int index) {
    if (!TakeFields()) {
        return false;
    }
    if (index < 0 || static_cast<std::uint64_t>(index) >= plan_.total) {
        return Refuse(
            Tr("LabWindow", "В опыте нет прогона %1: их %2.").arg(index).arg(plan_.total));
    }
    return true;
}

// Called once a planet has been loaded. The main window is paused before it is shown, so the world
// stays at the loaded moment until the user lets it go on.
void LabWindow::ShowLoadedRun() {
    window_.Timer1().SetPaused(true);
    window_.Timer1().setInterval(1);
    window_.ShowWindow();
}

// Makes the start again from the plan, with the run's own seed and its condition's settings,
// instead of reading it from the folder. It therefore works for a run that has not been done yet.
bool LabWindow::OpenRunStart(int index) {
    if (!TakeRun(index)) {
        return false;
    }
    const auto i = static_cast<std::uint64_t>(index);
    const std::uint64_t seed = plan_.SeedOf(i);
    // The directory and its file are deleted when this object goes out of scope, so it must live
    // until LoadPlanet has returned.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("run-%1.yelt").arg(index));
    try {
        const SweepPoint p = MakePoint(plan_, plan_.GroupOf(i));
        RunnerHost host(nullptr, seed);
        const World start = SeedNewWorld({p.start, plan_.strict, seed, p.settings}, host);
        if (const auto error = ReplaceFile(file.toStdString(), PlanetFileText(start))) {
            return Refuse(Q(FileError{file.toStdString(), 0, *error}.Message()));
        }
    } catch (const std::exception& e) {
        return Refuse(Q(e.what()));
    }
    if (!window_.LoadPlanet(file)) {
        return false;
    }
    ShowLoadedRun();
    return true;
}

// Unlike a start, an end can't be made without doing the run, so it is read from the folder. When
// the file is absent, the checks below pick the message that fits the reason.
bool LabWindow::OpenRunEnd(int index) {
    if (!TakeRun(index)) {
        return false;
    }
    const auto i = static_cast<std::uint64_t>(index);
    const QDir folder(Folder());
    const QString file = folder.filePath(Q(EndName(i, plan_.total)));
    if (!QFileInfo(file).isFile()) {
        // The run's table lies in the folder once the run is done, after its end file.
        if (QFileInfo(folder.filePath(Q(SeriesName(i, plan_.total)))).isFile()) {
            return Refuse(Tr("LabWindow",
                             "Конца прогона %1 нет в папке опыта: она записана "
                             "программой, которая концы прогонов не сохраняла. "
                             "Начало прогона открыть можно.")
                              .arg(index));
        }
        // Asked after the table: a finished run without an end file gets the message above even
        // while other runs go on.
        if (Running()) {
            return Refuse(Tr("LabWindow",
                             "Прогон %1 ещё не закончен: его конец будет в папке "
                             "опыта, когда прогон закончится.")
                              .arg(index));
        }
        return Refuse(Tr("LabWindow",
                         "Прогон %1 не закончен: опыт остановлен, не удался или ещё "
                         "не запущен. Когда опыт продолжится и прогон закончится, "
                         "его конец будет в папке опыта.")
                          .arg(index));
    }
    if (!window_.LoadPlanet(file)) {
        return false;
    }
    ShowLoadedRun();
    return true;
}

void LabWindow::Launch(bool resume) {
    job_.reset();  // a stopped lab's thread, ended already or after the tick in hand
    // Refused fields end the launch here, after the old job is gone and before a new one exists,
    // so Running() is false.
    if (!TakeFields()) {
        return;
    }
    progress_ = std::make_unique<LabProgress>(plan_);
    complete_ = false;
    // No separate start call follows: the job is at work once it is made. The resume flag is the
    // sole difference between Start and Resume.
    job_ = std::make_unique<LabJob>(plan_, LabJobsFor(UsableCores()), resume);
    status_->setText(resume ? Tr("LabWindow", "Опыт продолжается...")
                            : Tr("LabWindow", "Опыт идёт..."));
    look_.start();
    UpdateButtons();
}

void LabWindow::Start() {
    if (!Running()) {
        Launch(false);
    }
}

void LabWindow::Resume() {
    // A finished experiment has nothing left to resume, while Start may run it again.
    if (!Running() && !complete_) {
        Launch(true);
    }
}

// Asks the job to stop and looks at once, in case it has ended already. If it has not, the timer
// goes on and a later Look shows the stopped state.
void LabWindow::Pause() {
    if (job_) {
        job_->Stop();
        Look();
    }
}

// The same as a pause: finished runs stay in the folder, and Resume can go on from them.
void LabWindow::Cancel() {
    Pause();
}

// A job that has ended but has not yet been collected by Look counts as not running.
bool LabWindow::Running() const {
    return job_ && !job_->Finished();
}

QString LabWindow::Status() const {
    return status_->text();
}

// The number is as fresh as the last Look, and 0 when no lab has been begun or opened.
std::uint64_t LabWindow::RunsDone() const {
    return progress_ ? progress_->Done() : 0;
}

QString LabWindow::ProgressText() const {
    return perCondition_->text();
}

// Called by the timer, by Pause and by OpenFolder, with or without a job. The chart is redrawn
// only when Refresh reports something new, since drawing it costs far more than looking.
void LabWindow::Look() {
    if (progress_ && progress_->Refresh(Folder().toStdString())) {
        Redraw(progress_->Folder());
    }
    if (progress_) {
        QStringList lines;
        const auto counts = progress_->PerCondition();
        for (std::size_t c = 0; c < counts.size(); ++c) {
            // Index c in the counts is also the number of the plan's group, which gives the name.
            // A group A with counts 2 and 4 reads "A: 2 из 4".
            lines << Tr("LabWindow", "%1: %2 из %3")
                         .arg(Q(MakePoint(plan_, c).group))
                         .arg(counts[c].first)
                         .arg(counts[c].second);
        }
        perCondition_->setText(lines.join('\n'));
    }
    if (job_ && job_->Finished()) {
        // The timer is stopped, the results are copied out and the job is dropped before any
        // message appears. If the message lets events through, no second Look can handle the same
        // end.
        look_.stop();
        const bool done = job_->Complete();
        const bool stopped = job_->Stopped();
        const QString said = Q(job_->Messages()).trimmed();
        job_.reset();
        if (done) {
            // Completion is asked before the stop, so a job stopped after its last run was done
            // still counts as finished.
            complete_ = true;
            // The last chart comes from the whole finished folder, as in OpenFolder. If it can't
            // be read, the chart drawn before stays.
            auto read = ReadLabFolder(Folder().toStdString());
            if (auto* lab = std::get_if<LabFolder>(&read)) {
                Redraw(*lab);
            }
            status_->setText(Tr("LabWindow", "Опыт закончен."));
        } else if (stopped) {
            status_->setText(
                Tr("LabWindow",
                   "Опыт остановлен; готовые прогоны сохранены в папке, его можно продолжить."));
        } else {
            status_->setText(Tr("LabWindow", "Опыт не удался."));
            ReportError(dialogs_, this, said);
        }
        UpdateButtons();
    }
}

void LabWindow::Redraw(const LabFolder& lab) {
    // With no finished run there is nothing to draw, and the former chart is left alone.
    if (lab.runs.empty()) {
        return;
    }
    LabCharts charts(lab, kChartSize);
    QImage image(kChartSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    charts.Paint(painter);
    // Ended before the copy, so that chart_ takes an image no painter is still working on.
    painter.end();
    chart_ = image;
    ShowChart();
}

// Scales from the full picture each time, not from the pixmap on show, so repeated resizing
// doesn't blur it. The 1600 by 1000 shape is kept: a label of 800 by 300 gets 480 by 300.
void LabWindow::ShowChart() {
    if (!chart_.isNull()) {
        picture_->setPixmap(QPixmap::fromImage(chart_).scaled(picture_->size(), Qt::KeepAspectRatio,
                                                              Qt::SmoothTransformation));
    }
}

void LabWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowChart();
}

// Must be called after each change of job_ or complete_, since the buttons don't follow them by
// themselves.
void LabWindow::UpdateButtons() {
    const bool running = Running();
    start_->setEnabled(!running);
    pause_->setEnabled(running);
    cancel_->setEnabled(running);
    resume_->setEnabled(!running && !complete_);
}

// The timer is not stopped here, so progress is still read while the window is hidden. ShowWindow
// tells by isVisible() that it was closed.
void LabWindow::closeEvent(QCloseEvent* event) {
    // The window hides; a running lab goes on, and the window shows it when opened again.
    event->accept();
}

}  // namespace tirhan::ui
