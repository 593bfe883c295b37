// The about box "О программе...".
#pragma once

#include <QDialog>

namespace tirhan::ui {

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
    void OKButtonClick();  // hides the box
};

}  // namespace tirhan::ui
