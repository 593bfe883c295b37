// The layout of the planet file: 24 header lines, nine lines for every creature, then one danger
// flag for every creature. One table per part drives both writing and reading.
#include "persist/planet_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <utility>
#include <variant>
#include <vector>

#include "persist/continuation.h"
#include "persist/file_system.h"
#include "persist/value_reader.h"
#include "sim/number_text.h"
#include "sim/simulation.h"
#include "sim/words.h"

namespace tirhan {

namespace {

// The cast through unsigned wraps negative numbers instead of clamping them: -1 sets every bit of
// the Word.
Word Low16(std::int32_t v) {
    return static_cast<Word>(static_cast<std::uint32_t>(v));
}

// Only the low byte survives, so 256 becomes 0 and 257 becomes 1.
Flag Low8(std::int32_t v) {
    return static_cast<Flag>(static_cast<std::uint32_t>(v));
}

// ---------------------------------------------------------------------------------------------
// The header

// One header line: the value written for it, and what reading it sets. A field narrower than
// 32 bits takes the low bits of the number read.
struct HeaderField {
    // Plain function pointers: the lambdas in the table capture nothing, which lets them convert
    // to these and the whole table be constexpr.
    std::int64_t (*write)(const World&);
    void (*read)(World&, std::int32_t);
};

// The member is a template argument rather than a captured value, because a lambda with a capture
// could not become a function pointer.
template <Word World::*field>
constexpr HeaderField WordField() {
    return {[](const World& w) -> std::int64_t { return w.*field; },
            [](World& w, std::int32_t v) { w.*field = Low16(v); }};
}

template <Flag World::*field>
constexpr HeaderField FlagField() {
    return {[](const World& w) -> std::int64_t { return w.*field; },
            [](World& w, std::int32_t v) { w.*field = Low8(v); }};
}

// A check mark of the menu: 1 when ticked; read back, any value whose low byte is not 0 ticks.
template <bool MenuMarks::*mark>
constexpr HeaderField MarkField() {
    return {[](const World& w) -> std::int64_t { return w.Menu.*mark ? 1 : 0; },
            [](World& w, std::int32_t v) { w.Menu.*mark = Low8(v) != 0; }};
}

// The position in this table is the position of the line in the file, for writing and reading
// alike. Moving, adding or removing an entry changes the format, and ReadImage also relies on
// entry 0 being the creature count.
constexpr std::array<HeaderField, 24> kHeader = {
    WordField<&World::CreatureCount>(),
    WordField<&World::DeathCount>(),
    WordField<&World::FoodStock>(),
    // The feeding switches; their menu marks show the opposite.
    HeaderField{[](const World& w) -> std::int64_t { return w.CreaturesFeed; },
                [](World& w, std::int32_t v) {
                    // The mark is not in the file as a line of its own but is rebuilt from the
                    // switch: 0 ticks it, any other low byte clears it.
                    w.CreaturesFeed = Low8(v);
                    w.Menu.N28 = w.CreaturesFeed == 0;
                }},
    HeaderField{[](const World& w) -> std::int64_t { return w.MonstersFeed; },
                [](World& w, std::int32_t v) {
                    w.MonstersFeed = Low8(v);
                    w.Menu.N23 = w.MonstersFeed == 0;
                }},
    // The monsters' appetite now; the appetite they return to is not in the file and becomes
    // the same.
    HeaderField{[](const World& w) -> std::int64_t { return w.MonsterAppetiteNow; },
                [](World& w, std::int32_t v) {
                    // Set first, so that the second appetite copies the value already cut to a
                    // Word and the two cannot differ after a load.
                    w.MonsterAppetiteNow = Low16(v);
                    w.MonsterAppetite = w.MonsterAppetiteNow;
                }},
    // In tens of ticks (always a multiple of ten in a running world).
    HeaderField{
        [](const World& w) -> std::int64_t { return w.StarveTime / 10; },
        [](World& w, std::int32_t v) { w.StarveTime = WrapWord(std::int64_t{Low16(v)} * 10); }},
    WordField<&World::FoodGrowth>(),
    WordField<&World::CreatureAppetite>(),
    WordField<&World::DayClock>(),
    WordField<&World::MaxSize>(),
    WordField<&World::MonsterX>(),
    FlagField<&World::WorldActive>(),
    WordField<&World::FoodPeriod>(),
    WordField<&World::MonsterClock>(),
    WordField<&World::MutationAmplitude>(),
    // Strict halving and its menu mark.
    HeaderField{[](const World& w) -> std::int64_t { return w.StrictHalving; },
                [](World& w, std::int32_t v) {
                    // The mark only records zero or not, while StrictHalving keeps the byte
                    // itself: a 2 in the file ticks the mark and stays 2 in the world, so it is
                    // written back as 2.
                    w.Menu.N34 = Low8(v) != 0;
                    w.StrictHalving = Low8(v);
                }},
    MarkField<&MenuMarks::N21>(),
    MarkField<&MenuMarks::N5>(),
    MarkField<&MenuMarks::N22>(),
    WordField<&World::CurveLeft>(),
    WordField<&World::CurvePeak>(),
    WordField<&World::CurveRight>(),
    WordField<&World::CurveBreak>(),
};

// Taken from the table, so the reading loop, the image's size and the expected count in the error
// message follow any change to it.
constexpr std::size_t kHeaderLines = kHeader.size();

// ---------------------------------------------------------------------------------------------
// A creature's block, in the order of the record

using CreatureField =
    std::variant<std::int32_t Creature::*, Word Creature::*, Extended Creature::*>;

// The type of each member pointer chooses its treatment through std::visit: an Extended is written
// and read as a fraction, a 32-bit integer whole, and a Word is cut to its low bits when read. The
// order is that of the lines in the file.
const std::array<CreatureField, 9> kCreatureBlock = {
    &Creature::X,           &Creature::Y,          &Creature::Color,
    &Creature::VX,          &Creature::VY,         &Creature::Size,
    &Creature::HungerClock, &Creature::EatenFrame, &Creature::EatenPhase,
};

// Nine lines in the block and one flag make ten. The flag stands apart from the block in the file,
// so this serves for counting values, not for finding a creature's lines.
constexpr std::size_t kLinesPerCreature = kCreatureBlock.size() + 1;  // and its danger flag

// Joins several lambdas into one callable, so that std::visit picks the call operator matching the
// type held in the variant.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// ---------------------------------------------------------------------------------------------
// Writing

void AppendLine(std::string& out, const std::string& text) {
    out += text;
    // The last line gets its ending too, so a continuation appended to the text begins on a line
    // of its own.
    out += "\r\n";
}

std::string PlanetText(const World& w) {
    const std::size_t n = w.CreatureCount;
    std::string out;
    // An estimate that only spares reallocations: 8 bytes for an integer line, and for each
    // creature two lines of 25 and eight of 8. For 100 creatures that is 192 + 100 * 114 = 11592
    // bytes; a longer text still grows as needed.
    out.reserve(kHeaderLines * 8 + n * (2 * 25 + 8 * 8));

    for (const HeaderField& field : kHeader) {
        AppendLine(out, FormatInteger(field.write(w)));
    }
    // The arrays hold CreatureCount entries; should one ever be shorter, the missing entries are
    // written as zeros so that the file still describes CreatureCount creatures.
    for (std::size_t k = 0; k < n; ++k) {
        const Creature c = k < w.Creatures.size() ? w.Creatures[k] : Creature{};
        for (const CreatureField& field : kCreatureBlock) {
            // The overload for Extended is not a template and so wins over the generic one on an
            // exact match; every other member type falls to FormatInteger.
            std::visit(Overloaded{
                           [&](Extended Creature::*f) { AppendLine(out, FormatFloat(c.*f)); },
                           [&](auto f) { AppendLine(out, FormatInteger(c.*f)); },
                       },
                       field);
        }
    }
    // A second pass, because the format puts the flags after the blocks of all creatures rather
    // than inside each block.
    for (std::size_t k = 0; k < n; ++k) {
        AppendLine(out, FormatInteger(k < w.DangerFlags.size() ? w.DangerFlags[k] : Flag{0}));
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reading

// Everything the file holds, read apart from the world so that a failed load changes nothing.
struct PlanetImage {
    // The numbers as read, not yet cut to the width of their fields; Install does that through the
    // table.
    std::array<std::int32_t, kHeaderLines> header{};
    Molekular creatures;
    std::vector<Flag> dangerFlags;
};

// Walks the same table as PlanetText, so both sides agree on the order. On false the creature is
// only partly filled, and ReadImage drops it.
bool ReadCreature(ValueReader& values, Creature& c) {
    for (const CreatureField& field : kCreatureBlock) {
        const bool read =
            std::visit(Overloaded{
                           [&](Extended Creature::*f) { return values.Float(c.*f); },
                           [&](std::int32_t Creature::*f) { return values.Integer(c.*f); },
                           [&](Word Creature::*f) {
                               // The reader delivers 32-bit integers, so a Word needs a temporary
                               // whose low bits are then kept.
                               std::int32_t v = 0;
                               if (!values.Integer(v)) {
                                   return false;
                               }
                               c.*f = Low16(v);
                               return true;
                           },
                       },
                       field);
        if (!read) {
            return false;
        }
    }
    return true;
}

// Reads the header, the blocks, then the flags. On false the cause stays in the ValueReader, where
// LoadFrom looks it up to word the message.
bool ReadImage(ValueReader& values, PlanetImage& image) {
    for (std::int32_t& v : image.header) {
        if (!values.Integer(v)) {
            return false;
        }
    }
    // The vectors grow only with the values actually read: a count the file does not live up to
    // costs nothing.
    const std::size_t n = Low16(image.header[0]);
    // The count is cut exactly as Install cuts it for CreatureCount, so after a full read both
    // vectors have the length the world will claim.
    for (std::size_t k = 0; k < n; ++k) {
        Creature c;
        if (!ReadCreature(values, c)) {
            return false;
        }
        image.creatures.push_back(c);
    }
    for (std::size_t k = 0; k < n; ++k) {
        std::int32_t v = 0;
        if (!values.Integer(v)) {
            return false;
        }
        image.dangerFlags.push_back(Low8(v));
    }
    return true;
}

// Every pair counts as touching after a load, the diagonal included.
ContactMatrix AllTouching(std::size_t n) {
    ContactMatrix contacts;
    contacts.Resize(n);
    contacts.Fill(1);
    return contacts;
}

// Puts a completely read planet into the world. Nothing here can fail.
void Install(World& w, PlanetImage& image, ContactMatrix& contacts) {
    // Entry i of the table takes value i of the image, the same pairing PlanetText used when
    // writing.
    for (std::size_t i = 0; i < kHeaderLines; ++i) {
        kHeader[i].read(w, image.header[i]);
    }
    // Must come after the loop, so that the header fields it finds in the world are already those
    // of the loaded planet.
    UpdateSurvivalLines(w);
    // The image is emptied by these moves, so anything that needs its creature count, such as the
    // contact matrix, has to be prepared before Install.
    w.Creatures = std::move(image.creatures);
    w.DangerFlags = std::move(image.dangerFlags);
    w.Contacts = std::move(contacts);
    // The planet's own lines hold no tick count, so the count starts again from zero.
    w.TicksSinceSeeding = 0;
}

// The form of a counted word for `n`: in Russian one of three, in English `one` for 1 and `many`
// (its translation) otherwise.
const char* RussianPlural(std::uint64_t n, const char* one, const char* few, const char* many) {
    if (ChosenLanguage() == Language::kEnglish) {
        return n == 1 ? one : many;
    }
    const std::uint64_t lastTwo = n % 100;
    const std::uint64_t last = n % 10;
    // Tested before the last digit, because 11 to 14 are exceptions: 12 and 112 take `many`, while
    // 2 and 22 take `few`, and 21 takes `one` again.
    if (lastTwo >= 11 && lastTwo <= 14) {
        return many;
    }
    if (last == 1) {
        return one;
    }
    if (last >= 2 && last <= 4) {
        return few;
    }
    return many;
}

// The bytes of a text in memory.
class TextSource final : public ByteSource {
public:
    // Keeps only a view, so the text must outlive the source.
    explicit TextSource(std::string_view text) : text_(text) {}
    // Hands out the text in pieces: 10 bytes read into a buffer of 4 come as 4, 4 and 2, then 0.
    // pos_ never passes the end, so the subtraction cannot wrap.
    std::ptrdiff_t Read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min(size, text_.size() - pos_);
        std::copy_n(text_.data() + pos_, n, buffer);
        pos_ += n;
        return static_cast<std::ptrdiff_t>(n);
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Everything is read and checked before the first change to the world, so each error returned here
// leaves the world as it was. The order is planet, continuation, contact matrix, Install, then the
// continuation's data on top.
std::optional<FileError> LoadFrom(World& w, ByteSource& in, const std::string& fileName,
                                  ContinuationUse use,
                                  std::optional<ObservationRecord>* observation) {
    ValueReader values(in);
    PlanetImage image;
    const bool complete = ReadImage(values, image);
    if (values.ReadFailed()) {
        return FileError{fileName, 0, Words("PlanetFile", "ошибка чтения файла")};
    }
    if (!complete) {
        if (values.Stop() == ReadStop::kBadNumber) {
            return FileError{fileName, values.Line(),
                             Words("PlanetFile", "неверный формат числа «") + values.Token() + "»"};
        }
        if (values.Stop() == ReadStop::kOutOfRange) {
            return FileError{fileName, values.Line(),
                             Words("PlanetFile", "число «") + values.Token() +
                                 Words("PlanetFile", "» вне допустимого диапазона")};
        }
        const std::uint64_t read = values.ValuesRead();
        // Until the first value is read the creature count is unknown, so only the 24 header lines
        // can be promised. With a count of 2 the total is 24 + 10 * 2 = 44, and a file that stops
        // after 30 values is reported as 30 of 44.
        const std::uint64_t expected =
            read == 0 ? kHeaderLines
                      : kHeaderLines + kLinesPerCreature * std::uint64_t{Low16(image.header[0])};
        return FileError{
            fileName, values.Line(),
            Words("PlanetFile", "файл кончился раньше времени: прочитано ") + std::to_string(read) +
                " " +
                RussianPlural(read, Words("PlanetFile", "значение"),
                              Words("PlanetFile", "значения"), Words("PlanetFile", "значений")) +
                Words("PlanetFile", " из ") + std::to_string(expected)};
    }

    ContinuationRead continuation;
    if (use == ContinuationUse::kRead) {
        // The same reader goes on from where the planet's last flag ended, and the number of
        // creatures actually read is passed along with it.
        continuation = ReadContinuation(values, image.creatures.size());
        if (values.ReadFailed()) {
            return FileError{fileName, 0, Words("PlanetFile", "ошибка чтения файла")};
        }
        if (continuation.fault) {
            // The fault brings its own line number and wording, which go into the message
            // unchanged.
            return FileError{fileName, continuation.fault->line, continuation.fault->cause};
        }
    }

    // Built before Install because allocating it may throw; at this point the world is still
    // untouched.
    ContactMatrix contacts = AllTouching(image.creatures.size());
    Install(w, image, contacts);
    // Has to follow Install, which resets the contacts and the tick count and would overwrite
    // whatever was applied earlier.
    if (continuation.present) {
        ApplyContinuation(w, continuation.data);
    }
    // Callers may pass null when they do not want the record. The target is assigned only on
    // success, so after an error it still holds what it held before.
    if (observation) {
        *observation = std::move(continuation.data.observation);
    }
    return std::nullopt;
}

std::optional<FileError> LoadInto(World& w, const std::string& fileName, ContinuationUse use,
                                  std::optional<ObservationRecord>* observation) {
    InputFile in(fileName);
    // An empty refusal means the file can be read; otherwise its text becomes the cause, with no
    // line number.
    if (!in.Refusal().empty()) {
        return FileError{fileName, 0, in.Refusal()};
    }
    return LoadFrom(w, in, fileName, use, observation);
}

}  // namespace

std::string PlanetFileText(const World& w) {
    return PlanetText(w);
}

// The text begins with exactly what PlanetFileText returns, so a load that does not ask for the
// continuation finds the plain planet at its start.
std::string ExperimentFileText(const World& w, ContactForm form,
                               const ObservationRecord* observation) {
    std::string text = PlanetText(w);
    AppendContinuation(text, w, form, observation);
    return text;
}

// Unlike LoadWorld it always reads a continuation. No file is opened: `name` serves only to fill
// in the error messages.
std::optional<FileError> LoadWorldFromText(World& w, std::string_view text, const std::string& name,
                                           std::optional<ObservationRecord>* observation) {
    try {
        TextSource in(text);
        return LoadFrom(w, in, name, ContinuationUse::kRead, observation);
    } catch (const std::bad_alloc&) {
        return FileError{name, 0, Words("PlanetFile", "недостаточно памяти")};
    }
}

std::string FileError::Message() const {
    std::string text = Words("PlanetFile", "Файл \"") + fileName + "\"";
    if (line > 0) {
        text += Words("PlanetFile", ", строка ") + std::to_string(line);
    }
    text += ": " + cause;
    return text;
}

std::optional<FileError> SaveWorld(const World& w, const std::string& fileName) {
    try {
        // The whole text is built in memory before ReplaceFile is called, so running out of memory
        // while building it leaves an existing file as it was.
        if (const auto cause = ReplaceFile(fileName, PlanetText(w))) {
            return FileError{fileName, 0, *cause};
        }
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return FileError{fileName, 0, Words("PlanetFile", "недостаточно памяти")};
    }
}

std::optional<FileError> SaveExperiment(const World& w, const std::string& fileName,
                                        const ObservationRecord* observation) {
    try {
        // As in SaveWorld, the text is complete before the file is touched; here it also carries
        // the continuation and, when one is given, the observation.
        if (const auto cause =
                ReplaceFile(fileName, ExperimentFileText(w, ContactForm::kChosen, observation))) {
            return FileError{fileName, 0, *cause};
        }
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        return FileError{fileName, 0, Words("PlanetFile", "недостаточно памяти")};
    }
}

std::optional<FileError> LoadWorld(World& w, const std::string& fileName, ContinuationUse use,
                                   std::optional<ObservationRecord>* observation) {
    try {
        // Opening and reading both run inside this try, so a shortage of memory in either comes
        // back as a FileError like other failures. Other exceptions are not caught and reach the
        // caller.
        return LoadInto(w, fileName, use, observation);
    } catch (const std::bad_alloc&) {
        return FileError{fileName, 0, Words("PlanetFile", "недостаточно памяти")};
    }
}

}  // namespace tirhan
