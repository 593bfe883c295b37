// A Qt application on the offscreen platform for the commands that paint (fonts need one, and Qt
// Charts a QApplication); made only when the process has none yet, gone with this object.
#pragma once

#include <QApplication>
#include <optional>

namespace tirhan {

class HeadlessApplication {
public:
    HeadlessApplication();

private:
    std::optional<QApplication> app_;
};

}  // namespace tirhan
