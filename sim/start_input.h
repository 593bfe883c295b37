// The checks the start dialog's confirm step runs before a world is seeded. Its fields are read
// with ParseWholeNumber (sim/number_text.h).
#pragma once

#include <array>
#include <optional>
#include <string>

#include "sim/number_text.h"
#include "sim/simulation.h"

namespace tirhan {

// The texts of the dialog's fields: the 48 counts in colour order, the food and the maximum size.
struct StartFields {
    std::array<std::string, kColorCount> counts;
    std::string food;
    std::string maxSize;
};

StartFields DefaultStartFields();  // 48 counts of "2", food "100", size "15"

struct StartValues {
    ColorCounts counts{};
    Word food = 0;
    Word maxSize = 0;
};

struct StartCheck {
    std::optional<StartValues> values;  // set when every check passed
    std::string message;                // the refusal, when one failed
};

// The confirm step's checks, in order; the first that fails gives its message.
StartCheck CheckStartFields(const StartFields& fields);

}  // namespace tirhan
