#include "ui/start_dialog.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <string>

#include "scene/asset_folder.h"
#include "scene/palette.h"
#include "scene/translate.h"
#include "sim/simulation.h"
#include "sim/start_input.h"
#include "ui/about_box.h"
#include "ui/language.h"
#include "ui/main_window.h"
#include "ui/platform.h"

namespace tirhan::ui {

namespace {

constexpr int kClientWidth = 451;
constexpr int kClientHeight = 361;
constexpr int kSwatchSide = 16;
constexpr int kSwatchesPerColumn = 16;
constexpr int kColumns = 3;

// The left edge of each column's swatch image; its count fields start 24 pixels further right.
constexpr int kColumnLeft[kColumns] = {0, 152, 304};

// The number of the edit field that holds the count of a colour.
int CountEditNumber(int color) {
    const int column = color / kSwatchesPerColumn;
    const int k = color % kSwatchesPerColumn;
    return column == 0 ? 1 + k : (column == 1 ? 19 + k : 35 + k);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, int left, int top) {
    auto* label = new QLabel(Tr("StartDialog", text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, int number, const char* text, int left, int top, int width) {
    auto* edit = new QLineEdit(QString::fromUtf8(text), parent);
    edit->setObjectName(QStringLiteral("Edit%1").arg(number));
    edit->setGeometry(left, top, width, 16);
    edit->setTextMargins(0, 0, 0, 0);
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, int left, int width) {
    auto* button = new QPushButton(Tr("StartDialog", text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(left, 336, width, 25);
    button->setAutoDefault(false);
    return button;
}

// Enter and Esc as the fields see them: plain or with Shift, from the main keys or the keypad.
bool IsPlainKey(const QKeyEvent& key) {
    return (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
}

}  // namespace

TForm2::TForm2(World& world, SoundCues& sound, Dialogs& dialogs, const QString& programPath,
               TForm1& window, TAboutBox& aboutBox)
    : QWidget(nullptr),
      world_(world),
      sound_(sound),
      dialogs_(dialogs),
      programPath_(programPath),
      window_(window),
      aboutBox_(aboutBox) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(Tr("StartDialog", "Ввод..."));
    // A fixed frame with a title and no system buttons, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setFixedSize(kClientWidth, kClientHeight);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(8);
    setFont(font);

    // The labels and pictures first: the focus chain then runs through the fields and buttons
    // alone, in the tab order set below.
    MakeLabel(this, "Label1", QT_TRANSLATE_NOOP("StartDialog", "Сколько Чудиков:"), 0, 0);
    MakeLabel(this, "Label2", QT_TRANSLATE_NOOP("StartDialog", "Корм:"), 0, 280);
    MakeLabel(this, "Label3", QT_TRANSLATE_NOOP("StartDialog", "Максимальный размер:"), 216, 280);
    for (int column = 0; column < kColumns; ++column) {
        QImage blank(kSwatchSide, kSwatchSide * kSwatchesPerColumn, QImage::Format_RGB32);
        blank.fill(palette().color(QPalette::Window));
        swatches_[static_cast<std::size_t>(column)] = blank;
        auto* image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image%1").arg(column + 1));
        image->setGeometry(kColumnLeft[column], 16, kSwatchSide, kSwatchSide * kSwatchesPerColumn);
        image->setPixmap(QPixmap::fromImage(blank));
        swatchLabels_[static_cast<std::size_t>(column)] = image;
    }
    for (int color = 0; color < kColorCount; ++color) {
        const int column = color / kSwatchesPerColumn;
        const int k = color % kSwatchesPerColumn;
        const int number = CountEditNumber(color);
        edits_[static_cast<std::size_t>(number)] =
            MakeEdit(this, number, "2", kColumnLeft[column] + 24, 16 + 16 * k, 121);
    }
    // The food field ends two pixels short of the size field, which starts at 214: at its full
    // 217 pixels its right edge would run under the size field's left edge.
    edits_[17] = MakeEdit(this, 17, "100", 0, 296, 212);
    edits_[18] = MakeEdit(this, 18, "15", 214, 296, 233);

    checkBox1_ = new QCheckBox(Tr("StartDialog", "Строго половинное деление Чудиков"), this);
    checkBox1_->setObjectName(QStringLiteral("CheckBox1"));
    checkBox1_->setGeometry(0, 320, 265, 16);
    checkBox1_->setChecked(true);

    QPushButton* button1 =
        MakeButton(this, "Button1", QT_TRANSLATE_NOOP("StartDialog", "Оk"), 0, 75);
    QPushButton* button2 =
        MakeButton(this, "Button2", QT_TRANSLATE_NOOP("StartDialog", "Отмена"), 80, 75);
    QPushButton* button5 = MakeButton(
        this, "Button5", QT_TRANSLATE_NOOP("StartDialog", "Загрузка из файла..."), 160, 129);
    QPushButton* button3 =
        MakeButton(this, "Button3", QT_TRANSLATE_NOOP("StartDialog", "Помощь"), 296, 75);
    QPushButton* button4 =
        MakeButton(this, "Button4", QT_TRANSLATE_NOOP("StartDialog", "О программе"), 376, 75);
    connect(button1, &QPushButton::clicked, this, &TForm2::Button1Click);
    connect(button2, &QPushButton::clicked, this, &TForm2::Button2Click);
    connect(button3, &QPushButton::clicked, this, &TForm2::Button3Click);
    connect(button4, &QPushButton::clicked, this, &TForm2::Button4Click);
    connect(button5, &QPushButton::clicked, this, &TForm2::Button5Click);
    // The buttons keep their sizes; where the desktop's stand-in for the dialog's font is wider
    // than the original face, all five captions are set in the one size at which each fits.
    const QList<QPushButton*> buttons = {button1, button2, button5, button3, button4};
    QList<QPair<QString, QSize>> captions;
    for (const QPushButton* button : buttons) {
        captions.push_back({button->text(), button->size()});
    }
    const QFont buttonFont = FontFittingCaptions(font, captions);
    for (QPushButton* button : buttons) {
        button->setFont(buttonFont);
    }

    // Tab: the counts in colour order, food, size, then the buttons and the check box.
    QWidget* previous = nullptr;
    auto chain = [&previous](QWidget* next) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, next);
        }
        previous = next;
    };
    for (int color = 0; color < kColorCount; ++color) {
        chain(edits_[static_cast<std::size_t>(CountEditNumber(color))]);
    }
    chain(edits_[17]);
    chain(edits_[18]);
    chain(button1);
    chain(button2);
    chain(button3);
    chain(button4);
    chain(button5);
    chain(checkBox1_);

    for (int number = 1; number <= 50; ++number) {
        edits_[static_cast<std::size_t>(number)]->installEventFilter(this);
    }
    // The dialog's own show events: it centres itself when first shown.
    installEventFilter(this);
}

void TForm2::FormCreate() {
    sound_.StartUp(world_, programPath_.toStdString());

    // Each swatch: the fill of a creature of that colour inside a 1-pixel border of its outline.
    for (int k = 0; k < kSwatchesPerColumn; ++k) {
        for (int column = 0; column < kColumns; ++column) {
            const int color = kSwatchesPerColumn * column + k;
            const QRgb fill = DiscFill(color);
            const QRgb outline = DiscOutline(color);
            QImage& image = swatches_[static_cast<std::size_t>(column)];
            const int top = kSwatchSide * k;
            for (int y = 0; y < kSwatchSide; ++y) {
                for (int x = 0; x < kSwatchSide; ++x) {
                    const bool border =
                        x == 0 || y == 0 || x == kSwatchSide - 1 || y == kSwatchSide - 1;
                    image.setPixel(x, top + y, border ? outline : fill);
                }
            }
        }
    }
    for (int column = 0; column < kColumns; ++column) {
        swatchLabels_[static_cast<std::size_t>(column)]->setPixmap(
            QPixmap::fromImage(swatches_[static_cast<std::size_t>(column)]));
    }
}

void TForm2::Button1Click() {
    StartFields fields;
    for (int color = 0; color < kColorCount; ++color) {
        fields.counts[static_cast<std::size_t>(color)] =
            Edit(CountEditNumber(color))->text().toStdString();
    }
    fields.food = edits_[17]->text().toStdString();
    fields.maxSize = edits_[18]->text().toStdString();

    const StartCheck check = CheckStartFields(fields);
    if (!check.values) {
        ShowRefusal(dialogs_, this, QString::fromStdString(check.message));
        return;
    }

    World& w = world_;
    TForm1& form1 = window_;
    const bool strict = checkBox1_->isChecked();
    if (QAction* n34 = form1.Item(QStringLiteral("N34"))) {
        n34->setChecked(strict);
    }
    w.Menu.N34 = strict;
    w.StrictHalving = strict ? 1 : 0;

    const StartValues& values = *check.values;
    SeedWorld(w, form1, values.maxSize, values.counts, values.food, 50, 1);
    form1.SyncMarks();  // seeding has cleared the marks of N23 and N28
    form1.StartObservation();
    form1.Timer1().setInterval(1);
    form1.ShowWindow();
    hide();
}

void TForm2::Button2Click() {
    if (window_.Timer1().interval() == 1) {
        hide();  // the running world goes on
    } else {
        close();
    }
}

void TForm2::Button3Click() {
    dialogs_.OpenDocument(HelpPage(world_.SourceDir));
}

void TForm2::Button4Click() {
    aboutBox_.show();
    aboutBox_.raise();
}

void TForm2::Button5Click() {
    TForm1& form1 = window_;
    const FileDialogSettings settings = form1.OpenDialog1();  // its folder is SourceDir
    const QString name = dialogs_.OpenFileName(this, settings);
    if (name.isEmpty()) {
        return;
    }
    // A file that cannot be read has been reported; the timer stays stopped and the dialog open.
    if (!form1.LoadPlanet(name)) {
        return;
    }
    form1.Timer1().setInterval(1);
    form1.ShowWindow();
    hide();
}

QLineEdit* TForm2::Edit(int number) const {
    if (number < 1 || number > 50) {
        return nullptr;
    }
    return edits_[static_cast<std::size_t>(number)];
}

const QImage& TForm2::Swatches(int column) const {
    return swatches_.at(static_cast<std::size_t>(column));
}

bool TForm2::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this) {
        // Centred on the screen at the first showing; later showings keep the place. Under X11
        // the window manager's frame is not known before the window is first mapped, so the
        // first centring is the client area's; centring again, frame and all, at each showing
        // moved the dialog down by half the frame's height (10 pixels under openbox).
        if (event->type() == QEvent::Show && !placed_) {
            placed_ = true;
            if (const QScreen* s = screen()) {
                const QRect area = s->availableGeometry();
                const QSize outer = frameGeometry().size();
                move(area.x() + (area.width() - outer.width()) / 2,
                     area.y() + (area.height() - outer.height()) / 2);
            }
        }
        return false;
    }
    if (event->type() == QEvent::FocusIn) {
        // A field that takes the keyboard, by the mouse, Tab or the dialog being shown, offers
        // its whole text, so that typing replaces it. After the event: a click that gave the
        // focus places the cursor only when its press is handled.
        const auto reason = static_cast<const QFocusEvent*>(event)->reason();
        if (auto* edit = qobject_cast<QLineEdit*>(watched);
            edit && reason != Qt::PopupFocusReason) {
            QTimer::singleShot(0, edit, [edit] {
                if (edit->hasFocus()) {
                    edit->selectAll();
                }
            });
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    // Edit19KeyPress, shared by all 50 fields.
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (!IsPlainKey(*key)) {
        return false;
    }
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Button1Click();
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            return false;
    }
}

void TForm2::closeEvent(QCloseEvent* event) {
    if (sound_.Available()) {
        sound_.Close();
    }
    event->accept();
    emit closed();
}

}  // namespace tirhan::ui
