#include "persist/continuation.h"

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "sim/number_text.h"

namespace tirhan {

namespace {

constexpr std::size_t kLongestLine = 128;
constexpr std::uint64_t kWordMost = 0xFFFF;
constexpr std::uint64_t kAnyMost = std::numeric_limits<std::uint64_t>::max();

// --- Floats as their bits -------------------------------------------------------------------

struct FloatBits {
    std::uint64_t word;  // sign and exponent
    std::uint64_t significand;
};

FloatBits BitsOf(Extended value) {
    static_assert(std::numeric_limits<Extended>::digits == 64, "80-bit extended floats");
    unsigned char bytes[sizeof(Extended)] = {};
    std::memcpy(bytes, &value, sizeof(Extended));
    std::uint64_t significand = 0;
    std::uint16_t word = 0;
    std::memcpy(&significand, bytes, 8);
    std::memcpy(&word, bytes + 8, 2);
    return {word, significand};
}

// Only the encodings the processor produces: zero and subnormals have no integer bit, everything
// else (normal numbers, infinities, NaNs) has it.
std::optional<Extended> FloatFromBits(std::uint64_t word, std::uint64_t significand) {
    const bool integerBit = (significand >> 63) != 0;
    const bool zeroExponent = (word & 0x7FFF) == 0;
    if (integerBit == zeroExponent) {
        return std::nullopt;
    }
    unsigned char bytes[sizeof(Extended)] = {};
    const auto word16 = static_cast<std::uint16_t>(word);
    std::memcpy(bytes, &significand, 8);
    std::memcpy(bytes + 8, &word16, 2);
    Extended value = 0;
    std::memcpy(&value, bytes, sizeof(Extended));
    return value;
}

// --- Writing --------------------------------------------------------------------------------

void Line(std::string& out, std::initializer_list<std::uint64_t> numbers) {
    bool first = true;
    for (std::uint64_t n : numbers) {
        if (!first) {
            out += ' ';
        }
        first = false;
        out += std::to_string(n);
    }
    out += "\r\n";
}

void FloatLine(std::string& out, Extended a) {
    const FloatBits x = BitsOf(a);
    Line(out, {x.word, x.significand});
}

// --- Reading --------------------------------------------------------------------------------

// The continuation's lines, strictly: each holds exactly the numbers asked for, one space apart.
class Lines {
public:
    explicit Lines(ValueReader& values) : values_(values) {}

    std::optional<ContinuationFault> fault;

    bool Text(std::string& text) {
        if (fault) {
            return false;
        }
        line_ = values_.CurrentLine();
        switch (values_.WholeLine(text, kLongestLine)) {
            case ValueReader::LineEnd::kCrLf:
                return true;
            case ValueReader::LineEnd::kEndOfText:
                return Fail("продолжение эксперимента кончилось раньше времени");
            case ValueReader::LineEnd::kBadEnd:
                return Fail("строка продолжения должна кончаться на CR LF");
            case ValueReader::LineEnd::kTooLong:
                return Fail("слишком длинная строка");
        }
        return false;
    }

    // Exactly `count` whole numbers, each at most `most`.
    bool Numbers(std::uint64_t* out, std::size_t count, std::uint64_t most) {
        std::string text;
        if (!Text(text)) {
            return false;
        }
        std::size_t start = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (start > text.size()) {
                return Fail("в строке «" + text + "» не хватает чисел");
            }
            const std::size_t space = std::min(text.find(' ', start), text.size());
            const std::string token = text.substr(start, space - start);
            const ParsedNumber<std::uint64_t> parsed = ParseDecimalUnsigned(token);
            if (parsed.fault == NumberFault::kSyntax) {
                return Fail("неверный формат числа «" + token + "»");
            }
            if (!parsed || parsed.value > most) {
                return Fail("число «" + token + "» вне пределов 0.." + std::to_string(most));
            }
            out[k] = parsed.value;
            start = space + 1;
        }
        if (start <= text.size()) {
            return Fail("лишний текст в строке «" + text + "»");
        }
        return true;
    }

    bool Number(std::uint64_t& out, std::uint64_t most) { return Numbers(&out, 1, most); }

    // Exactly `count` whole numbers, "-" in front of a negative one, each within its range.
    struct Range {
        std::int64_t least, most;
    };
    bool Integers(std::int64_t* out, const Range* ranges, std::size_t count) {
        std::string text;
        if (!Text(text)) {
            return false;
        }
        std::size_t start = 0;
        for (std::size_t k = 0; k < count; ++k) {
            if (start > text.size()) {
                return Fail("в строке «" + text + "» не хватает чисел");
            }
            const std::size_t space = std::min(text.find(' ', start), text.size());
            const std::string token = text.substr(start, space - start);
            const bool negative = token.starts_with('-');
            const ParsedNumber<std::uint64_t> parsed =
                ParseDecimalUnsigned(std::string_view(token).substr(negative ? 1 : 0));
            if (parsed.fault == NumberFault::kSyntax) {
                return Fail("неверный формат числа «" + token + "»");
            }
            const Range range = ranges[k];
            const std::uint64_t magnitude =
                negative ? std::uint64_t{0} - static_cast<std::uint64_t>(range.least)
                         : static_cast<std::uint64_t>(range.most);
            if (!parsed || parsed.value > magnitude) {
                return Fail("число «" + token + "» вне пределов " + std::to_string(range.least) +
                            ".." + std::to_string(range.most));
            }
            out[k] = negative ? static_cast<std::int64_t>(std::uint64_t{0} - parsed.value)
                              : static_cast<std::int64_t>(parsed.value);
            start = space + 1;
        }
        if (start <= text.size()) {
            return Fail("лишний текст в строке «" + text + "»");
        }
        return true;
    }

    bool Word16(Word& out) {
        std::uint64_t v = 0;
        const bool read = Number(v, kWordMost);
        out = static_cast<Word>(v);
        return read;
    }

    bool Mark(bool& out) {
        std::uint64_t v = 0;
        const bool read = Number(v, 1);
        out = v != 0;
        return read;
    }

    bool Floats(Extended* out, std::size_t count) {
        std::uint64_t bits[4] = {};
        if (!Numbers(bits, 2 * count, kAnyMost)) {
            return false;
        }
        for (std::size_t k = 0; k < count; ++k) {
            if (bits[2 * k] > kWordMost) {
                return Fail("число «" + std::to_string(bits[2 * k]) + "» вне пределов 0..65535");
            }
            const std::optional<Extended> value = FloatFromBits(bits[2 * k], bits[2 * k + 1]);
            if (!value) {
                return Fail("«" + std::to_string(bits[2 * k]) + " " +
                            std::to_string(bits[2 * k + 1]) + "» не число с плавающей точкой");
            }
            out[k] = *value;
        }
        return true;
    }

    bool Fail(std::string cause) {
        if (!fault) {
            fault = ContinuationFault{line_, std::move(cause)};
        }
        return false;
    }

private:
    ValueReader& values_;
    std::int64_t line_ = 0;
};

// A count, then that many pairs "low high" of creatures below `n`, each above the one before;
// `refuse` says what else is wrong with a pair (nothing when it is right).
bool ReadPairs(Lines& lines, std::size_t n, std::vector<ContactRows::Pair>& out,
               const std::function<std::string(const ContactRows::Pair&)>& refuse) {
    std::uint64_t count = 0;
    const std::uint64_t mostPairs = n < 2 ? 0 : std::uint64_t{n} * (n - 1) / 2;
    if (!lines.Number(count, mostPairs)) {
        return false;
    }
    for (std::uint64_t k = 0; k < count; ++k) {
        std::uint64_t v[2] = {};
        if (!lines.Numbers(v, 2, kAnyMost)) {
            return false;
        }
        const std::string text = "пара «" + std::to_string(v[0]) + " " + std::to_string(v[1]) + "»";
        if (v[1] >= n) {
            return lines.Fail(text + ": нет Чудика с номером " + std::to_string(v[1]));
        }
        if (v[0] >= v[1]) {
            return lines.Fail(text + ": первый номер должен быть меньше второго");
        }
        const ContactRows::Pair pair{static_cast<std::uint32_t>(v[0]),
                                     static_cast<std::uint32_t>(v[1])};
        if (!out.empty()) {
            const ContactRows::Pair& last = out.back();
            if (last.low > pair.low || (last.low == pair.low && last.high >= pair.high)) {
                return lines.Fail(text + " повторяется или стоит не по порядку");
            }
        }
        if (const std::string why = refuse(pair); !why.empty()) {
            return lines.Fail(text + " " + why);
        }
        out.push_back(pair);
    }
    return true;
}

bool ReadContacts(Lines& lines, std::size_t n, ContactRows& rows) {
    std::uint64_t count = 0;
    if (!lines.Number(count, n)) {
        return false;
    }
    std::vector<std::uint32_t> prefixOf(n, 0);
    for (std::uint64_t k = 0; k < count; ++k) {
        std::uint64_t v[2] = {};
        if (!lines.Numbers(v, 2, kAnyMost)) {
            return false;
        }
        const std::string text = std::to_string(v[0]) + " " + std::to_string(v[1]);
        if (v[0] >= n) {
            return lines.Fail("«" + text + "»: нет Чудика с номером " + std::to_string(v[0]));
        }
        if (v[1] == 0 || v[1] > v[0]) {
            return lines.Fail("«" + text + "»: Чудик " + std::to_string(v[0]) +
                              " не может касаться всех, кто младше " + std::to_string(v[1]));
        }
        if (!rows.prefixes.empty() && rows.prefixes.back().creature >= v[0]) {
            return lines.Fail("«" + text + "»: Чудик повторяется или стоит не по порядку");
        }
        rows.prefixes.push_back(
            {static_cast<std::uint32_t>(v[0]), static_cast<std::uint32_t>(v[1])});
        prefixOf[v[0]] = static_cast<std::uint32_t>(v[1]);
    }
    return ReadPairs(lines, n, rows.pairs, [&](const ContactRows::Pair& pair) -> std::string {
        if (pair.low < prefixOf[pair.high]) {
            return "повторяет касание всех, кто младше " + std::to_string(prefixOf[pair.high]);
        }
        return {};
    });
}

// One list of the place form's pairs: ascending, each saying `touching` where the places and
// reaches say the opposite.
bool ReadMarkedPairs(Lines& lines, const std::vector<ContactMatrix::Place>& places, bool touching,
                     std::vector<ContactRows::Pair>& out) {
    return ReadPairs(lines, places.size(), out, [&](const ContactRows::Pair& pair) -> std::string {
        if (ContactMatrix::PlacesTouch(places[pair.low], places[pair.high], pair.low, pair.high) ==
            touching) {
            return "повторяет то, что дают места Чудиков";
        }
        return {};
    });
}

bool ReadPlaces(Lines& lines, std::size_t n, ContactPlaces& form) {
    using Range = Lines::Range;
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    const Range ranges[4] = {{kLeast, kMost},
                             {kLeast, kMost},
                             {ContactMatrix::kNoPlace, std::int64_t{kWordMost}},
                             {0, static_cast<std::int64_t>(n)}};
    for (std::size_t k = 0; k < n; ++k) {
        std::int64_t v[4] = {};
        if (!lines.Integers(v, ranges, 4)) {
            return false;
        }
        form.places.push_back({static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                               static_cast<std::int32_t>(v[2]), static_cast<std::uint32_t>(v[3])});
    }
    return ReadMarkedPairs(lines, form.places, true, form.touching) &&
           ReadMarkedPairs(lines, form.places, false, form.apart);
}

void AppendPairs(std::string& out, const std::vector<ContactRows::Pair>& pairs) {
    Line(out, {pairs.size()});
    for (const ContactRows::Pair& p : pairs) {
        Line(out, {p.low, p.high});
    }
}

void AppendRows(std::string& out, const ContactRows& rows) {
    Line(out, {rows.prefixes.size()});
    for (const ContactRows::Prefix& p : rows.prefixes) {
        Line(out, {p.creature, p.below});
    }
    AppendPairs(out, rows.pairs);
}

void AppendPlaces(std::string& out, const ContactPlaces& form) {
    for (const ContactMatrix::Place& p : form.places) {
        out += FormatInteger(p.x);
        out += ' ';
        out += FormatInteger(p.y);
        out += ' ';
        out += FormatInteger(p.size);
        out += ' ';
        out += std::to_string(p.reach);
        out += "\r\n";
    }
    AppendPairs(out, form.touching);
    AppendPairs(out, form.apart);
}

}  // namespace

void AppendContinuation(std::string& out, const World& w, ContactForm form) {
    const std::size_t n = w.CreatureCount;
    std::optional<ContactRows> rows;
    if (form != ContactForm::kPlaces) {
        rows = w.Contacts.RowsWithin(n, form == ContactForm::kRows
                                            ? std::numeric_limits<std::size_t>::max()
                                            : RowFormMostPairs(n));
    }
    out += kContinuationMarker;
    out += "\r\n";
    Line(out, {rows ? kContinuationRowsVersion : kContinuationPlacesVersion});
    Line(out, {w.TicksSinceSeeding});
    Line(out, {w.Rng.State()});
    Line(out, {w.FoodCountdown});
    Line(out, {w.MonsterAppetite});
    Line(out, {w.StarveTime});
    for (const bool mark :
         {w.Menu.N19, w.Menu.N23, w.Menu.N28, w.Menu.N30, w.Menu.N40, w.Menu.N41}) {
        Line(out, {mark ? 1u : 0u});
    }
    Line(out, {w.ShowPalette != 0 ? 1u : 0u});
    for (const Extended v : {w.SlopeLeft, w.BaseLeft, w.SlopeRight, w.BaseRight}) {
        FloatLine(out, v);
    }
    for (std::size_t k = 0; k < n; ++k) {
        const Creature c = k < w.Creatures.size() ? w.Creatures[k] : Creature{};
        const FloatBits x = BitsOf(c.VX);
        const FloatBits y = BitsOf(c.VY);
        Line(out, {x.word, x.significand, y.word, y.significand});
    }
    if (rows) {
        AppendRows(out, *rows);
    } else {
        AppendPlaces(out, w.Contacts.PlaceForm(n));
    }
    out += kContinuationMarker;
    out += "\r\n";
}

ContinuationRead ReadContinuation(ValueReader& values, std::size_t creatures) {
    ContinuationRead read;
    if (values.EndsAfterBlanks()) {
        return read;
    }
    // Text that does not begin like the marker is not a continuation: a plain reader leaves it
    // unread, and so does this one. What begins like it must be a whole, valid continuation.
    const std::int64_t markerLine = values.CurrentLine();
    std::string text;
    const ValueReader::LineEnd markerEnd = values.WholeLine(text, kLongestLine);
    if (text.rfind(kContinuationMarker.substr(0, 2), 0) != 0) {
        return read;
    }
    read.present = true;
    Lines lines(values);
    Continuation& c = read.data;
    if (markerEnd != ValueReader::LineEnd::kCrLf || text != kContinuationMarker) {
        lines.fault =
            ContinuationFault{markerLine, "после флагов опасности стоит «" + text.substr(0, 40) +
                                              "», а не метка продолжения эксперимента " +
                                              std::string(kContinuationMarker)};
    }
    if (!lines.fault && lines.Number(c.version, kAnyMost) &&
        c.version != kContinuationRowsVersion && c.version != kContinuationPlacesVersion) {
        lines.Fail("неизвестная версия продолжения эксперимента: " + std::to_string(c.version));
    }
    std::uint64_t palette = 0;
    (void)(lines.Number(c.ticks, kAnyMost) && lines.Number(c.rngState, kAnyMost) &&
           lines.Word16(c.foodCountdown) && lines.Word16(c.monsterAppetite) &&
           lines.Word16(c.starveTime) && lines.Mark(c.n19) && lines.Mark(c.n23) &&
           lines.Mark(c.n28) && lines.Mark(c.n30) && lines.Mark(c.n40) && lines.Mark(c.n41) &&
           lines.Number(palette, 1) && lines.Floats(&c.lines[0], 1) &&
           lines.Floats(&c.lines[1], 1) && lines.Floats(&c.lines[2], 1) &&
           lines.Floats(&c.lines[3], 1));
    c.showPalette = static_cast<Flag>(palette);
    for (std::size_t k = 0; k < creatures && !lines.fault; ++k) {
        Extended v[2] = {};
        if (lines.Floats(v, 2)) {
            c.velocities.emplace_back(v[0], v[1]);
        }
    }
    const auto readContacts = [&] {
        return c.version == kContinuationPlacesVersion ? ReadPlaces(lines, creatures, c.places)
                                                       : ReadContacts(lines, creatures, c.contacts);
    };
    if (!lines.fault && readContacts() && lines.Text(text) && text != kContinuationMarker) {
        lines.Fail("продолжение эксперимента должно кончаться меткой " +
                   std::string(kContinuationMarker) + ", а не «" + text.substr(0, 40) + "»");
    }
    if (!lines.fault && !values.EndsAfterBlanks()) {
        lines.fault = ContinuationFault{values.CurrentLine(),
                                        "лишний текст после конца продолжения эксперимента"};
    }
    read.fault = std::move(lines.fault);
    return read;
}

void ApplyContinuation(World& w, Continuation& c) {
    w.TicksSinceSeeding = c.ticks;
    w.Rng.Reseed(c.rngState);
    w.FoodCountdown = c.foodCountdown;
    w.MonsterAppetite = c.monsterAppetite;
    w.StarveTime = c.starveTime;
    w.Menu.N19 = c.n19;
    w.Menu.N23 = c.n23;
    w.Menu.N28 = c.n28;
    w.Menu.N30 = c.n30;
    w.Menu.N40 = c.n40;
    w.Menu.N41 = c.n41;
    w.ShowPalette = c.showPalette;
    w.SlopeLeft = c.lines[0];
    w.BaseLeft = c.lines[1];
    w.SlopeRight = c.lines[2];
    w.BaseRight = c.lines[3];
    for (std::size_t k = 0; k < c.velocities.size() && k < w.Creatures.size(); ++k) {
        w.Creatures[k].VX = c.velocities[k].first;
        w.Creatures[k].VY = c.velocities[k].second;
    }
    if (c.version == kContinuationPlacesVersion) {
        w.Contacts.Restore(std::move(c.places));
    } else {
        w.Contacts.Restore(w.Creatures.size(), c.contacts);
    }
}

}  // namespace tirhan
