/*
 * Writes and reads back the part of an experiment file that carries a run's exact state beyond the
 * planet itself, and puts it into a world. AppendContinuation and ReadContinuation mirror each
 * other line by line, so a change of order in one needs the same in the other. Reading fills a
 * Continuation apart from the world and reports trouble through `lines.fault`, which later steps
 * test before going on. ApplyContinuation takes a result without a fault, once the planet's
 * creatures are in place.
 */
#include "persist/continuation.h"

#include "persist/continuation_lines.h"

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <utility>

#include "sim/number_text.h"
#include "sim/words.h"

namespace tirhan {

namespace {

using namespace continuation_lines;

// A count, then that many pairs "low high" of creatures below `n`, each above the one before;
// `refuse` says what else is wrong with a pair (nothing when it is right).
bool ReadPairs(Lines& lines, std::size_t n, std::vector<ContactRows::Pair>& out,
               const std::function<std::string(const ContactRows::Pair&)>& refuse) {
    std::uint64_t count = 0;
    // Each unordered pair can occur once, n * (n - 1) / 2 in all: 4 creatures allow 6 pairs, fewer
    // than two allow none.
    const std::uint64_t mostPairs = n < 2 ? 0 : std::uint64_t{n} * (n - 1) / 2;
    if (!lines.Number(count, mostPairs)) {
        return false;
    }
    for (std::uint64_t k = 0; k < count; ++k) {
        std::uint64_t v[2] = {};
        if (!lines.Numbers(v, 2, kAnyMost)) {
            return false;
        }
        const std::string text = Words("Continuation", "пара «") + std::to_string(v[0]) + " " +
                                 std::to_string(v[1]) + "»";
        if (v[1] >= n) {
            return lines.Fail(text + Words("Continuation", ": нет Чудика с номером ") +
                              std::to_string(v[1]));
        }
        // With low < high and high < n, low is in range too, so `refuse` may index by either
        // number.
        if (v[0] >= v[1]) {
            return lines.Fail(text +
                              Words("Continuation", ": первый номер должен быть меньше второго"));
        }
        const ContactRows::Pair pair{static_cast<std::uint32_t>(v[0]),
                                     static_cast<std::uint32_t>(v[1])};
        if (!out.empty()) {
            const ContactRows::Pair& last = out.back();
            // Strictly ascending, by low and then by high: after 1 5, both 1 5 and 1 4 are
            // refused, while 1 6 or 2 3 passes. This rules out duplicates without a search.
            if (last.low > pair.low || (last.low == pair.low && last.high >= pair.high)) {
                return lines.Fail(text +
                                  Words("Continuation", " повторяется или стоит не по порядку"));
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
    // How far each creature's prefix reaches; 0 means it has none, and then no pair counts as
    // covered.
    std::vector<std::uint32_t> prefixOf(n, 0);
    for (std::uint64_t k = 0; k < count; ++k) {
        std::uint64_t v[2] = {};
        if (!lines.Numbers(v, 2, kAnyMost)) {
            return false;
        }
        const std::string text = std::to_string(v[0]) + " " + std::to_string(v[1]);
        if (v[0] >= n) {
            return lines.Fail("«" + text + Words("Continuation", "»: нет Чудика с номером ") +
                              std::to_string(v[0]));
        }
        // A prefix covers only creatures numbered below its own: creature 5 may have 1 to 5, and
        // creature 0 can have none.
        if (v[1] == 0 || v[1] > v[0]) {
            return lines.Fail("«" + text + Words("Continuation", "»: Чудик ") +
                              std::to_string(v[0]) +
                              Words("Continuation", " не может касаться всех, кто младше ") +
                              std::to_string(v[1]));
        }
        if (!rows.prefixes.empty() && rows.prefixes.back().creature >= v[0]) {
            return lines.Fail(
                "«" + text + Words("Continuation", "»: Чудик повторяется или стоит не по порядку"));
        }
        rows.prefixes.push_back(
            {static_cast<std::uint32_t>(v[0]), static_cast<std::uint32_t>(v[1])});
        prefixOf[v[0]] = static_cast<std::uint32_t>(v[1]);
    }
    return ReadPairs(lines, n, rows.pairs, [&](const ContactRows::Pair& pair) -> std::string {
        if (pair.low < prefixOf[pair.high]) {
            return Words("Continuation", "повторяет касание всех, кто младше ") +
                   std::to_string(prefixOf[pair.high]);
        }
        return {};
    });
}

// One list of the place form's pairs: ascending, each saying `touching` where the places and
// reaches say the opposite.
bool ReadMarkedPairs(Lines& lines, const std::vector<ContactMatrix::Place>& places, bool touching,
                     std::vector<ContactRows::Pair>& out) {
    return ReadPairs(lines, places.size(), out, [&](const ContactRows::Pair& pair) -> std::string {
        // Equality means the places already give what this list would state. The touching list may
        // hold only pairs the places miss, the apart list only pairs they would wrongly join.
        if (ContactMatrix::PlacesTouch(places[pair.low], places[pair.high], pair.low, pair.high) ==
            touching) {
            return Words("Continuation", "повторяет то, что дают места Чудиков");
        }
        return {};
    });
}

bool ReadPlaces(Lines& lines, std::size_t n, ContactPlaces& form) {
    using Range = Lines::Range;
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    // In the order x, y, size, reach; the bounds are checked before the narrowing casts below.
    const Range ranges[4] = {{kLeast, kMost},
                             {kLeast, kMost},
                             {ContactMatrix::kNoPlace, std::int64_t{kWordMost}},
                             {0, static_cast<std::int64_t>(n)}};
    // No count precedes the places: the planet's number of creatures fixes how many lines there
    // are.
    for (std::size_t k = 0; k < n; ++k) {
        std::int64_t v[4] = {};
        if (!lines.Integers(v, ranges, 4)) {
            return false;
        }
        form.places.push_back({static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]),
                               static_cast<std::int32_t>(v[2]), static_cast<std::uint32_t>(v[3])});
    }
    // All places must be read first, since both lists are judged against them.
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

// Writes no count for the places, as ReadPlaces expects none; the two lists of pairs bring their
// own, touching before apart.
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

void AppendContinuation(std::string& out, const World& w, ContactForm form,
                        const ObservationRecord* observation) {
    const std::size_t n = w.CreatureCount;
    std::optional<ContactRows> rows;
    // The rows are gathered before anything is written, because the version line depends on
    // whether they exist. kChosen limits them to RowFormMostPairs, 8096 pairs for 1000 creatures;
    // without a result the place form is written.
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
    // Any nonzero value becomes 1, as the reader accepts at most 1 here.
    Line(out, {w.ShowPalette != 0 ? 1u : 0u});
    for (const Extended v : {w.SlopeLeft, w.BaseLeft, w.SlopeRight, w.BaseRight}) {
        FloatLine(out, v);
    }
    for (std::size_t k = 0; k < n; ++k) {
        // The reader expects exactly n lines, so a creature beyond the end of the array is written
        // from a default one.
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
    if (observation) {
        AppendObservationRecord(out, *observation);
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
    // Two characters decide: text without `+E` in front is passed over with no fault, while a
    // marker cut short to `+E+E` goes on and is refused.
    if (text.rfind(kContinuationMarker.substr(0, 2), 0) != 0) {
        return read;
    }
    read.present = true;
    Lines lines(values);
    Continuation& c = read.data;
    if (markerEnd != ValueReader::LineEnd::kCrLf || text != kContinuationMarker) {
        lines.fault = ContinuationFault{
            markerLine, Words("Continuation", "после флагов опасности стоит «") +
                            text.substr(0, 40) +
                            Words("Continuation", "», а не метка продолжения эксперимента ") +
                            std::string(kContinuationMarker)};
    }
    // The version must be settled before the contacts are reached, because it chooses their form.
    if (!lines.fault && lines.Number(c.version, kAnyMost) &&
        c.version != kContinuationRowsVersion && c.version != kContinuationPlacesVersion) {
        lines.Fail(Words("Continuation", "неизвестная версия продолжения эксперимента: ") +
                   std::to_string(c.version));
    }
    // The values come in the order AppendContinuation wrote them, and the chain stops at the first
    // that fails. Its result is dropped because the steps below look at `lines.fault`.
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
    // The line after the contacts is either the observation's marker or the closing one. Once an
    // observation is read, `text` takes the line after it, so the test below looks for the closing
    // marker on both paths.
    if (!lines.fault && readContacts() && lines.Text(text) && text == kObservationMarker) {
        c.observation.emplace();
        if (!ReadObservationRecord(lines, creatures, *c.observation)) {
            c.observation.reset();
        } else {
            (void)lines.Text(text);
        }
    }
    // Tested only without a fault, so that an earlier, more exact cause is not replaced.
    if (!lines.fault && text != kContinuationMarker) {
        lines.Fail(Words("Continuation", "продолжение эксперимента должно кончаться меткой ") +
                   std::string(kContinuationMarker) + Words("Continuation", ", а не «") +
                   text.substr(0, 40) + "»");
    }
    if (!lines.fault && !values.EndsAfterBlanks()) {
        lines.fault = ContinuationFault{
            values.CurrentLine(),
            Words("Continuation", "лишний текст после конца продолжения эксперимента")};
    }
    // With a fault set, `data` may be only partly filled, so the caller must look at `fault`
    // before applying it.
    read.fault = std::move(lines.fault);
    return read;
}

// `c` is not const: in the place form its places are moved out, so it can be applied only once.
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
    // Velocities match creatures by index. Both sizes bound the loop, and a creature without an
    // entry keeps the velocity it had.
    for (std::size_t k = 0; k < c.velocities.size() && k < w.Creatures.size(); ++k) {
        w.Creatures[k].VX = c.velocities[k].first;
        w.Creatures[k].VY = c.velocities[k].second;
    }
    // The rows do not say how many creatures there are, so that form takes the count from the
    // world, whose creatures must already be loaded.
    if (c.version == kContinuationPlacesVersion) {
        w.Contacts.Restore(std::move(c.places));
    } else {
        w.Contacts.Restore(w.Creatures.size(), c.contacts);
    }
}

}  // namespace tirhan
