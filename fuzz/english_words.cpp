// The core's English table, empty: the fuzzers take the core's texts in Russian, its default. The
// main build writes the table from the catalogue with a tool of its own that needs Qt.
#include "sim/words.h"

namespace tirhan {

const TranslatedWords kEnglishWords[] = {{"", "", ""}};
const std::size_t kEnglishWordCount = 0;

}  // namespace tirhan
