/*
 * Builds a small fixed-size dialog in its constructor, with each child placed at pixel coordinates
 * instead of by a layout. Children belong to their Qt parents and are deleted with them. The OK
 * button only hides the window, so the same object can be shown again where the user left it.
 */
#include "ui/about_box.h"

#include <QFont>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>

#include "scene/artwork.h"
#include "scene/translate.h"
#include "ui/platform.h"

namespace tirhan::ui {

namespace {

constexpr int kClientWidth = 370;
constexpr int kClientHeight = 251;
constexpr int kPanelBottom = 217;

// The geometry is relative to the parent's corner, and the parent owns the label.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    return label;
}

// Font and palette are copied, changed and set back, which keeps their other properties. The size
// is in pixels to match the fixed label rectangles.
void SetLook(QLabel* label, const QColor& color, int pixelSize) {
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// A patch of the daytime water, the upper band and a little of the lower one.
QPixmap WaterPicture() {
    const QImage water = DrawWater(true);
    // The patch is 130 by 114, exactly twice the 65 by 57 label that shows it, so scaling halves
    // it without distortion.
    return QPixmap::fromImage(water.copy(240, 10, 130, 114));
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TAboutBox"));
    setWindowTitle(Tr("AboutBox", "О программе..."));
    // CustomizeWindowHint drops the default title bar controls, leaving those named here: a title
    // without a close button being asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowStaysOnTopHint);
    setModal(false);
    setWindowIcon(ProgramIcon());
    setFixedSize(kClientWidth, kClientHeight);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    // The height is the bottom edge less the top offset: 217 - 8 = 209 rows starting at row 8.
    panel->setGeometry(8, 8, kClientWidth - 16, kPanelBottom - 8);

    auto* picture = MakeLabel(panel, "ProgramIcon", QString(), QRect(8, 8, 65, 57));
    picture->setPixmap(WaterPicture());
    picture->setScaledContents(true);

    QLabel* name =
        MakeLabel(panel, "ProductName", Tr("AboutBox", "Тирхан."), QRect(88, 8, 250, 28));
    SetLook(name, Qt::red, 21);
    QLabel* version =
        MakeLabel(panel, "Version", Tr("AboutBox", "Версия 1.0"), QRect(88, 40, 250, 22));
    SetLook(version, Qt::blue, 16);

    // The panel is 370 - 16 = 354 wide, which leaves 338 for text with 8 pixels on either side. It
    // must be read after the panel's setGeometry.
    const int textWidth = panel->width() - 16;
    MakeLabel(panel, "Comments1", Tr("AboutBox", "Модель естественного отбора для уроков биологии"),
              QRect(8, 84, textWidth, 20))
        ->setWordWrap(true);
    MakeLabel(panel, "Comments2", Tr("AboutBox", "Чудики, корм и Чудища"),
              QRect(8, 112, textWidth, 20));
    MakeLabel(panel, "Comments3",
              Tr("AboutBox", "Кривая выживания решает, какие цвета возвращаются со дна"),
              QRect(8, 132, textWidth, 40))
        ->setWordWrap(true);
    MakeLabel(panel, "Comments4", Tr("AboutBox", "Свободная программа"),
              QRect(8, 176, textWidth, 20));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // Centred below the panel: x is (370 - 75) / 2 = 147, and rows 222 to 246 fit in the height of
    // 251.
    ok->setGeometry((kClientWidth - 75) / 2, kPanelBottom + 5, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OKButtonClick(); });

    // Centred on the screen when first shown (a moved dialog is not re-placed by QDialog).
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
}

void TAboutBox::OKButtonClick() {
    hide();
}

}  // namespace tirhan::ui
