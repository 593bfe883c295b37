#include "tools/headless_app.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "scene/asset_folder.h"
#include "sim/words.h"

namespace tirhan {

HeadlessApplication::HeadlessApplication() {
    static int argc = 1;
    static char name[] = "tirhan-sim";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance() != nullptr) {
        return;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform's notes on a headless environment (no runtime folder, no display) are not the
    // user's concern here; errors still come through.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
    });
    app_.emplace(argc, argv);
    if (ChosenLanguage() == Language::kEnglish) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        english_.emplace();
        if (english_->load(QStringLiteral("tirhan_en"),
                           QString::fromStdString(SourceDirFor(self)))) {
            QCoreApplication::installTranslator(&*english_);
        }
    }
}

}  // namespace tirhan
