#include "ui/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include "persist/planet_file.h"
#include "scene/artwork.h"
#include "scene/asset_folder.h"
#include "sim/simulation.h"
#include "sim/start_input.h"
#include "ui/about_box.h"
#include "ui/curve_dialog.h"
#include "ui/program.h"
#include "ui/start_dialog.h"

namespace tirhan::ui {

// The visible drawing surface: it shows the top 460 rows of the off-screen scene and has no
// drawing of its own. A right click opens the pop-up menu.
class PaintBox : public QWidget {
public:
    PaintBox(const QImage& scene, QWidget* parent) : QWidget(parent), scene_(scene) {
        setObjectName(QStringLiteral("PaintBox1"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setGeometry(0, 0, 639, 461);
    }
    QMenu* popup = nullptr;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), scene_, QRect(0, 0, 639, 460));
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (popup != nullptr) {
            popup->popup(event->globalPos());
        }
    }

private:
    const QImage& scene_;
};

namespace {

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

TForm1::TForm1(Program& program) : program_(program) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Тирхан."));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowIcon(ProgramIcon());
    timer1_ =
        new SimulationTimer(program_.world.Timer1Interval, program_.options.ticksPerSecond, this);
    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(0);
    connect(timer1_, &SimulationTimer::timeout, this, &TForm1::Timer1Timer);
    CreateMenu();
    CreateControls();
}

TForm1::~TForm1() = default;

void TForm1::CreateMenu() {
    struct Entry {
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        int check;  // -1: no check mark; 0 or 1: checkable, its start state
        void (TForm1::*handler)();
    };
    auto add = [this](QMenu* menu, const Entry& e) {
        QAction* action = menu->addAction(QString::fromUtf8(e.caption));
        action->setObjectName(QString::fromLatin1(e.name));
        action->setShortcut(e.shortcut);
        if (e.check >= 0) {
            action->setCheckable(true);
            action->setChecked(e.check == 1);
        }
        const auto handler = e.handler;
        connect(action, &QAction::triggered, this, [this, handler] {
            (this->*handler)();
            SyncMarks();  // a checkable item has already flipped itself: the world decides
        });
        items_.insert(action->objectName(), action);
    };
    auto separator = [this](QMenu* menu, const char* name) {
        QAction* action = menu->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        items_.insert(action->objectName(), action);
    };
    auto submenu = [this](QMenu* parent, const char* name, const char* caption) {
        QMenu* menu = parent->addMenu(QString::fromUtf8(caption));
        menu->setObjectName(QString::fromLatin1(name));
        menu->menuAction()->setObjectName(QString::fromLatin1(name));
        items_.insert(QString::fromLatin1(name), menu->menuAction());
        return menu;
    };

    QMenu* n1 = menuBar()->addMenu(QStringLiteral("Действия"));
    n1->setObjectName(QStringLiteral("N1"));
    n1->menuAction()->setObjectName(QStringLiteral("N1"));
    items_.insert(QStringLiteral("N1"), n1->menuAction());

    QMenu* n4 = submenu(n1, "N4", "Кормежка");
    add(n4, {"N8", "Очистить дно то корма", QKeySequence("Ctrl+C"), -1, &TForm1::N8Click});
    add(n4, {"N9", "Скорость роста корма...", QKeySequence("Ctrl+G"), -1, &TForm1::N9Click});
    add(n4, {"N10", "Покормить Чудиков...", QKeySequence("Ctrl+F"), -1, &TForm1::N10Click});
    add(n4, {"N21", "Корм не растёт", QKeySequence("Ctrl+I"), 0, &TForm1::N21Click});

    QMenu* n18 = submenu(n1, "N18", "Время суток");
    add(n18, {"N19", "День", QKeySequence("Ctrl+D"), 0, &TForm1::N19Click});
    add(n18, {"N20", "Ночь", QKeySequence("Ctrl+N"), 1, &TForm1::N20Click});
    add(n18, {"N22", "Менять сутки автоматически", QKeySequence("Ctrl+A"), 1, &TForm1::N22Click});

    QMenu* n24 = submenu(n1, "N24", "Чудища");
    add(n24, {"N25", "Аппетит Чудищ...", QKeySequence("Ctrl+F2"), -1, &TForm1::N25Click});
    add(n24, {"N23", "Чудища не хочтят есть", QKeySequence("Ctrl+F3"), 0, &TForm1::N23Click});

    QMenu* n26 = submenu(n1, "N26", "Чудики");
    add(n26, {"N27", "Аппетит Чудиков...", QKeySequence("Shift+F2"), -1, &TForm1::N27Click});
    add(n26, {"N28", "Чудики не хотят есть", QKeySequence("Shift+F3"), 0, &TForm1::N28Click});
    add(n26, {"N34", "Строго половинное деление", QKeySequence("Ctrl+E"), 0, &TForm1::N34Click});
    add(n26,
        {"N35", "Настройка амплитуды мутации...", QKeySequence("Ctrl+Y"), -1, &TForm1::N35Click});
    add(n26, {"N36", "Сообщить чудикам скорость", QKeySequence("Ctrl+L"), -1, &TForm1::N36Click});
    add(n26,
        {"N37", "Настройка времени голодания...", QKeySequence("Ctrl+B"), -1, &TForm1::N37Click});
    add(n26, {"N39", "Интенсивность тирхана...", QKeySequence("Ctrl+M"), -1, &TForm1::N39Click});

    QMenu* n29 = submenu(n1, "N29", "Другие");
    add(n29, {"N3", "Перезапуск", QKeySequence("Ctrl+R"), -1, &TForm1::N3Click});
    add(n29, {"N5", "Показывать подводный мир", QKeySequence("Ctrl+W"), 0, &TForm1::N5Click});
    add(n29, {"N15", "Озвучка", QKeySequence("Ctrl+P"), 0, &TForm1::N15Click});
    add(n29, {"N30", "Показывать Чудищ", QKeySequence("Ctrl+U"), 1, &TForm1::N30Click});
    add(n29, {"N38", "Посмотреть гамму чудиков", QKeySequence("Ctrl+Z"), -1, &TForm1::N38Click});
    add(n29,
        {"N40", "Ничего не рисовать", QKeySequence("Shift+Alt+Backspace"), 0, &TForm1::N40Click});
    add(n29,
        {"N41", "Показывать зону опасности", QKeySequence("Ctrl+Alt+D"), 0, &TForm1::N41Click});
    separator(n29, "N17");
    add(n29,
        {"N16", "Сохранить картинку в файл...", QKeySequence("Ctrl+S"), -1, &TForm1::N16Click});
    separator(n29, "N31");
    add(n29, {"N32", "Сохранить состояние планеты...", QKeySequence("Shift+Insert"), -1,
              &TForm1::N32Click});
    add(n29, {"N33", "Загрузить состояние планеты...", QKeySequence("Ctrl+Insert"), -1,
              &TForm1::N33Click});

    separator(n1, "N6");
    add(n1, {"N7", "Выход", QKeySequence("Ctrl+Q"), -1, &TForm1::N7Click});

    QMenu* n2 = menuBar()->addMenu(QStringLiteral("Справка"));
    n2->setObjectName(QStringLiteral("N2"));
    n2->menuAction()->setObjectName(QStringLiteral("N2"));
    items_.insert(QStringLiteral("N2"), n2->menuAction());
    add(n2, {"N14", "Вызов справки.", QKeySequence("Ctrl+H"), -1, &TForm1::N14Click});
    separator(n2, "N13");
    add(n2, {"N12", "О программе...", QKeySequence("F1"), -1, &TForm1::N12Click});

    // The pop-up menu of the scene. Its shortcut is shown but belongs to "N16": the pop-up menu
    // is not part of the window while it is closed.
    popupMenu1_ = new QMenu(this);
    popupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    add(popupMenu1_,
        {"N11", "Сохранить картинку в файл...", QKeySequence("Ctrl+S"), -1, &TForm1::N16Click});
}

void TForm1::CreateControls() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    paintBox1_ = new PaintBox(program_.scene.Image(), client);
    paintBox1_->popup = popupMenu1_;

    auto bar = [client](int number) {
        auto* b = new QScrollBar(Qt::Horizontal, client);
        b->setObjectName(QStringLiteral("ScrollBar%1").arg(number));
        b->setGeometry(0, 0, 121, 16);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSingleStep(1);
        b->setPageStep(1);
        b->setRange(0, 100);
        b->hide();
        return b;
    };
    auto button = [this, client](int number, const char* caption, int left,
                                 void (TForm1::*handler)()) {
        auto* b = new QPushButton(QString::fromUtf8(caption), client);
        b->setObjectName(QStringLiteral("Button%1").arg(number));
        b->setGeometry(left, 0, 129, 17);
        b->hide();
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    for (int k = 1; k <= 5; ++k) {
        bars_[k] = bar(k);
    }
    buttons_[1] = button(1, "Закончить настройку", 120, &TForm1::Button1Click);
    buttons_[2] = button(2, "Покормить!", 120, &TForm1::Button2Click);
    buttons_[3] = button(3, "Закончить настройку", 120, &TForm1::Button3Click);
    buttons_[4] = button(4, "Закончить настройку", 120, &TForm1::Button4Click);
    buttons_[5] = button(5, "Закончить настройку", 120, &TForm1::Button5Click);
    buttons_[6] = button(6, "Закончить настройку", 120, &TForm1::Button6Click);
    buttons_[7] = button(7, "Закончить просмотр", 144, &TForm1::Button7Click);

    edit1_ = new QLineEdit(QStringLiteral("0"), client);
    edit1_->setObjectName(QStringLiteral("Edit1"));
    edit1_->setGeometry(0, 0, 121, 17);
    edit1_->hide();
}

QScrollBar* TForm1::ScrollBar(int number) const {
    return number >= 1 && number <= 5 ? bars_[number] : nullptr;
}

QPushButton* TForm1::Button(int number) const {
    return number >= 1 && number <= 7 ? buttons_[number] : nullptr;
}

QWidget* TForm1::PaintBox1() const {
    return paintBox1_;
}

FileDialogSettings TForm1::SavePictureDialog1() const {
    return {QStringLiteral("Сохранение картинки..."), PictureFilter(), QStringLiteral("bmp"),
            FromStd(program_.world.SourceDir)};
}

FileDialogSettings TForm1::SaveDialog1() const {
    return {QString(), PlanetFilter(), QStringLiteral("yelt"), FromStd(program_.world.SourceDir)};
}

FileDialogSettings TForm1::OpenDialog1() const {
    return SaveDialog1();
}

// --- Creation, timer and drawing ---------------------------------------------------------------

void TForm1::FormCreate() {
    World& w = program_.world;
    w.DayClock = 0;
    w.CreaturesFeed = 1;

    Item("N15")->setEnabled(program_.sound.Available());
    if (w.SoundOn != 0) {
        w.SoundOn = 0;
        w.Menu.N15 = false;
    }
    setFixedSize(639, 479);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - QPoint(639 / 2, 479 / 2));
    }

    const std::vector<std::string> errors = program_.scene.LoadDaytimePictures(w.SourceDir, false);
    SyncMarks();
    if (!errors.empty()) {
        // A picture that cannot be loaded ends the creation step: no planet is opened.
        for (const std::string& error : errors) {
            ReportError(*program_.dialogs, nullptr, FromStd(error));
        }
        return;
    }
    if (!program_.options.planetFile.isEmpty() && LoadPlanet(program_.options.planetFile)) {
        timer1_->setInterval(1);
        ShowWindow();
        openedPlanetAtStart_ = true;
    }
}

void TForm1::ShowWindow() {
    show();
    raise();
    activateWindow();
}

void TForm1::Timer1Timer() {
    RunTick(program_.world, *this);
}

void TForm1::DrawScene(World& world) {
    program_.scene.InitPage(world, *this);
    DrawPage();
}

void TForm1::DrawPage() {
    if (paintBox1_->isVisible()) {
        paintBox1_->repaint(0, 0, 639, 460);
    }
}

// --- The host ----------------------------------------------------------------------------------

void TForm1::PlayCue(const std::string& fileName) {
    program_.sound.PlayCue(program_.world, fileName);
    if (!program_.sound.Available()) {
        Item("N15")->setEnabled(false);
        Item("N15")->setChecked(false);
    }
}

// Shown from inside the tick. The simulation timer is armed again before each tick starts, so it
// keeps firing in the box's event loop; the world has ended by then, so those ticks only grow
// food, count the day and draw.
void TForm1::ShowExtinctionNotice() {
    hide();
    program_.dialogs->Message(this, BoxIcon::Stop, QStringLiteral("Bнимание..."),
                              QStringLiteral("Все Чудики вымерли!"));
    ShowWindow();
}

void TForm1::LoadDaytimePictures(bool day) {
    SyncMarks();  // the time of day has switched: "День" and "Ночь" follow
    for (const std::string& error :
         program_.scene.LoadDaytimePictures(program_.world.SourceDir, day)) {
        ReportLater(FromStd(error));
    }
}

void TForm1::ReportLater(const QString& text) {
    QTimer::singleShot(0, this, [this, text] { ReportError(*program_.dialogs, this, text); });
}

// --- Marks ---------------------------------------------------------------------------------------

void TForm1::SyncMarks() {
    const MenuMarks& m = program_.world.Menu;
    const std::pair<const char*, bool> marks[] = {
        {"N5", m.N5},   {"N15", m.N15}, {"N19", m.N19}, {"N20", m.N20()},
        {"N21", m.N21}, {"N22", m.N22}, {"N23", m.N23}, {"N28", m.N28},
        {"N30", m.N30}, {"N34", m.N34}, {"N40", m.N40}, {"N41", m.N41},
    };
    for (const auto& [name, on] : marks) {
        Item(QString::fromLatin1(name))->setChecked(on);
    }
}

void TForm1::ToggleMark(const char* name, bool& mark) {
    mark = !mark;
    Item(QString::fromLatin1(name))->setChecked(mark);
}

void TForm1::N5Click() {
    ToggleMark("N5", program_.world.Menu.N5);
}
void TForm1::N21Click() {
    ToggleMark("N21", program_.world.Menu.N21);
}
void TForm1::N22Click() {
    ToggleMark("N22", program_.world.Menu.N22);
}
void TForm1::N30Click() {
    ToggleMark("N30", program_.world.Menu.N30);
}
void TForm1::N40Click() {
    ToggleMark("N40", program_.world.Menu.N40);
}
void TForm1::N41Click() {
    ToggleMark("N41", program_.world.Menu.N41);
}

void TForm1::N23Click() {
    ToggleMark("N23", program_.world.Menu.N23);
    program_.world.MonstersFeed = program_.world.MonstersFeed == 0 ? 1 : 0;
}

void TForm1::N28Click() {
    program_.world.CreaturesFeed = program_.world.CreaturesFeed == 0 ? 1 : 0;
    ToggleMark("N28", program_.world.Menu.N28);
}

void TForm1::N34Click() {
    ToggleMark("N34", program_.world.Menu.N34);
    program_.world.StrictHalving = program_.world.StrictHalving == 0 ? 1 : 0;
}

void TForm1::N15Click() {
    if (!Item("N15")->isEnabled()) {
        return;
    }
    ToggleMark("N15", program_.world.Menu.N15);
    program_.world.SoundOn = program_.world.Menu.N15 ? 1 : 0;
}

void TForm1::N19Click() {
    SwitchToDay(program_.world, *this);
    SyncMarks();
}

void TForm1::N20Click() {
    SwitchToNight(program_.world, *this);
    SyncMarks();
}

// --- Commands ------------------------------------------------------------------------------------

void TForm1::N3Click() {
    program_.Form2->show();
    program_.Form2->raise();
    program_.Form2->activateWindow();
}

void TForm1::N7Click() {
    program_.Form2->close();
}

void TForm1::N8Click() {
    program_.world.FoodStock = 0;
}

void TForm1::N12Click() {
    program_.AboutBox->show();
    program_.AboutBox->raise();
}

void TForm1::N14Click() {
    program_.dialogs->OpenDocument(FromStd(AssetPath(program_.world.SourceDir, "YeltHelp.htm")));
}

void TForm1::N39Click() {
    program_.Form3->ShowDialog();
}

void TForm1::OpenSetting(int bar, int maximum, int position) {
    bars_[bar]->setMaximum(maximum);
    bars_[bar]->setValue(position);  // a position outside the range goes to the nearer end
    const int button = bar == 1 ? 1 : bar + 1;
    bars_[bar]->show();
    bars_[bar]->raise();
    buttons_[button]->show();
    buttons_[button]->raise();
}

void TForm1::N9Click() {
    OpenSetting(1, 100, 100 - program_.world.FoodPeriod);
}

void TForm1::N27Click() {
    const World& w = program_.world;
    if (w.MaxSize < 3) {
        ShowRefusal(*program_.dialogs, this,
                    QStringLiteral("Максимальный размер Чудиков меньше 3: "
                                   "аппетит Чудиков настроить нельзя!"));
        return;
    }
    OpenSetting(2, w.MaxSize - 3, w.CreatureAppetite - 1);
}

void TForm1::N25Click() {
    OpenSetting(3, 29, 29 - program_.world.MonsterAppetite);
}

void TForm1::N35Click() {
    OpenSetting(4, 9, program_.world.MutationAmplitude - 1);
}

void TForm1::N37Click() {
    OpenSetting(5, 4000, program_.world.StarveTime / 10 - 2);
}

void TForm1::Button1Click() {
    bars_[1]->hide();
    buttons_[1]->hide();
    program_.world.FoodPeriod = WrapWord(100 - bars_[1]->value());
}

void TForm1::Button3Click() {
    bars_[2]->hide();
    buttons_[3]->hide();
    program_.world.CreatureAppetite = WrapWord(bars_[2]->value() + 1);
}

void TForm1::Button4Click() {
    bars_[3]->hide();
    buttons_[4]->hide();
    program_.world.MonsterAppetite = WrapWord(29 - bars_[3]->value());
}

void TForm1::Button5Click() {
    bars_[4]->hide();
    buttons_[5]->hide();
    program_.world.MutationAmplitude = WrapWord(bars_[4]->value() + 1);
}

void TForm1::Button6Click() {
    bars_[5]->hide();
    buttons_[6]->hide();
    program_.world.StarveTime = WrapWord(bars_[5]->value() * 10 + 20);
}

void TForm1::N10Click() {
    buttons_[2]->show();
    buttons_[2]->raise();
    edit1_->setText(QString::number(program_.world.FoodStock));
    edit1_->show();
    edit1_->raise();
    edit1_->setFocus();
}

void TForm1::Button2Click() {
    World& w = program_.world;
    const std::optional<std::int32_t> amount = ParseWholeNumber(edit1_->text().toStdString());
    QString refusal;
    if (!amount) {
        refusal = QStringLiteral("Неверный формат числа!");
    } else if (*amount > 60000 - static_cast<int>(w.FoodStock)) {
        refusal = QStringLiteral("Слишком много еды!");
    }
    if (!refusal.isEmpty()) {
        ShowRefusal(*program_.dialogs, this, refusal);
    } else {
        // A negative amount takes food away, down to an empty bottom.
        const std::int64_t stock = std::int64_t{w.FoodStock} + *amount;
        w.FoodStock = static_cast<Word>(stock < 0 ? 0 : stock);
    }
    edit1_->hide();
    buttons_[2]->hide();
}

void TForm1::N36Click() {
    World& w = program_.world;
    if (w.CreatureCount == 0) {
        return;
    }
    timer1_->setInterval(0);
    for (std::size_t i = 0; i < w.CreatureCount; ++i) {
        Creature& c = w.Creatures[i];
        c.VX = FreshVelocityComponent(w.Rng);
        c.VY = FreshVelocityComponent(w.Rng);
    }
    timer1_->setInterval(1);
}

void TForm1::N38Click() {
    buttons_[7]->show();
    buttons_[7]->raise();
    program_.world.ShowPalette = 1;
}

void TForm1::Button7Click() {
    buttons_[7]->hide();
    program_.world.ShowPalette = 0;
}

void TForm1::N16Click() {
    const QString name = program_.dialogs->SaveFileName(this, SavePictureDialog1());
    if (name.isEmpty()) {
        return;
    }
    if (!SaveBitmap(program_.scene.Image(), name.toStdString())) {
        ReportError(*program_.dialogs, this,
                    QStringLiteral("Не удаётся записать рисунок в файл \"%1\"").arg(name));
    }
}

void TForm1::N32Click() {
    const QString name = program_.dialogs->SaveFileName(this, SaveDialog1());
    if (name.isEmpty()) {
        return;
    }
    if (const auto error = SaveWorld(program_.world, name.toStdString())) {
        ReportError(*program_.dialogs, this, FromStd(error->Message()));
    }
}

void TForm1::N33Click() {
    const QString name = program_.dialogs->OpenFileName(this, OpenDialog1());
    if (!name.isEmpty() && !LoadPlanet(name)) {
        return;  // the timer stays stopped over the world as it was
    }
    timer1_->setInterval(1);
}

bool TForm1::LoadPlanet(const QString& fileName) {
    const auto error = LoadWorld(program_.world, fileName.toStdString());
    timer1_->Sync();
    if (error) {
        ReportError(*program_.dialogs, this, FromStd(error->Message()));
        return false;
    }
    SyncMarks();
    return true;
}

// --- Keys and closing
// ------------------------------------------------------------------------------

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        event->accept();  // Alt+F4 cannot close the simulation window
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The window is left through "Выход" or the start dialog; the window system's close request
    // (Alt+F4 handled by the window manager) is refused.
    event->ignore();
}

}  // namespace tirhan::ui
