// The start dialog "Ввод...": its fields, checks and buttons, driven through the real widgets of a
// whole program whose dialogs answer from a script.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextBrowser>
#include <QTreeView>
#include <QUrl>
#include <QtTest>
#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <optional>

#include "persist/planet_file.h"
#include "scene/palette.h"
#include "sim/simulation.h"
#include "tests/ui_support.h"
#include "ui/about_box.h"
#include "ui/main_menu.h"
#include "ui/main_window.h"
#include "ui/start_dialog.h"

namespace {

// A text typed into one of the dialog's fields, by the field's number (Edit1..Edit50).
struct FieldEdit {
    // Started::Type uses the widget it finds for this number without testing for null, so the
    // number must be that of an existing field, 1 to 50.
    int number;
    QString text;
};
using FieldEdits = QList<FieldEdit>;

}  // namespace

// The macro specialises a Qt template that lives in the global namespace, so it stands outside
// tirhan::ui::testing, and FieldEdits has to be declared above it. It lets a list of edits travel
// in a QVariant, which is how a data row reaches QFETCH.
Q_DECLARE_METATYPE(FieldEdits)

namespace tirhan::ui::testing {
namespace {

// The expected texts are written out here and not taken from the program, so a changed wording of
// a box makes the comparisons in confirmChecksTheFields fail.
const QString kRefusalCaption = QStringLiteral("Внимание, ошибка...");
const QString kFormat = QStringLiteral("Неверный формат числа!");
const QString kTotal = QStringLiteral("Чудиков не должно быть больше 480!");
const QString kPerColour = QStringLiteral("Число Чудиков каждого цвета не должно превышать 30!");
const QString kNone = QStringLiteral("Число Чудиков равно 0!");
const QString kFoodHigh = QStringLiteral("Еды не должно быть больше 60000!");
const QString kFoodLow = QStringLiteral("Еды не должно быть меньше 0!");
// Both limits are themselves allowed: the data rows let sizes 4 and 15 pass and refuse 3 and 16.
const QString kSize = QStringLiteral("Размер чудиков не должен быть меньше 4 и больше 15!");

// The field that holds the count of a colour: Edit1..16, Edit19..34, Edit35..50.
int CountField(int color) {
    // Colour 18 gives column 18 / 16 = 1 and k = 2, hence Edit21; colour 47 gives column 2 and k =
    // 15, hence Edit50. The jump from 16 to 19 steps over Edit17 and Edit18, which hold the food
    // and the largest size.
    const int k = color % 16;
    switch (color / 16) {
        case 0:
            return 1 + k;
        case 1:
            return 19 + k;
        default:
            return 35 + k;
    }
}

// One edit per colour, all with the same text. A row that wants one field to differ appends
// another edit for it: Type applies the list in order, so the later text wins.
FieldEdits AllCounts(const QString& text) {
    FieldEdits edits;
    for (int c = 0; c < kColorCount; ++c) {
        edits.push_back({CountField(c), text});
    }
    return edits;
}

// Sixteen counts of 30 spread over the three columns (colours 0, 3, ..., 45), the rest 0.
FieldEdits FullHouse() {
    FieldEdits edits = AllCounts("0");
    for (int k = 0; k < 16; ++k) {
        // These edits come after the zeros for the same fields and so replace them. 16 counts of
        // 30 make 480, the greatest total that the check accepts, while each count is also at its
        // own limit of 30.
        edits.push_back({CountField(3 * k), "30"});
    }
    return edits;
}

// A started program without a planet file: only the start dialog is shown.
class Started {
public:
    // Start is called here, so a test that builds a Started begins with the dialog on the screen.
    // Each instance has its own program and world, and nothing carries over from one data row to
    // the next.
    Started() : t(std::make_unique<TestProgram>()) { t->program->Start(); }

    Program& program() { return *t->program; }
    World& world() { return t->program->world(); }
    TForm2& dialog() { return *t->program->form2(); }
    TForm1& form1() { return *t->program->form1(); }
    MenuCommands& commands() { return *t->program->commands(); }
    ScriptedDialogs& dialogs() { return *t->dialogs; }

    // Looks the field up by its object name and not through TForm2::Edit, so that windowFrame can
    // check the accessor against an independent search.
    QLineEdit* Field(int number) {
        return dialog().findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(number));
    }
    QPushButton* Button(const char* name) {
        return dialog().findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Sends a real mouse click, so the button's own signal path is tested. QVERIFY in a helper
    // returns from the helper alone: a missing button marks the test as failed, but the calling
    // test goes on to its next line.
    void Click(const char* name) {
        QPushButton* button = Button(name);
        QVERIFY(button != nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // setText replaces the whole text without key events. The edits are applied in list order, so
    // of two for the same field the last one stands.
    void Type(const FieldEdits& edits) {
        for (const FieldEdit& e : edits) {
            Field(e.number)->setText(e.text);
        }
    }
    // The array has 51 places so that the index is the field's number; place 0 stays empty. Tests
    // take it before and after an action to show that no field was altered.
    std::array<QString, 51> Texts() {
        std::array<QString, 51> texts;
        for (int n = 1; n <= 50; ++n) {
            texts[static_cast<std::size_t>(n)] = Field(n)->text();
        }
        return texts;
    }
    // A default world seeded through "Оk", then the dialog shown over it again ("Перезапуск").
    void RunDefaultWorldBehindDialog() {
        // The fields start with "2" in each of the 48 counts, which makes the 96 creatures checked
        // next. After this helper the timer runs and both windows are shown, the state that the
        // "world running" rows start from.
        Click("Button1");
        QCOMPARE(world().CreatureCount, Word{96});
        commands().N3Click();
        QVERIFY(dialog().isVisible());
    }

    // Owns the whole program. The references and widget pointers handed out by the methods above
    // are valid only while this Started lives.
    std::unique_ptr<TestProgram> t;
};

// Counts the first CreatureCount places of the table and ignores the rest. A colour outside the
// array makes at() throw instead of writing past its end.
std::array<int, kColorCount> CountsByColour(const World& w) {
    std::array<int, kColorCount> counts{};
    for (Word i = 0; i < w.CreatureCount; ++i) {
        ++counts.at(w.Creatures[i].Color);
    }
    return counts;
}

// Whether a caption fits inside a push button of that size in that font, as the style draws it:
// inside the button's frame, with the style's margin beside the text.
bool CaptionFits(const QFont& font, const QString& caption, QSize size) {
    // Only the rectangle is filled in, so the answer depends on the button's size and the
    // application's style and not on the state of a real button. That lets the same measure serve
    // for buttons that exist and for sizes taken from a data row.
    QStyleOptionButton option;
    option.rect = QRect(QPoint(0, 0), size);
    const QStyle* style = QApplication::style();
    const QRect inside = style->subElementRect(QStyle::SE_PushButtonContents, &option);
    const QFontMetrics metrics(font);
    // The margin is taken off the width alone; the height of a text line may fill the contents
    // rectangle completely. Both conditions must hold, so a low button can reject a font that is
    // narrow enough.
    return metrics.horizontalAdvance(caption) <=
               inside.width() - style->pixelMetric(QStyle::PM_ButtonMargin, &option) &&
           metrics.height() <= inside.height();
}

// The starting font for the fitting test, at the 8 points that windowFrame expects of the dialog.
// The style hint guides Qt to a sans serif substitute where the named family is not installed.
QFont DialogFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    return font;
}

// A page launcher that records what it was asked and answers as told.
struct FakeLauncher {
    // Both answers are read when the launcher is called, not when it is made, so a test may change
    // them after Launcher() has been handed over.
    bool hasViewer = true;
    bool opens = true;
    QList<QUrl> opened;

    // The two functions hold a pointer to this object, so it must neither move nor die before the
    // Dialogs that use them. The tests declare the launcher ahead of the dialogs, and locals are
    // destroyed in reverse order.
    PageLauncher Launcher() {
        return {[this] { return hasViewer; },
                [this](const QUrl& url) {
                    opened.push_back(url);
                    return opens;
                }};
    }
};

// Hidden windows are found as well. A null result therefore means that no window of that name
// exists, which is stronger than not being visible; the page viewer test relies on the difference.
QWidget* FindWindow(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name) {
            return w;
        }
    }
    return nullptr;
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot whose name ends in
// _data supplies the rows for the slot of the same name without it. The class holds no members:
// tests that need a program or a set of windows build their own, so a row can be run alone. The
// first groups drive the start dialog through scripted dialogs, and the last group calls the
// desktop layer directly.
class StartDialogTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndControls_data();
    void windowAndControls();
    void windowFrame();
    void reShowingKeepsThePlace();
    void fieldsDoNotOverlap();
    void buttonsShareOneFittingFont();
    void tabOrderFollowsTheColours();
    void creationSetsUpFolderAndSound_data();
    void creationSetsUpFolderAndSound();
    void swatchesShowFillAndOutline_data();
    void swatchesShowFillAndOutline();

    void confirmChecksTheFields_data();
    void confirmChecksTheFields();
    void countsFollowTheColourOrder();
    void refusalLeavesARunningWorldAlone();
    void checkBoxSetsHalvingAndMarks_data();
    void checkBoxSetsHalvingAndMarks();
    void entriesSurviveHidingAndShowing();

    void enterConfirmsLikeOk_data();
    void enterConfirmsLikeOk();
    void otherKeysReachTheField();
    void fieldTakesTheKeyboardWithItsTextSelected_data();
    void fieldTakesTheKeyboardWithItsTextSelected();
    void escapeClosesTheDialog_data();
    void escapeClosesTheDialog();
    void cancelHidesOrCloses_data();
    void cancelHidesOrCloses();

    void loadFromFile_data();
    void loadFromFile();
    void helpOpensThePage();
    void aboutShowsTheBoxWithoutBlocking();

    // From here on most tests use MakeDesktopDialogs or its helper functions, with real Qt boxes
    // and file dialogs, and no started program. A modal box blocks its caller, so the code that
    // will answer it is set up with WhenModalShows before the call that opens it.
    void captionsShareTheLargestFittingFont_data();
    void captionsShareTheLargestFittingFont();
    void boxParentIsAWindowTheUserSees_data();
    void boxParentIsAWindowTheUserSees();
    void messageBoxStandsOverAVisibleWindow_data();
    void messageBoxStandsOverAVisibleWindow();
    void saveAsksBeforeReplacing_data();
    void saveAsksBeforeReplacing();
    void saveTellsTheFilterEntryChosen();
    void fileListShowsSizesAndDatesInRussian();
    void saveFolderIsOneTheProgramCanWrite_data();
    void saveFolderIsOneTheProgramCanWrite();
    void pageOpensInTheProgramsViewerWhenTheDesktopCannot_data();
    void pageOpensInTheProgramsViewerWhenTheDesktopCannot();
    void viewerFollowsLinks();
};

// --- Window, controls and swatches ------------------------------------------------------------

void StartDialogTest::windowAndControls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("size");  // invalid: sized to its text
    QTest::addColumn<QString>("text");

    // The texts go through fromUtf8 because they hold Cyrillic letters; the names are plain Latin.
    // The object name doubles as the row's name, so a failure tells which control is wrong.
    auto row = [](const char* name, QPoint pos, QSize size, const char* text) {
        QTest::newRow(name) << QString::fromLatin1(name) << pos << size << QString::fromUtf8(text);
    };
    row("Label1", {0, 0}, QSize(), "Сколько Чудиков:");
    row("Label2", {0, 280}, QSize(), "Корм:");
    row("Label3", {216, 280}, QSize(), "Максимальный размер:");
    // The empty text marks a label that carries a picture: windowAndControls then leaves its text
    // unchecked, and swatchesShowFillAndOutline looks at the picture.
    row("Image1", {0, 16}, {16, 256}, "");
    row("Image2", {152, 16}, {16, 256}, "");
    row("Image3", {304, 16}, {16, 256}, "");
    for (int k = 0; k < 16; ++k) {
        // Each pair is the column's first field number and its left edge. The edge is the swatch's
        // left plus its 16 pixels plus a gap of 8: 0 gives 24, 152 gives 176 and 304 gives 328.
        // Field k stands at y = 16 + 16 * k, level with swatch k of the image beside it.
        constexpr std::pair<int, int> kColumns[] = {{1, 24}, {19, 176}, {35, 328}};
        for (const auto& [first, left] : kColumns) {
            const QByteArray name = "Edit" + QByteArray::number(first + k);
            QTest::newRow(name.constData())
                << QString::fromLatin1(name) << QPoint(left, 16 + 16 * k) << QSize(121, 16)
                << QStringLiteral("2");
        }
    }
    // This field ends at x = 212 and the next begins at 214, so two pixels part them.
    // fieldsDoNotOverlap checks the same gap on the real widgets.
    row("Edit17", {0, 296}, {212, 16}, "100");
    row("Edit18", {214, 296}, {233, 16}, "15");
    row("CheckBox1", {0, 320}, {265, 16}, "Строго половинное деление Чудиков");
    row("Button1", {0, 336}, {75, 25}, "Оk");
    row("Button2", {80, 336}, {75, 25}, "Отмена");
    row("Button5", {160, 336}, {129, 25}, "Загрузка из файла...");
    row("Button3", {296, 336}, {75, 25}, "Помощь");
    // The last button reaches x = 376 + 75 = 451 and y = 336 + 25 = 361, exactly the size that
    // windowFrame requires of the dialog.
    row("Button4", {376, 336}, {75, 25}, "О программе");
}

void StartDialogTest::windowAndControls() {
    QFETCH(QString, name);
    QFETCH(QPoint, position);
    QFETCH(QSize, size);
    QFETCH(QString, text);

    Started s;
    auto* widget = s.dialog().findChild<QWidget*>(name);
    QVERIFY2(widget != nullptr, qPrintable(name));
    // The position compared next is relative to the parent, so the control has to be a direct
    // child of the dialog for the numbers to mean dialog coordinates.
    QVERIFY(widget->parentWidget() == &s.dialog());
    QCOMPARE(widget->pos(), position);
    // A default QSize is invalid. The three text labels use it, since their size depends on the
    // font and cannot be stated in pixels.
    if (size.isValid()) {
        QCOMPARE(widget->size(), size);
    }
    // The order of the casts does not matter, as a widget is at most one of the three.
    // QAbstractButton covers the push buttons and the check box together.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QCOMPARE(edit->text(), text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(button->text(), text);
    } else if (auto* label = qobject_cast<QLabel*>(widget); label && !text.isEmpty()) {
        QCOMPARE(label->text(), text);
    }
    // The Latin "k" of "Оk" is the dialog's own spelling.
    if (name == "Button1") {
        QCOMPARE(text.at(1), QChar('k'));
    }
    if (name == "CheckBox1") {
        QVERIFY(s.dialog().CheckBox1()->isChecked());
    }
}

void StartDialogTest::windowFrame() {
    Started s;
    TForm2& d = s.dialog();
    QVERIFY(d.isVisible());
    QVERIFY(!s.form1().isVisible());
    QCOMPARE(d.objectName(), QStringLiteral("TForm2"));
    QCOMPARE(d.windowTitle(), QStringLiteral("Ввод..."));
    QVERIFY(d.isWindow());
    QCOMPARE(d.size(), QSize(451, 361));
    // Equal least and greatest sizes keep the user from resizing the dialog, which its fixed
    // control positions need.
    QCOMPARE(d.minimumSize(), QSize(451, 361));
    QCOMPARE(d.maximumSize(), QSize(451, 361));
    const Qt::WindowFlags flags = d.windowFlags();
    // The dialog stays above the simulation window, which may be visible behind it after
    // "Перезапуск". It has a title but no title-bar buttons, so the mouse closes it through
    // "Отмена".
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QCOMPARE(d.font().pointSize(), 8);
    // Centred on the screen.
    const QRect area = d.screen()->availableGeometry();
    // The frame with its title bar is what gets centred, not the client area. The middles are
    // computed as doubles and may differ by one pixel, because a window of odd size cannot stand
    // exactly in the middle of an even screen.
    const QRect outer = d.frameGeometry();
    QVERIFY(qAbs((outer.x() + outer.width() / 2.0) - (area.x() + area.width() / 2.0)) <= 1);
    QVERIFY(qAbs((outer.y() + outer.height() / 2.0) - (area.y() + area.height() / 2.0)) <= 1);
    // Every field's accessor names the field of that number.
    for (int n = 1; n <= 50; ++n) {
        QCOMPARE(d.Edit(n), s.Field(n));
    }
    // The numbers just outside the range give null, so a caller can test the result instead of the
    // number.
    QVERIFY(d.Edit(0) == nullptr);
    QVERIFY(d.Edit(51) == nullptr);
}

void StartDialogTest::reShowingKeepsThePlace() {
    Started s;
    TForm2& d = s.dialog();
    // The place given at the first showing. The dialog must be centred that once and then left
    // alone, or it would jump back each time it is shown.
    const QPoint centred = d.pos();
    // Hidden by "Оk" and shown again by "Перезапуск", twice: it stays where it was.
    for (int round = 0; round < 2; ++round) {
        s.Click("Button1");
        QVERIFY(!d.isVisible());
        s.commands().N3Click();
        QVERIFY(d.isVisible());
        QCOMPARE(d.pos(), centred);
    }
    // Where the user put it, it stays too.
    const QPoint moved = centred + QPoint(-37, 52);
    // No window manager or user is needed here: move() stands for the user's dragging, and hide()
    // followed by show() for the way through "Оk" and "Перезапуск".
    d.move(moved);
    d.hide();
    d.show();
    QCOMPARE(d.pos(), moved);
}

void StartDialogTest::fieldsDoNotOverlap() {
    Started s;
    for (int a = 1; a <= 50; ++a) {
        for (int b = a + 1; b <= 50; ++b) {
            // Fields of one column are 16 pixels high at a step of 16, so they touch without
            // sharing a pixel. intersects() is false for such neighbours and true from the first
            // shared pixel on.
            const QRect first = s.Field(a)->geometry();
            const QRect second = s.Field(b)->geometry();
            QVERIFY2(!first.intersects(second),
                     qPrintable(QStringLiteral("Edit%1 and Edit%2").arg(a).arg(b)));
        }
    }
    // The food field ends before the size field, which keeps its place and size.
    QVERIFY(s.Field(17)->geometry().right() < s.Field(18)->x());
    QCOMPARE(s.Field(18)->geometry(), QRect(214, 296, 233, 16));
}

void StartDialogTest::buttonsShareOneFittingFont() {
    Started s;
    // The search covers all descendants, and the count guards the loop below: a button added to
    // the dialog has to be taken into account here and in the shared font.
    const QList<QPushButton*> buttons = s.dialog().findChildren<QPushButton*>();
    QCOMPARE(buttons.size(), 5);
    const QFont font = buttons.front()->font();
    QVERIFY(font.pointSizeF() <= 8);
    for (const QPushButton* button : buttons) {
        QCOMPARE(button->font(), font);
        QVERIFY2(CaptionFits(font, button->text(), button->size()), qPrintable(button->text()));
    }
    // The largest such size: half a point more and some caption would not fit.
    if (font.pointSizeF() < 8) {
        // Half a point is the step in which the fitting is checked. If the font was reduced at
        // all, the next size up must fail for at least one caption; otherwise the reduction went
        // too far.
        QFont larger = font;
        larger.setPointSizeF(font.pointSizeF() + 0.5);
        QVERIFY(std::any_of(buttons.begin(), buttons.end(), [&larger](const QPushButton* b) {
            return !CaptionFits(larger, b->text(), b->size());
        }));
    }
    // The labels, fields and check box keep the dialog's font.
    QCOMPARE(s.Field(1)->font().pointSize(), 8);
    QCOMPARE(s.dialog().CheckBox1()->font().pointSize(), 8);
}

void StartDialogTest::tabOrderFollowsTheColours() {
    Started s;
    // The order wanted: the 48 counts by colour, down one column and on to the next, then food and
    // size, the five buttons and the check box. Field numbers alone would put Edit17 and Edit18
    // between the first and second columns.
    QList<QWidget*> expected;
    for (int c = 0; c < kColorCount; ++c) {
        expected.push_back(s.Field(CountField(c)));
    }
    expected.push_back(s.Field(17));
    expected.push_back(s.Field(18));
    for (const char* name : {"Button1", "Button2", "Button3", "Button4", "Button5"}) {
        expected.push_back(s.Button(name));
    }
    expected.push_back(s.dialog().CheckBox1());
    // nextInFocusChain also returns widgets that cannot take the focus, so the expected widgets
    // must follow one another with nothing in between. The chain is a ring; what comes after the
    // check box is not checked.
    for (qsizetype i = 0; i + 1 < expected.size(); ++i) {
        QWidget* next = expected[i]->nextInFocusChain();
        QVERIFY2(next == expected[i + 1],
                 qPrintable(expected[i]->objectName() + " -> " + next->objectName()));
    }
    for (QWidget* w : expected) {
        // A place in the chain is not enough: Tab passes over a widget whose policy lacks
        // TabFocus.
        QVERIFY2(w->focusPolicy() & Qt::TabFocus, qPrintable(w->objectName()));
    }
}

void StartDialogTest::creationSetsUpFolderAndSound_data() {
    QTest::addColumn<QString>("missingSound");  // empty: all three present

    QTest::newRow("all sounds present") << QString();
    QTest::newRow("Div.wav missing") << QStringLiteral("Div.wav");
}

void StartDialogTest::creationSetsUpFolderAndSound() {
    QFETCH(QString, missingSound);

    // The folder is prepared and the sound removed before the program is built, because the
    // program looks for its sounds while it is created. It is declared before the program and so
    // outlives it.
    ProgramFolder folder;
    if (!missingSound.isEmpty()) {
        QVERIFY(QFile::remove(folder.SourceDir() + missingSound));
    }
    TestProgram t(QString(), &folder);
    Program& p = *t.program;
    QCOMPARE(QString::fromStdString(p.world().SourceDir), folder.SourceDir());
    // A single missing file makes sound unavailable as a whole; the log below then shows that the
    // player was not even asked to open the others.
    QCOMPARE(p.sound().Available(), missingSound.isEmpty());
    if (missingSound.isEmpty()) {
        // "Go.Wav" opened (the folder's file of that name, whatever the case of its letters).
        QCOMPARE(t.playerLog.size(), 1);
        QCOMPARE(t.playerLog.front().compare("open " + folder.SourceDir() + "Go.Wav",
                                             Qt::CaseInsensitive),
                 0);
        QCOMPARE(QString::fromStdString(p.sound().PlayerFileName()), folder.SourceDir() + "Go.Wav");
    } else {
        QVERIFY(t.playerLog.isEmpty());
    }
    // The swatches are drawn in either case.
    QCOMPARE(p.form2()->Swatches(2).pixel(8, 8), DiscFill(32));
    // A missing sound is no reason to trouble the user: creation shows no box in either row.
    QVERIFY(t.dialogs->boxes.empty());
}

void StartDialogTest::swatchesShowFillAndOutline_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("k");

    for (int column = 0; column < 3; ++column) {
        // The first, second and last swatches of a column and one between them. An error in the
        // step from swatch to swatch grows with k and shows at 15 at the latest.
        for (int k : {0, 1, 9, 15}) {
            QTest::addRow("column %d, swatch %d", column, k) << column << k;
        }
    }
}

void StartDialogTest::swatchesShowFillAndOutline() {
    QFETCH(int, column);
    QFETCH(int, k);

    Started s;
    // Column 2 with k = 9 is colour 41, whose square starts at y = 144 in the third image.
    const int c = 16 * column + k;
    const QImage& image = s.dialog().Swatches(column);
    QCOMPARE(image.size(), QSize(16, 256));
    const int top = 16 * k;
    // The alpha byte is forced to opaque here and on each pixel read below, so that the comparison
    // is about the colour and not about the image's format.
    const QRgb fill = DiscFill(c) | 0xFF000000u;
    const QRgb outline = DiscOutline(c) | 0xFF000000u;
    // Guards the test itself: with two equal colours the checks below could not tell the outline
    // from the fill.
    QVERIFY(fill != outline);
    auto at = [&image](int x, int y) { return image.pixel(x, y) | 0xFF000000u; };
    // Walks the four sides of the 16 x 16 square at once; the outline is one pixel wide, on rows
    // and columns 0 and 15.
    for (int i = 0; i < 16; ++i) {
        QCOMPARE(at(i, top), outline);
        QCOMPARE(at(i, top + 15), outline);
        QCOMPARE(at(0, top + i), outline);
        QCOMPARE(at(15, top + i), outline);
    }
    // Three inner corners and the middle. With (1, 1) and (14, 14) already filled, the outline
    // cannot be wider than one pixel there.
    for (const QPoint p : {QPoint(1, 1), QPoint(8, 8), QPoint(14, 14), QPoint(1, 14)}) {
        QCOMPARE(at(p.x(), top + p.y()), fill);
    }
    // The label Image<column+1> shows that image.
    auto* label = s.dialog().findChild<QLabel*>(QStringLiteral("Image%1").arg(column + 1));
    QVERIFY(label != nullptr);
    const QImage shown = label->pixmap().toImage();
    QCOMPARE(shown.size(), QSize(16, 256));
    QCOMPARE(shown.pixel(8, top + 8) | 0xFF000000u, fill);
    QCOMPARE(shown.pixel(0, top + 8) | 0xFF000000u, outline);
}

// --- Confirm ----------------------------------------------------------------------------------

void StartDialogTest::confirmChecksTheFields_data() {
    QTest::addColumn<FieldEdits>("edits");
    QTest::addColumn<QString>("refusal");  // empty: every check passes
    QTest::addColumn<int>("creatures");
    QTest::addColumn<int>("food");
    QTest::addColumn<int>("maxSize");

    // A row that passes names what it changes; food and size otherwise keep the dialog's entries
    // at start, 100 and 15.
    auto pass = [](const char* name, const FieldEdits& edits, int creatures, int food = 100,
                   int maxSize = 15) {
        QTest::newRow(name) << edits << QString() << creatures << food << maxSize;
    };
    // The three zeros are placeholders: the refusal branch of the test does not read them and
    // checks for an untouched world instead.
    auto refuse = [](const char* name, const FieldEdits& edits, const QString& message) {
        QTest::newRow(name) << edits << message << 0 << 0 << 0;
    };

    pass("the entries at start", {}, 96);
    pass("sixteen counts of 30", FullHouse(), 480);
    // FullHouse holds 0 for colour 1, so this makes 481 creatures with no single count above 30.
    // Only the total can be the reason for the refusal.
    refuse("one more in the first column", FullHouse() + FieldEdits{{CountField(1), "1"}}, kTotal);
    refuse("one more in the last column", FullHouse() + FieldEdits{{CountField(47), "1"}}, kTotal);
    // The total would be 48 * 30 = 1440, while each count is still at its own limit.
    refuse("48 counts of 30", AllCounts("30"), kTotal);
    // The other 47 fields hold 2 and add 94, so the total is 125, far below 480. The five rows of
    // this kind try the first and last fields of the first two columns and the last of the third.
    refuse("31 in Edit1", {{1, "31"}}, kPerColour);
    refuse("31 in Edit16", {{16, "31"}}, kPerColour);
    refuse("31 in Edit19", {{19, "31"}}, kPerColour);
    refuse("31 in Edit34", {{34, "31"}}, kPerColour);
    refuse("31 in Edit50", {{50, "31"}}, kPerColour);
    // The other 47 fields add 94, and with -1 the total comes to 93. That is neither zero nor
    // above 480, so the sums look acceptable and the check on each colour has to catch it.
    refuse("-1 wraps the total to 93", {{27, "-1"}}, kPerColour);
    refuse("all counts 0", AllCounts("0"), kNone);
    // The appended edit replaces the "0" that AllCounts gave Edit50. One creature is the least the
    // dialog accepts.
    pass("a single creature of colour 47", AllCounts("0") + FieldEdits{{50, "1"}}, 1);
    pass("food 60000", {{17, "60000"}}, 96, 60000);
    pass("food 0", {{17, "0"}}, 96, 0);
    refuse("food 60001", {{17, "60001"}}, kFoodHigh);
    refuse("food -1", {{17, "-1"}}, kFoodLow);
    pass("size 4", {{18, "4"}}, 96, 100, 4);
    pass("size 15", {{18, "15"}}, 96, 100, 15);
    refuse("size 3", {{18, "3"}}, kSize);
    refuse("size 16", {{18, "16"}}, kSize);
    refuse("size -5", {{18, "-5"}}, kSize);
    // Format errors can lie in any field, so these rows spread over the counts, the food and the
    // size. Spaces after the digits are refused, while the rows below accept spaces before them.
    refuse("empty count", {{5, ""}}, kFormat);
    refuse("spaces only in the food", {{17, "   "}}, kFormat);
    refuse("trailing space in the size", {{18, "15 "}}, kFormat);
    refuse("trailing space in Edit40", {{40, "2 "}}, kFormat);
    refuse("letters after the digits", {{22, "2a"}}, kFormat);
    // 94 from the other counts and 3 from this one make 97. The plus sign in the next row leads to
    // the same number.
    pass("leading spaces", {{19, "   3"}}, 97);
    pass("a plus sign", {{33, "+3"}}, 97);
    // "$" introduces a hexadecimal number: C is 12, and 94 + 12 = 106.
    pass("$C counts 12", {{2, "$C"}}, 106);
    pass("$C as the size", {{18, "$C"}}, 96, 100, 12);
    // The "0x" form is hexadecimal too: 3 * 256 + 14 * 16 + 8 = 1000.
    pass("0x3E8 as the food", {{17, "0x3E8"}}, 96, 1000);
    // The first failing check speaks.
    refuse("format before the counts", AllCounts("31") + FieldEdits{{18, ""}}, kFormat);
    // Each of these rows breaks two rules at once, and the message shows which was tested first.
    // Together they fix the order: format, counts, food, size.
    refuse("per colour before the food", {{1, "31"}, {17, "60001"}}, kPerColour);
    refuse("no creature before the food", AllCounts("0") + FieldEdits{{17, "-1"}}, kNone);
    refuse("food before the size", {{17, "60001"}, {18, "3"}}, kFoodHigh);
}

void StartDialogTest::confirmChecksTheFields() {
    QFETCH(FieldEdits, edits);
    QFETCH(QString, refusal);
    QFETCH(int, creatures);
    QFETCH(int, food);
    QFETCH(int, maxSize);

    Started s;
    s.Type(edits);
    const auto before = s.Texts();
    bool dialogVisibleAfterBox = false;
    // Runs while the scripted box is up. The dialog must be hidden at that moment, since it stays
    // on top and could cover the box; after the box it must be back, which is checked further
    // down.
    s.dialogs().whileShown = [&] { dialogVisibleAfterBox = s.dialog().isVisible(); };
    s.Click("Button1");

    World& w = s.world();
    if (refusal.isEmpty()) {
        QVERIFY(s.dialogs().boxes.empty());
        // Word is widened to int so that both sides of QCOMPARE have the same type, which the
        // macro demands.
        QCOMPARE(int{w.CreatureCount}, creatures);
        QCOMPARE(w.WorldActive, Flag{1});
        QCOMPARE(int{w.FoodStock}, food);
        QCOMPARE(int{w.MaxSize}, maxSize);
        QCOMPARE(w.FoodPeriod, Word{50});
        QCOMPARE(w.FoodGrowth, Word{1});
        // An interval of 1 is the running state and 0 the stopped one; these tests read the timer
        // to tell whether the world is moving.
        QCOMPARE(s.form1().Timer1().interval(), 1);
        QVERIFY(s.form1().isVisible());
        QVERIFY(!s.dialog().isVisible());
    } else {
        QCOMPARE(s.dialogs().boxes.size(), std::size_t{1});
        const ShownBox& box = s.dialogs().boxes.front();
        QCOMPARE(box.text, refusal);
        QCOMPARE(box.caption, kRefusalCaption);
        QCOMPARE(box.icon, BoxIcon::Information);
        QVERIFY(!box.parentVisible);
        QVERIFY(!dialogVisibleAfterBox);
        QVERIFY(s.dialog().isVisible());
        // The refused entries stay as typed, so the user can correct the one that is wrong. The
        // arrays are compared through QVERIFY, which needs only operator==.
        QVERIFY(s.Texts() == before);
        // Nothing of the world changed, not even the halving flag the ticked box asks for.
        QCOMPARE(w.CreatureCount, Word{0});
        QCOMPARE(w.WorldActive, Flag{0});
        QCOMPARE(w.StrictHalving, Flag{0});
        QVERIFY(!w.Menu.N34);
        QVERIFY(!s.form1().Item("N34")->isChecked());
        QCOMPARE(s.form1().Timer1().interval(), 0);
        QVERIFY(!s.form1().isVisible());
    }
}

void StartDialogTest::countsFollowTheColourOrder() {
    Started s;
    std::array<int, kColorCount> expected{};
    for (int c = 0; c < kColorCount; ++c) {
        // The counts run 0, 2, 4, 1, 3 and again from 0, so neighbouring colours differ and a
        // field read for the wrong colour shows. Nine full rounds add 90 and the last three
        // colours 0 + 2 + 4, in total 96, well within the limits.
        expected[static_cast<std::size_t>(c)] = (c * 7) % 5;
        s.Field(CountField(c))->setText(QString::number(expected[static_cast<std::size_t>(c)]));
    }
    // Food and size differ from their entries at start, so values left at the defaults would be
    // noticed.
    s.Field(17)->setText("321");
    s.Field(18)->setText("9");
    s.Click("Button1");
    QVERIFY(s.dialogs().boxes.empty());
    QVERIFY(CountsByColour(s.world()) == expected);
    QCOMPARE(s.world().FoodStock, Word{321});
    QCOMPARE(s.world().MaxSize, Word{9});
}

void StartDialogTest::refusalLeavesARunningWorldAlone() {
    Started s;
    s.RunDefaultWorldBehindDialog();
    const World& w = s.world();
    const Molekular creatures = w.Creatures;
    const Word food = w.FoodStock;
    // The size is checked last, so counts and food have already been accepted when this refusal
    // comes. The test shows that nothing was written to the world on the way there.
    s.Field(18)->setText("3");
    s.Click("Button1");
    QCOMPARE(s.dialogs().boxes.size(), std::size_t{1});
    QCOMPARE(s.dialogs().boxes.front().text, kSize);
    QVERIFY(w.Creatures == creatures);
    QCOMPARE(w.FoodStock, food);
    QCOMPARE(w.MaxSize, Word{15});
    // The running world goes on ticking after a refusal. A planet file that cannot be read behaves
    // differently: loadFromFile expects the timer to be stopped.
    QCOMPARE(s.form1().Timer1().interval(), 1);
    QVERIFY(s.form1().isVisible());
    QVERIFY(s.dialog().isVisible());
}

void StartDialogTest::checkBoxSetsHalvingAndMarks_data() {
    QTest::addColumn<bool>("ticked");

    QTest::newRow("ticked") << true;
    QTest::newRow("not ticked") << false;
}

void StartDialogTest::checkBoxSetsHalvingAndMarks() {
    QFETCH(bool, ticked);

    Started s;
    World& w = s.world();
    // The opposite state beforehand, and the two monster/creature marks that seeding clears.
    w.StrictHalving = ticked ? 0 : 1;
    // The flag in the world and the mark in its menu are two separate values, and confirming must
    // set both. Each starts opposite to the result wanted, so a value that is left alone fails the
    // test.
    w.Menu.N34 = !ticked;
    w.Menu.N23 = true;
    w.Menu.N28 = true;
    // Carries the marks from World::Menu to the menu's actions. The comparison that follows proves
    // that the opposite state really was in place before the click.
    s.form1().SyncMarks();
    QCOMPARE(s.form1().Item("N34")->isChecked(), !ticked);

    s.dialog().CheckBox1()->setChecked(ticked);
    s.Click("Button1");
    QCOMPARE(w.StrictHalving, static_cast<Flag>(ticked ? 1 : 0));
    QCOMPARE(w.Menu.N34, ticked);
    QCOMPARE(s.form1().Item("N34")->isChecked(), ticked);
    // The marks are checked twice, on the visible actions here and in the world's own flags below,
    // since one could be cleared without the other.
    QVERIFY(!s.form1().Item("N23")->isChecked());
    QVERIFY(!s.form1().Item("N28")->isChecked());
    QVERIFY(!w.Menu.N23);
    QVERIFY(!w.Menu.N28);
}

void StartDialogTest::entriesSurviveHidingAndShowing() {
    Started s;
    s.Field(7)->setText("5");
    // Sixteen in hexadecimal. The text must come back as "$10" and not as the number it was read
    // as, so the fields are kept and not filled again from the world.
    s.Field(17)->setText("$10");
    s.dialog().CheckBox1()->setChecked(false);
    s.Click("Button1");
    QVERIFY(!s.dialog().isVisible());
    s.commands().N3Click();
    QCOMPARE(s.Field(7)->text(), QStringLiteral("5"));
    QCOMPARE(s.Field(17)->text(), QStringLiteral("$10"));
    // A field that was not touched still shows its entry at start.
    QCOMPARE(s.Field(1)->text(), QStringLiteral("2"));
    QVERIFY(!s.dialog().CheckBox1()->isChecked());
}

// --- Keys -------------------------------------------------------------------------------------

void StartDialogTest::enterConfirmsLikeOk_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("seeds");

    QTest::newRow("Return in Edit1") << 1 << int{Qt::Key_Return} << "15" << true;
    QTest::newRow("keypad Enter in Edit16") << 16 << int{Qt::Key_Enter} << "15" << true;
    // This row alone confirms with the least allowed size, which shows that the value in Edit18 is
    // used and not a fixed 15.
    QTest::newRow("Return in Edit17") << 17 << int{Qt::Key_Return} << "4" << true;
    QTest::newRow("Return in Edit18") << 18 << int{Qt::Key_Return} << "15" << true;
    QTest::newRow("keypad Enter in Edit34") << 34 << int{Qt::Key_Enter} << "15" << true;
    QTest::newRow("Return in Edit50") << 50 << int{Qt::Key_Return} << "15" << true;
    // The key goes to Edit19 while the wrong value stands in Edit18: Enter in one field checks
    // them all, as "Оk" does.
    QTest::newRow("Return with a bad size") << 19 << int{Qt::Key_Return} << "16" << false;
}

void StartDialogTest::enterConfirmsLikeOk() {
    QFETCH(int, field);
    QFETCH(int, key);
    QFETCH(QString, size);
    QFETCH(bool, seeds);

    Started s;
    s.Field(18)->setText(size);
    const auto before = s.Texts();
    // The Enter key of the keypad arrives with this modifier on a real keyboard, so a handler that
    // compares modifiers is tested with what it would really get.
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    QTest::keyClick(s.Field(field), static_cast<Qt::Key>(key), modifiers);

    QVERIFY(s.Texts() == before);  // the key itself is discarded
    World& w = s.world();
    if (seeds) {
        QVERIFY(s.dialogs().boxes.empty());
        QCOMPARE(w.CreatureCount, Word{96});
        // 48 colours of two creatures each, the entries at start, make the 96 counted above.
        std::array<int, kColorCount> twos;
        twos.fill(2);
        QVERIFY(CountsByColour(w) == twos);
        QCOMPARE(int{w.MaxSize}, size.toInt());
        QCOMPARE(w.FoodStock, Word{100});
        QCOMPARE(w.StrictHalving, Flag{1});
        QCOMPARE(s.form1().Timer1().interval(), 1);
        QVERIFY(s.form1().isVisible());
        QVERIFY(!s.dialog().isVisible());
    } else {
        QCOMPARE(s.dialogs().boxes.size(), std::size_t{1});
        QCOMPARE(s.dialogs().boxes.front().text, kSize);
        QVERIFY(!s.dialogs().boxes.front().parentVisible);
        QCOMPARE(w.CreatureCount, Word{0});
        QCOMPARE(s.form1().Timer1().interval(), 0);
        QVERIFY(s.dialog().isVisible());
    }
}

void StartDialogTest::otherKeysReachTheField() {
    Started s;
    // The key is sent straight to a field that has not taken the focus, so its "2" is not selected
    // and the digit is added after it, giving "25". The two backspaces below empty the field
    // again.
    QLineEdit* edit = s.Field(23);
    QTest::keyClick(edit, Qt::Key_5);
    QCOMPARE(edit->text(), QStringLiteral("25"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, "$C");
    QCOMPARE(edit->text(), QStringLiteral("$C"));
    QVERIFY(s.dialog().isVisible());
    QVERIFY(s.dialogs().boxes.empty());
    // Ordinary typing must not confirm: no box, no world and the dialog still open.
    QCOMPARE(s.world().CreatureCount, Word{0});
}

void StartDialogTest::fieldTakesTheKeyboardWithItsTextSelected_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("field");  // the field that takes the keyboard

    QTest::newRow("the dialog is shown") << "shown" << 1;
    QTest::newRow("Tab") << "tab" << 2;
    QTest::newRow("a click") << "click" << 23;
    QTest::newRow("the dialog is shown again") << "shown again" << 18;
    QTest::newRow("a refusal box is closed") << "refusal" << 18;
}

void StartDialogTest::fieldTakesTheKeyboardWithItsTextSelected() {
    QFETCH(QString, how);
    QFETCH(int, field);

    Started s;
    TForm2& d = s.dialog();
    // Keyboard focus exists only in an active window, so the steps below would prove nothing
    // before this point.
    QVERIFY(QTest::qWaitForWindowActive(&d));
    if (how == "tab") {
        // Sent to whichever widget has the focus, Edit1 after the first showing, so that the step
        // to Edit2 is made by the dialog's own tab order.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    } else if (how == "click") {
        // A point near the middle of the 121 x 16 field, right of its single digit. An ordinary
        // line edit only puts the cursor there on a click; here the whole text must end up
        // selected.
        QTest::mouseClick(s.Field(field), Qt::LeftButton, Qt::NoModifier, QPoint(60, 8));
    } else if (how == "shown again") {
        // Hidden by a seeding from the field, shown again by "Перезапуск" over the world.
        QTest::mouseClick(s.Field(field), Qt::LeftButton);
        QTest::keyClick(s.Field(field), Qt::Key_Return);
        QVERIFY(!d.isVisible());
        // The simulation window must really have taken over, or showing the dialog again would not
        // be a change of activation and the test would pass without one.
        QVERIFY(QTest::qWaitForWindowActive(&s.form1()));
        s.commands().N3Click();
        QVERIFY(QTest::qWaitForWindowActive(&d));
    } else if (how == "refusal") {
        QTest::mouseClick(s.Field(field), Qt::LeftButton);
        // Waits for the selection, since only then does the "3" typed next replace "15". Added to
        // the text it would give another number and not the case meant here.
        QTRY_COMPARE(s.Field(field)->selectedText(), QStringLiteral("15"));
        QTest::keyClicks(s.Field(field), "3");  // a size the check refuses
        // The box takes the keyboard while it is up.
        s.dialogs().whileShown = [] {
            // A short-lived window stands in for the box and takes the activation from the dialog.
            // It is destroyed when the function ends, and the dialog has to win the keyboard back.
            QWidget box;
            box.show();
            QVERIFY(QTest::qWaitForWindowActive(&box));
        };
        QTest::keyClick(s.Field(field), Qt::Key_Return);
        QCOMPARE(s.dialogs().boxes.size(), std::size_t{1});
        QVERIFY(QTest::qWaitForWindowActive(&d));
    }
    QLineEdit* edit = s.Field(field);
    // Activation and focus arrive through the event loop, so both this and the selection are
    // waited for.
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QTRY_COMPARE(edit->selectedText(), edit->text());
    // With an empty field the comparison above would hold without anything being selected.
    QVERIFY(!edit->text().isEmpty());
    // Typing replaces the text.
    QTest::keyClicks(edit, "9");
    QCOMPARE(edit->text(), QStringLiteral("9"));
}

void StartDialogTest::escapeClosesTheDialog_data() {
    QTest::addColumn<int>("field");
    QTest::addColumn<bool>("worldRunning");

    QTest::newRow("Edit1, no world") << 1 << false;
    QTest::newRow("Edit18, no world") << 18 << false;
    QTest::newRow("Edit50, world running") << 50 << true;
    QTest::newRow("Edit17, world running") << 17 << true;
}

void StartDialogTest::escapeClosesTheDialog() {
    QFETCH(int, field);
    QFETCH(bool, worldRunning);

    Started s;
    if (worldRunning) {
        s.RunDefaultWorldBehindDialog();
    }
    const QString text = s.Field(field)->text();
    // The spy is connected before the key is pressed, as it records only what is emitted after it
    // was made.
    QSignalSpy closed(&s.dialog(), &TForm2::closed);
    QTest::keyClick(s.Field(field), Qt::Key_Escape);
    // Escape closes the dialog with or without a running world. "Отмена" differs: with a world
    // running it hides the dialog and sends no closed signal.
    QCOMPARE(closed.count(), 1);
    QVERIFY(!s.dialog().isVisible());
    // The key is not to alter the field it was pressed in.
    QCOMPARE(s.Field(field)->text(), text);
    QVERIFY(s.dialogs().boxes.empty());
}

void StartDialogTest::cancelHidesOrCloses_data() {
    QTest::addColumn<bool>("worldRunning");

    QTest::newRow("no world: the program ends") << false;
    QTest::newRow("world running: only hidden") << true;
}

void StartDialogTest::cancelHidesOrCloses() {
    QFETCH(bool, worldRunning);

    Started s;
    if (worldRunning) {
        s.RunDefaultWorldBehindDialog();
    }
    QSignalSpy closed(&s.dialog(), &TForm2::closed);
    s.Click("Button2");
    QVERIFY(!s.dialog().isVisible());
    // No world: the dialog is closed and the signal tells the program to end. World running: the
    // dialog is only hidden, and the timer and the 96 creatures are as before.
    QCOMPARE(closed.count(), worldRunning ? 0 : 1);
    QCOMPARE(s.form1().Timer1().interval(), worldRunning ? 1 : 0);
    QCOMPARE(s.form1().isVisible(), worldRunning);
    QCOMPARE(int{s.world().CreatureCount}, worldRunning ? 96 : 0);
}

// --- Load, help, about ------------------------------------------------------------------------

void StartDialogTest::loadFromFile_data() {
    QTest::addColumn<QString>("file");  // "good", "broken", "missing"; empty: cancelled
    QTest::addColumn<bool>("worldRunning");

    for (const bool running : {false, true}) {
        const char* behind = running ? ", world running" : ", no world";
        // The empty name stands for a cancelled file dialog and cannot serve as a row's name, so
        // the row is called "cancelled" below.
        for (const char* file : {"good", "broken", "missing", ""}) {
            const QByteArray name = QByteArray(*file ? file : "cancelled") + behind;
            QTest::newRow(name.constData()) << QString::fromLatin1(file) << running;
        }
    }
}

void StartDialogTest::loadFromFile() {
    QFETCH(QString, file);
    QFETCH(bool, worldRunning);

    Started s;
    if (worldRunning) {
        s.RunDefaultWorldBehindDialog();
    }
    World& w = s.world();

    // A small planet of 10 creatures, written as the program writes planets.
    World planet = ProgramStartWorld();
    ColorCounts counts{};
    counts[5] = 7;
    counts[40] = 3;
    // 7 and 3 creatures make the 10 expected after loading; 9 and 777 come back as the size and
    // the food. None of these is an entry at start, so a world seeded from the fields cannot pass
    // for the loaded one.
    SeedWorld(planet, s.form1(), 9, counts, 777, 50, 1);
    const QString path = s.t->folder.Path(file + ".yelt");
    if (file == "good") {
        // SaveWorld returns an error or nothing, so an empty result is success.
        QVERIFY(!SaveWorld(planet, path.toStdString()).has_value());
    } else if (file == "broken") {
        QFile broken(path);
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The first line is a number and the second is not, so reading gets started before it
        // fails. For "missing" no file is written at all, and the path leads nowhere.
        broken.write("12\r\nnot a number\r\n");
    }
    // The answer must be queued before the click, because the scripted file dialog takes it at
    // once. An empty string means that the user cancelled.
    s.dialogs().answers.push_back(file.isEmpty() ? QString() : path);

    const Molekular creaturesBefore = w.Creatures;
    const Word countBefore = w.CreatureCount;
    const int intervalBefore = s.form1().Timer1().interval();
    s.Click("Button5");

    QCOMPARE(s.dialogs().fileDialogs.size(), std::size_t{1});
    const FileDialogSettings& settings = s.dialogs().fileDialogs.front();
    QCOMPARE(settings.folder, s.t->folder.SourceDir());
    QCOMPARE(settings.defaultSuffix, QStringLiteral("yelt"));

    if (file == "good") {
        QVERIFY(s.dialogs().boxes.empty());
        QCOMPARE(w.CreatureCount, Word{10});
        QVERIFY(w.Creatures == planet.Creatures);
        QCOMPARE(w.FoodStock, Word{777});
        QCOMPARE(w.MaxSize, Word{9});
        QCOMPARE(s.form1().Timer1().interval(), 1);
        QVERIFY(s.form1().isVisible());
        QVERIFY(!s.dialog().isVisible());
        return;
    }
    // What a cancelled choice and an unreadable file have in common: the dialog stays, and the
    // creatures are the ones from before. They part over the timer, which a cancel leaves as it
    // was.
    QVERIFY(s.dialog().isVisible());
    QCOMPARE(w.CreatureCount, countBefore);
    QVERIFY(w.Creatures == creaturesBefore);
    QCOMPARE(s.form1().isVisible(), worldRunning);
    if (file.isEmpty()) {
        QVERIFY(s.dialogs().boxes.empty());
        QCOMPARE(s.form1().Timer1().interval(), intervalBefore);
        return;
    }
    // A file that cannot be read: one report naming it, and the world stands still.
    QCOMPARE(s.dialogs().boxes.size(), std::size_t{1});
    const ShownBox& box = s.dialogs().boxes.front();
    QCOMPARE(box.icon, BoxIcon::Critical);
    QVERIFY2(box.text.contains(QFileInfo(path).fileName()), qPrintable(box.text));
    QCOMPARE(s.form1().Timer1().interval(), 0);
    // With the world stopped, "Отмена" now ends the program.
    QSignalSpy closed(&s.dialog(), &TForm2::closed);
    // Even when a world was running at the start, the failed load has set the timer to 0, so this
    // click takes the path of "no world" in cancelHidesOrCloses.
    s.Click("Button2");
    QCOMPARE(closed.count(), 1);
}

void StartDialogTest::helpOpensThePage() {
    Started s;
    s.Click("Button3");
    // The scripted dialogs only note the path. The comparison is with a list of one, so a page
    // opened twice would fail too.
    QCOMPARE(s.dialogs().documents, QStringList{s.t->folder.SourceDir() + "YeltHelp.htm"});
    QVERIFY(s.dialog().isVisible());
    QVERIFY(s.dialogs().boxes.empty());
}

void StartDialogTest::aboutShowsTheBoxWithoutBlocking() {
    Started s;
    // The box exists from the start of the program and is merely shown by the button.
    QVERIFY(!s.program().aboutBox()->isVisible());
    s.Click("Button4");
    QVERIFY(s.program().aboutBox()->isVisible());
    QVERIFY(!s.program().aboutBox()->isModal());
    QVERIFY(s.dialog().isVisible());
    // The dialog still works while the box is up.
    s.Click("Button1");
    QCOMPARE(s.world().CreatureCount, Word{96});
}

// --- The desktop layer under the dialog --------------------------------------------------------

void StartDialogTest::captionsShareTheLargestFittingFont_data() {
    using Captions = QList<QPair<QString, QSize>>;
    QTest::addColumn<Captions>("captions");
    QTest::addColumn<bool>("allFit");  // false: too long at any size

    QTest::newRow("a short caption") << Captions{{"Оk", {75, 25}}} << true;
    QTest::newRow("the start dialog's buttons") << Captions{{"Оk", {75, 25}},
                                                            {"Отмена", {75, 25}},
                                                            {"Загрузка из файла...", {129, 25}},
                                                            {"Помощь", {75, 25}},
                                                            {"О программе", {75, 25}}}
                                                << true;
    QTest::newRow("the simulation window's buttons") << Captions{{"Закончить настройку", {129, 17}},
                                                                 {"Закончить просмотр", {129, 17}},
                                                                 {"Покормить!", {129, 17}}}
                                                     << true;
    // With 14 pixels of height the limit is the line's height and not the caption's width, the
    // second condition in CaptionFits.
    QTest::newRow("a low button") << Captions{{"Оk", {75, 14}}} << true;
    QTest::newRow("too long for any size")
        << Captions{{"Оk", {75, 25}}, {"Строго половинное деление Чудиков", {40, 25}}} << false;
}

void StartDialogTest::captionsShareTheLargestFittingFont() {
    using Captions = QList<QPair<QString, QSize>>;
    // QFETCH is a macro, and the comma inside the full type would split its arguments, so the
    // short name is needed here.
    QFETCH(Captions, captions);
    QFETCH(bool, allFit);

    const QFont base = DialogFont();
    const QFont fitted = FontFittingCaptions(base, captions);
    QCOMPARE(fitted.family(), base.family());
    QVERIFY(fitted.pointSizeF() <= base.pointSizeF());
    QVERIFY(fitted.pointSizeF() >= 5);
    const auto allFitIn = [&captions](const QFont& font) {
        return std::all_of(captions.begin(), captions.end(),
                           [&font](const auto& c) { return CaptionFits(font, c.first, c.second); });
    };
    QCOMPARE(allFitIn(fitted), allFit);
    if (!allFit) {
        // One caption that cannot fit takes the whole list down to the smallest size, the short
        // "Оk" included, because the font is shared.
        QCOMPARE(fitted.pointSizeF(), 5.0);  // the smallest size tried
        return;
    }
    // At the base size there is nothing larger to try. Below it, half a point more must be too
    // much for at least one caption.
    if (fitted.pointSizeF() < base.pointSizeF()) {
        QFont larger = fitted;
        larger.setPointSizeF(fitted.pointSizeF() + 0.5);
        QVERIFY(!allFitIn(larger));
    }
}

void StartDialogTest::boxParentIsAWindowTheUserSees_data() {
    // Three windows: 0 a plain one (the simulation window), 1 and 2 staying on top (the start
    // dialog, the about box). -1: none.
    QTest::addColumn<int>("given");
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<int>("active");
    QTest::addColumn<int>("minimised");
    QTest::addColumn<int>("expected");

    // The given window is chosen as soon as it can be seen, although another one is active and
    // stays on top.
    QTest::newRow("the given window shows") << 0 << QList<int>{0, 1} << 1 << -1 << 0;
    // Staying on top counts for more than being active: window 2 wins over the active window 0,
    // since a box over the plain one could be covered by it.
    QTest::newRow("given hidden: one on top first") << 1 << QList<int>{0, 2} << 0 << -1 << 2;
    QTest::newRow("given hidden: the active one on top") << 0 << QList<int>{1, 2} << 2 << -1 << 2;
    QTest::newRow("given hidden: the earlier on top") << 0 << QList<int>{1, 2} << -1 << -1 << 1;
    QTest::newRow("given hidden: a plain one") << 1 << QList<int>{0} << -1 << -1 << 0;
    QTest::newRow("none given") << -1 << QList<int>{0, 1} << -1 << -1 << 1;
    // Window 1 is on the list but minimised, so no window is left to stand over and the box gets
    // no parent.
    QTest::newRow("a minimised one does not count") << 0 << QList<int>{1} << -1 << 1 << -1;
    QTest::newRow("given minimised") << 2 << QList<int>{0, 2} << 2 << 2 << 0;
    QTest::newRow("nothing shows") << 1 << QList<int>{} << -1 << -1 << -1;
}

void StartDialogTest::boxParentIsAWindowTheUserSees() {
    QFETCH(int, given);
    QFETCH(QList<int>, shown);
    QFETCH(int, active);
    QFETCH(int, minimised);
    QFETCH(int, expected);

    std::array<QWidget, 3> windows;
    QList<QWidget*> list;
    for (int i = 0; i < 3; ++i) {
        // The flag is set before the window is shown, because changing window flags hides a widget
        // that is already visible.
        windows[i].setWindowFlag(Qt::WindowStaysOnTopHint, i > 0);
        windows[i].resize(100, 100);
        // The order of this list decides between two equal candidates: with 1 and 2 both on top
        // and neither active, 1 is expected.
        list.push_back(&windows[i]);
    }
    for (const int i : shown) {
        if (i == minimised) {
            windows[i].showMinimized();
        } else {
            windows[i].show();
        }
    }
    const auto at = [&list](int i) { return i < 0 ? nullptr : list[i]; };
    // The active window is handed over as an argument, so the rows do not depend on what the
    // window system makes active during the test.
    QCOMPARE(ChooseBoxParent(at(given), list, at(active)), at(expected));
}

void StartDialogTest::messageBoxStandsOverAVisibleWindow_data() {
    // The windows of a running program: the simulation window, and the start dialog and the
    // about box, which stay on top.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("parent");  // empty: none
    QTest::addColumn<bool>("onTop");

    QTest::newRow("over its own window") << "sim" << QStringList{"sim"} << "sim" << false;
    QTest::newRow("own window hidden, the simulation window shows")
        << "start" << QStringList{"sim"} << "sim" << false;
    QTest::newRow("own window hidden, the about box shows")
        << "start" << QStringList{"sim", "about"} << "about" << true;
    QTest::newRow("over its own window, the about box shows")
        << "sim" << QStringList{"sim", "about"} << "sim" << true;
    QTest::newRow("no window shows") << "start" << QStringList{} << "" << false;
}

void StartDialogTest::messageBoxStandsOverAVisibleWindow() {
    QFETCH(QString, given);
    QFETCH(QStringList, shown);
    QFETCH(QString, parent);
    QFETCH(bool, onTop);

    std::map<QString, std::unique_ptr<QWidget>> windows;
    for (const QString name : {"sim", "start", "about"}) {
        auto window = std::make_unique<QWidget>();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, name != "sim");
        window->resize(200, 150);
        // The windows that are not shown exist all the same, so a hidden one can be given as the
        // box's parent, as the start dialog is after it has hidden itself.
        if (shown.contains(name)) {
            window->show();
        }
        windows[name] = std::move(window);
    }
    FakeLauncher launcher;
    const std::unique_ptr<Dialogs> desktop = MakeDesktopDialogs(launcher.Launcher());
    const QString caption = QStringLiteral("Внимание, ошибка...");
    const QString text = QStringLiteral("Число Чудиков равно 0!");  // narrower than its caption
    // What the box was, taken while it was up; the box is closed at once either way.
    struct Seen {
        QString caption;
        QString text;
        QWidget* parent = nullptr;
        Qt::WindowFlags flags;
        int width = 0;
    };
    std::optional<Seen> seen;
    // Must be set up before Message is called: the box is read and accepted while that call is
    // still running. If no box appears, seen stays empty and the check after the call fails.
    WhenModalShows<QMessageBox>([&seen](QMessageBox& box) {
        seen =
            Seen{box.windowTitle(), box.text(), box.parentWidget(), box.windowFlags(), box.width()};
        box.accept();
    });
    desktop->Message(windows[given].get(), BoxIcon::Information, caption, text);
    QVERIFY(seen.has_value());
    QCOMPARE(seen->caption, caption);
    QCOMPARE(seen->text, text);
    QCOMPARE(seen->parent, parent.isEmpty() ? nullptr : windows[parent].get());
    // The box stays on top exactly when its parent does. Over the about box it would otherwise be
    // hidden; over the simulation window it need not rise above other windows.
    QCOMPARE(seen->flags.testFlag(Qt::WindowStaysOnTopHint), onTop);
    // Without this hint Qt adds the usual title-bar buttons by itself, so the flags tested below
    // could not be switched off.
    QVERIFY(seen->flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(seen->flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                        Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint}) {
        QVERIFY(!seen->flags.testFlag(button));
    }
    // Wide enough for the caption in a bold title font, with room for the title-bar buttons.
    QVERIFY2(seen->width >= CaptionWidth(caption), qPrintable(QString::number(seen->width)));
    QFont bold = QApplication::font();
    bold.setBold(true);
    QVERIFY(CaptionWidth(caption) >= QFontMetrics(bold).horizontalAdvance(caption) + 100);
}

void StartDialogTest::saveAsksBeforeReplacing_data() {
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("answer");      // to the question; 0: none expected
    QTest::addColumn<QString>("chosen");  // empty: none

    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    QTest::newRow("a name without suffix is the existing file")
        << true << "DaySky" << yes << "DaySky.bmp";
    QTest::newRow("replacing refused") << true << "DaySky" << no << "";
    // The name with and without its suffix must lead to the same file and the same question. If
    // the question looked only at the typed "DaySky", the existing picture would be replaced
    // unasked.
    QTest::newRow("a name with its suffix") << true << "DaySky.bmp" << yes << "DaySky.bmp";
    QTest::newRow("a new name is not asked about") << true << "Picture" << 0 << "Picture.bmp";
    QTest::newRow("opening never asks") << false << "DaySky.bmp" << 0 << "DaySky.bmp";
}

void StartDialogTest::saveAsksBeforeReplacing() {
    QFETCH(bool, save);
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(QString, chosen);

    QTemporaryDir folder;
    QFile existing(folder.filePath("DaySky.bmp"));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    // Opening and closing is enough: an empty file of that name already counts as existing.
    existing.close();
    const FileDialogSettings settings{QStringLiteral("Сохранение картинки..."), PictureFilter(),
                                      QStringLiteral("bmp"), folder.path()};
    FakeLauncher launcher;
    const std::unique_ptr<Dialogs> desktop = MakeDesktopDialogs(launcher.Launcher());

    QString question;
    QString questionCaption;
    Qt::WindowFlags questionFlags;
    int questionWidth = 0;
    // A guarded pointer, because the timer may be gone by the time the dialog has closed. It is
    // then null, and the delete after the call does nothing.
    QPointer<QTimer> watch;
    std::optional<QStringList> dialogSeen;  // title, filters, suffix, folder
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        dialogSeen = QStringList{dialog.windowTitle(), dialog.nameFilters().join(";;"),
                                 dialog.defaultSuffix(), dialog.directory().absolutePath()};
        // This is the object name of the line edit in Qt's own file dialog. With a system dialog
        // there would be no such child and the name would stay untyped.
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->setText(typed);
        }
        // Any question is answered; only the rows that expect one expect it.
        watch = WhenModalShows<QMessageBox>(
            [&](QMessageBox& box) {
                question = box.text();
                questionCaption = box.windowTitle();
                questionFlags = box.windowFlags();
                questionWidth = box.width();
                box.button(answer != 0 ? QMessageBox::StandardButton(answer) : QMessageBox::No)
                    ->click();
            },
            2000);
        // QFileDialog keeps accept() protected, so it is called by name. A question about
        // replacing is asked inside this call, which is why the watch for it is started above.
        QMetaObject::invokeMethod(&dialog, "accept");  // the Save or Open button
        // After a refused replacement the file dialog stays open for another name. It has to be
        // rejected here, or the call under test would not return.
        if (dialog.isVisible()) {
            dialog.reject();
        }
    });
    const QString result =
        save ? desktop->SaveFileName(nullptr, settings) : desktop->OpenFileName(nullptr, settings);
    // A watch that met no question is still waiting. Its function refers to variables of this
    // test, so it must not live on into the next row.
    delete watch.data();
    QVERIFY(dialogSeen.has_value());
    // Title, filters, suffix and folder as given.
    QCOMPARE(
        *dialogSeen,
        (QStringList{settings.title, "Точечный рисунок (*.bmp);;Рисунок PNG (*.png);;Все файлы (*)",
                     "bmp", QDir(folder.path()).absolutePath()}));
    // A refused replacement ends as an empty name, the same answer as a cancelled dialog.
    QCOMPARE(result, chosen.isEmpty() ? QString() : folder.filePath(chosen));
    if (answer != 0) {
        QVERIFY2(question.contains("DaySky.bmp"), qPrintable(question));
        // The dialog's own question looks like the program's boxes.
        QVERIFY(questionWidth >= CaptionWidth(questionCaption));
        QVERIFY(!questionFlags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(questionFlags.testFlag(Qt::WindowTitleHint));
    } else {
        // For a new name and for opening a file no question may have come up. Had one appeared, it
        // would have been answered with "No" and its text would be found here.
        QCOMPARE(question, QString());
    }
}

// The entry preselected is the one given, with its suffix for a name typed without one; the
// answer names the entry the file was chosen under.
void StartDialogTest::saveTellsTheFilterEntryChosen() {
    QTemporaryDir folder;
    FakeLauncher launcher;
    const std::unique_ptr<Dialogs> desktop = MakeDesktopDialogs(launcher.Launcher());
    const QStringList entries = PictureFilter().split(";;");
    // The suffix given is "bmp" while the preselected entry is the PNG one. The test expects
    // "png", so the entry decides and not the suffix.
    FileDialogSettings settings{QStringLiteral("Сохранение картинки..."), PictureFilter(),
                                QStringLiteral("bmp"), folder.path(), entries[1]};
    // The first round keeps the preselected entry and expects scene.png; the second changes to the
    // first entry and expects scene.bmp.
    for (const QString& chosen : {QString(), entries[0]}) {
        QString preselected;
        QString suffix;
        WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
            preselected = dialog.selectedNameFilter();
            suffix = dialog.defaultSuffix();
            if (!chosen.isEmpty()) {
                dialog.selectNameFilter(chosen);
                // selectNameFilter does not send this signal when called from code; Qt sends it
                // when the user picks an entry. It is emitted by hand so that whatever follows the
                // choice, such as the suffix, is brought up to date.
                emit dialog.filterSelected(chosen);
            }
            if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->setText(QStringLiteral("scene"));
            }
            QMetaObject::invokeMethod(&dialog, "accept");
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        const FileChoice choice = desktop->SaveFile(nullptr, settings);
        QCOMPARE(preselected, entries[1]);
        QCOMPARE(suffix, QStringLiteral("png"));
        QCOMPARE(choice.filter, chosen.isEmpty() ? entries[1] : chosen);
        QCOMPARE(choice.name, folder.filePath(chosen.isEmpty() ? QStringLiteral("scene.png")
                                                               : QStringLiteral("scene.bmp")));
    }
    // An entry the filter does not have preselects the first.
    settings.selectedFilter = QStringLiteral("Рисунок GIF (*.gif)");
    QString preselected;
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        preselected = dialog.selectedNameFilter();
        dialog.reject();
    });
    QCOMPARE(desktop->SaveFile(nullptr, settings).name, QString());
    QCOMPARE(preselected, entries[0]);
}

void StartDialogTest::fileListShowsSizesAndDatesInRussian() {
    QTemporaryDir folder;
    const QDateTime may5(QDate(2024, 5, 5), QTime(14, 7));
    // The three sizes try three forms: 3000 / 1024 = 2.93 with a decimal comma and a larger unit,
    // 100 with "байт", and 3 with the other plural, "байта".
    for (const auto& [name, size] :
         {std::pair{"big.yelt", 3000}, std::pair{"small.yelt", 100}, std::pair{"tiny.yelt", 3}}) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        // The bytes must be written out before the time is set, as a later write would give the
        // file the present time again.
        QVERIFY(file.flush());
        QVERIFY(file.setFileTime(may5, QFileDevice::FileModificationTime));
    }
    FakeLauncher launcher;
    const std::unique_ptr<Dialogs> desktop = MakeDesktopDialogs(launcher.Launcher());
    QMap<QString, QStringList> rows;  // name -> size, date
    WhenModalShows<QFileDialog>([&](QFileDialog& dialog) {
        // The list as the detail view shows it, once the folder is read.
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        const QAbstractItemModel* model = view != nullptr ? view->model() : nullptr;
        // Qt reads the folder in the background, so the rows arrive some time after the dialog is
        // shown. If they do not come, the dialog is rejected and the comparisons below fail on
        // empty rows instead of hanging.
        if (model == nullptr ||
            !QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 3; })) {
            dialog.reject();
            return;
        }
        for (int row = 0; row < 3; ++row) {
            const auto cell = [&](int column) {
                return model->index(row, column, view->rootIndex()).data().toString();
            };
            // Columns 1 and 3 are the size and the date; column 2, the file type, is left out. The
            // rows are kept by name because the sorting of the view is not under test.
            rows[cell(0)] = QStringList{cell(1), cell(3)};
        }
        dialog.reject();
    });
    desktop->OpenFileName(nullptr, {QString(), PlanetFilter(), "yelt", folder.path()});
    QCOMPARE(rows.value("big.yelt"), (QStringList{"2,93 КБ", "5 мая 2024 14:07"}));
    QCOMPARE(rows.value("small.yelt"), (QStringList{"100 байт", "5 мая 2024 14:07"}));
    QCOMPARE(rows.value("tiny.yelt"), (QStringList{"3 байта", "5 мая 2024 14:07"}));
}

void StartDialogTest::saveFolderIsOneTheProgramCanWrite_data() {
    QTest::addColumn<QString>("asset");     // "writable", "read-only", "missing", "/proc"
    QTest::addColumn<bool>("userFolder");   // whether the user's own folder exists
    QTest::addColumn<QString>("expected");  // "asset", "user", "home"

    // The rows run down the order of preference: the program's own folder if it can be written,
    // then the user's picture folder, then the home folder.
    QTest::newRow("a writable asset folder") << "writable" << true << "asset";
    QTest::newRow("a read-only asset folder") << "read-only" << true << "user";
    // /proc exists but takes no new files, whatever the user's rights, so this row works for the
    // super-user too, for whom the read-only row is skipped.
    QTest::newRow("a folder of a system file system") << "/proc" << true << "user";
    QTest::newRow("no asset folder") << "missing" << true << "user";
    QTest::newRow("nor a user folder") << "missing" << false << "home";
}

void StartDialogTest::saveFolderIsOneTheProgramCanWrite() {
    QFETCH(QString, asset);
    QFETCH(bool, userFolder);
    QFETCH(QString, expected);

    QTemporaryDir root;
    const QString home = root.filePath("home");
    const QString source = root.filePath("program/Source");
    QVERIFY(QDir().mkpath(home));
    if (userFolder) {
        // "Pictures" is the name Qt uses when no user-dirs.dirs file says otherwise. In the last
        // row the folder is not made, which leaves only the home folder.
        QVERIFY(QDir().mkpath(home + "/Pictures"));
    }
    QString preferred = source;
    if (asset == "/proc") {
        preferred = "/proc";
    } else if (asset != "missing") {
        QVERIFY(QDir().mkpath(source));
    }
    if (asset == "read-only") {
        QVERIFY(QFile::setPermissions(
            source, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
        // Permission bits do not hold back the super-user. If this file can be made, the read-only
        // folder is not one in effect and the row could not show anything.
        QTemporaryFile probe(source + "/probe-XXXXXX");
        if (probe.open()) {
            QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user writes into read-only folders (the super-user)");
        }
    }
    // Qt finds the user's folders through these two variables, so they are pointed into the
    // temporary folder for the one call to SaveFolder.
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", root.filePath("config").toLocal8Bit());  // no user-dirs.dirs
    const QString chosen = SaveFolder(preferred, QStandardPaths::PicturesLocation);
    // Restored before the first comparison: a failing QCOMPARE returns at once and would leave the
    // changed variables to the tests after it.
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    if (asset == "read-only") {
        // The folder is made writable again so that QTemporaryDir can remove it at the end.
        QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const QString want = expected == "asset"  ? preferred
                         : expected == "user" ? home + "/Pictures"
                                              : home;
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    QCOMPARE(QDir(chosen).canonicalPath(), QDir(want).canonicalPath());
    // Trying the folder leaves nothing in it.
    if (asset == "writable") {
        // Hidden entries are listed as well, so a trial file whose name starts with a dot would be
        // found.
        QCOMPARE(QDir(source).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }
}

void StartDialogTest::pageOpensInTheProgramsViewerWhenTheDesktopCannot_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("hasViewer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<bool>("asked");     // whether the desktop is asked to open the page
    QTest::addColumn<QString>("shown");  // in the program's viewer: "page", "missing" or none

    QTest::newRow("the desktop shows it") << true << true << true << true << "";
    // The desktop is asked first and the program's own viewer steps in only after it has failed;
    // with no viewer on the desktop, the row below, it is not asked at all.
    QTest::newRow("the desktop fails") << true << true << false << true << "page";
    QTest::newRow("no viewer on the desktop") << true << false << true << false << "page";
    // The desktop would open the page here, yet it is not asked: a missing file is noticed
    // beforehand and reported in the program's viewer.
    QTest::newRow("no such page") << false << true << true << false << "missing";
}

void StartDialogTest::pageOpensInTheProgramsViewerWhenTheDesktopCannot() {
    QFETCH(bool, exists);
    QFETCH(bool, hasViewer);
    QFETCH(bool, opens);
    QFETCH(bool, asked);
    QFETCH(QString, shown);

    QTemporaryDir folder;
    const QString path = folder.filePath("YeltHelp.htm");
    if (exists) {
        QFile page(path);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write(
            "<html><head><meta charset=\"utf-8\"><title>«Тирхан» — справка</title></head>"
            "<body><p>Чудики плавают.</p></body></html>");
    }
    FakeLauncher launcher;
    launcher.hasViewer = hasViewer;
    launcher.opens = opens;
    {
        const std::unique_ptr<Dialogs> desktop = MakeDesktopDialogs(launcher.Launcher());
        desktop->OpenDocument(path);
        // The whole list is compared, so a second request for the same page would fail as well.
        QCOMPARE(launcher.opened, asked ? QList<QUrl>{QUrl::fromLocalFile(path)} : QList<QUrl>{});
        QWidget* viewer = FindWindow("PageViewer");
        if (shown.isEmpty()) {
            QVERIFY(viewer == nullptr || !viewer->isVisible());
            // Where the desktop shows the page this row is done; the rest is about the program's
            // viewer.
            return;
        }
        QVERIFY(viewer != nullptr);
        QVERIFY(viewer->isVisible());
        QVERIFY(viewer->windowState().testFlag(Qt::WindowMaximized));
        auto* text = viewer->findChild<QTextBrowser*>();
        QVERIFY(text != nullptr);
        if (shown == "page") {
            // The window takes its title from the page's title element; the missing page below has
            // the general one instead.
            QCOMPARE(viewer->windowTitle(), QStringLiteral("«Тирхан» — справка"));
            QVERIFY(text->toPlainText().contains("Чудики плавают."));
        } else {
            QCOMPARE(viewer->windowTitle(), QStringLiteral("Справка"));
            QVERIFY2(text->toPlainText().contains("не найдена"), qPrintable(text->toPlainText()));
            QVERIFY(text->toPlainText().contains("YeltHelp.htm"));
        }
        // Asked again, the same window shows the page.
        viewer->hide();
        desktop->OpenDocument(path);
        // The pointer is the same, so the viewer was used again and not made a second time.
        QCOMPARE(FindWindow("PageViewer"), viewer);
        QVERIFY(viewer->isVisible());
    }
    QCOMPARE(FindWindow("PageViewer"), nullptr);  // gone with the seam
}

void StartDialogTest::viewerFollowsLinks() {
    QTemporaryDir folder;
    // Supplies the start and the end of the page; the text passed in must close the head and bring
    // its own body. The character set is declared because the pages hold Cyrillic letters as
    // UTF-8.
    const auto write = [&folder](const char* name, const QByteArray& html) {
        QFile page(folder.filePath(name));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html><head><meta charset=\"utf-8\">" + html + "</html>");
    };
    write("YeltHelp.htm",
          "<title>Первая</title></head><body><p><a href=\"more.htm\">Дальше</a></p></body>");
    write("more.htm", "<title>Вторая</title></head><body><p>Монстры едят.</p></body>");
    FakeLauncher launcher;
    // A desktop that fails to open the page sends it to the program's viewer, the window this test
    // is about.
    launcher.opens = false;
    const std::unique_ptr<Dialogs> desktop = MakeDesktopDialogs(launcher.Launcher());
    desktop->OpenDocument(folder.filePath("YeltHelp.htm"));
    QWidget* viewer = FindWindow("PageViewer");
    QVERIFY(viewer != nullptr);
    auto* text = viewer->findChild<QTextBrowser*>();
    // Tab and Enter act on the focused widget of an active window, so the viewer has to be active
    // before the focus is set.
    QVERIFY(QTest::qWaitForWindowActive(viewer));
    // The keyboard's way to a link: Tab to it, Enter to follow it.
    text->setFocus();
    QTest::keyClick(text, Qt::Key_Tab);
    QTest::keyClick(text, Qt::Key_Return);
    // Shows that a relative link is resolved against the folder of the page it stands in:
    // "more.htm" lies beside the first page.
    QTRY_COMPARE(text->source().fileName(), QStringLiteral("more.htm"));
    QVERIFY(text->toPlainText().contains("Монстры едят."));
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Вторая"));
    // Going back through the history must bring the title back too, so the title follows each
    // change of page and not just the click on a link.
    text->backward();
    QCOMPARE(viewer->windowTitle(), QStringLiteral("Первая"));
}

}  // namespace tirhan::ui::testing

// The macro makes the main function with a QApplication and stands outside the namespaces, so the
// class is given by its full name. The include after it is needed because a class with Q_OBJECT is
// defined in this source file and not in a header.
QTEST_MAIN(tirhan::ui::testing::StartDialogTest)
#include "ui_start_dialog_test.moc"
