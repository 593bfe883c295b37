// A Qt application on the offscreen platform for the commands that paint (fonts need one, and Qt
// Charts a QApplication); made only when the process has none yet, gone with this object. In
// English (sim/words.h) it installs the English catalogue from the asset folder beside the
// program, for the charts' words.
#pragma once

#include <QApplication>
#include <QTranslator>
#include <optional>

namespace tirhan {

class HeadlessApplication {
public:
    HeadlessApplication();

private:
    std::optional<QApplication> app_;
    std::optional<QTranslator> english_;
};

}  // namespace tirhan
