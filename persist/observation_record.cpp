/*
 * Writes an observation's record as lines of numbers and reads it back, refusing text whose parts
 * do not agree with each other. The reader takes the parts in the order the writer puts them:
 * version and clock, event counts, samples, accounts, the living, and last the next and selected
 * ids. Each part is checked against those before it, so the order of the reading functions
 * matters. SampleGrid decides which ticks have a sample, and the reader uses it to work out how
 * many samples must follow and at which ticks. The first fault ends the reading and stays in
 * `lines`.
 */
#include "persist/observation_record.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>
#include <vector>

#include "persist/continuation_lines.h"
#include "sim/words.h"

namespace tirhan {

namespace {

using continuation_lines::kAnyMost;
using continuation_lines::kWordMost;
using continuation_lines::Line;
using continuation_lines::Lines;

// The limit for numbers kept in 32 bits, checked before they are narrowed.
constexpr std::uint64_t kCountMost = 0xFFFFFFFF;
// A sample's line: six numbers and at most 48 pairs, none longer than 20 digits.
constexpr std::size_t kLongestSampleLine = (6 + 2 * kRecordedColours) * 21;

// The last number of an account's line, which joins `alive` and `cause` in one. These values are
// written to the file, and kStarved, the greatest, also serves as the range limit in ReadAccounts.
enum End : std::uint64_t { kAlive = 0, kEaten = 1, kStarved = 2 };

std::string Number(std::uint64_t n) {
    return std::to_string(n);
}

// Doubles as "no later tick": the steps below stop at it instead of wrapping round to 0.
constexpr std::uint64_t kLastTick = std::numeric_limits<std::uint64_t>::max();

// The least multiple of `step` (a power of two) at or after `tick`, or kLastTick past the end.
std::uint64_t MultipleFrom(std::uint64_t tick, std::uint64_t step) {
    // With a power of two, step - 1 is a mask of the low bits, and clearing them rounds down. For
    // tick 13 and step 8 this gives 8, and the result is 16; tick 16 is returned as it is.
    const std::uint64_t below = tick & ~(step - 1);
    if (below == tick) {
        return tick;
    }
    // Compared before adding, because below + step could pass the largest 64-bit number.
    return below > kLastTick - step ? kLastTick : below + step;
}

// The spacing of the early ticks around `tick`: 1 below 2R, p in [pR, 2pR).
std::uint64_t EarlyStep(std::uint64_t tick, std::uint64_t early) {
    // `early` must not be 0. With early 4 the step is 1 up to tick 7, 2 for 8 to 15 (15 / 4 = 3,
    // rounded down to 2) and 4 for 16 to 31, so each doubling of the tick adds the same number of
    // samples. The max covers ticks below `early`, where the quotient is 0.
    return std::max<std::uint64_t>(1, std::bit_floor(tick / early));
}

bool ReadSample(Lines& lines, std::uint64_t tick, RecordedSample& s) {
    std::vector<std::uint64_t> v;
    if (!lines.NumberList(v, kAnyMost, kLongestSampleLine)) {
        return false;
    }
    // Six is even, so an odd size means that a colour stands without its number.
    if (v.size() < 6 || v.size() % 2 != 0) {
        return lines.Fail(
            Words("ObservationRecord",
                  "в строке образца должно быть шесть чисел и пары «цвет число», а их ") +
            Number(v.size()));
    }
    if (v[0] != tick) {
        return lines.Fail(Words("ObservationRecord", "образец такта ") + Number(v[0]) +
                          Words("ObservationRecord", " стоит там, где ждали такт ") + Number(tick));
    }
    // Creatures and food, the numbers 1 and 2, are held to 16 bits and the three event counts to
    // 32; the casts below would otherwise cut off the excess unnoticed.
    for (std::size_t k = 1; k < 6; ++k) {
        if (v[k] > (k <= 2 ? kWordMost : kCountMost)) {
            return lines.Fail(Words("ObservationRecord", "число ") + Number(v[k]) +
                              Words("ObservationRecord", " в образце такта ") + Number(tick) +
                              Words("ObservationRecord", " слишком велико"));
        }
    }
    s.tick = v[0];
    s.creatures = static_cast<std::uint32_t>(v[1]);
    s.food = static_cast<std::uint32_t>(v[2]);
    s.born = static_cast<std::uint32_t>(v[3]);
    s.eaten = static_cast<std::uint32_t>(v[4]);
    s.starved = static_cast<std::uint32_t>(v[5]);
    std::uint64_t sum = 0;
    std::uint64_t next = 0;  // the least colour the next pair may name
    for (std::size_t k = 6; k < v.size(); k += 2) {
        // Colours must strictly rise, which also rules out a repeat: after colour 5 `next` is 6,
        // so a second 5 is refused.
        if (v[k] >= kRecordedColours || v[k] < next) {
            return lines.Fail(Words("ObservationRecord", "цвет ") + Number(v[k]) +
                              Words("ObservationRecord", " в образце такта ") + Number(tick) +
                              Words("ObservationRecord", " вне пределов или не по порядку"));
        }
        // The writer leaves out colours with no creatures, so a written 0 is a fault.
        if (v[k + 1] == 0 || v[k + 1] > kWordMost) {
            return lines.Fail(Words("ObservationRecord", "число Чудиков цвета ") + Number(v[k]) +
                              Words("ObservationRecord", " в образце такта ") + Number(tick) +
                              Words("ObservationRecord", " вне пределов 1..65535"));
        }
        s.counts[v[k]] = static_cast<std::uint32_t>(v[k + 1]);
        sum += v[k + 1];
        next = v[k] + 1;
    }
    // The pairs must account for every creature. In "120 5 40 1 0 2 3 4 7 1" colour 3 has 4 and
    // colour 7 has 1, which makes the 5 creatures stated.
    if (sum != s.creatures) {
        return lines.Fail(Words("ObservationRecord", "в образце такта ") + Number(tick) +
                          Words("ObservationRecord", " Чудиков ") + Number(s.creatures) +
                          Words("ObservationRecord", ", а по цветам ") + Number(sum));
    }
    return true;
}

// How many samples a history of `tick` ticks keeps on `grid`, with the last tick's when it is off
// the grid; counted no further than `most` + 1.
std::uint64_t KeptSamples(const SampleGrid& grid, std::uint64_t tick, std::uint64_t most) {
    const bool offGrid = !grid.Keeps(tick);
    // An even grid can be counted by division: tick 10 at interval 4 keeps 0, 4 and 8, and 10
    // itself comes on top as the last tick off the grid, 4 in all.
    if (grid.Uniform()) {
        return tick / grid.interval + 1 + (offGrid ? 1 : 0);
    }
    std::uint64_t count = 1;  // tick 0
    // The uneven grid is walked tick by tick. For interval 16, early 2 and tick 20 it finds 0, 1,
    // 2, 3, 4, 6, 8, 12 and 16, and the last tick makes 10. Stopping once `most` is passed ties
    // the work to the count in the file, not to the tick.
    for (std::uint64_t t = grid.NextAfter(0); t <= tick && count <= most; t = grid.NextAfter(t)) {
        ++count;
        // NextAfter returns the last possible tick for itself, so without this the loop would
        // count that tick again and again.
        if (t == tick) {
            break;
        }
    }
    return count + (offGrid ? 1 : 0);
}

bool ReadSamples(Lines& lines, ObservationRecord& r) {
    std::uint64_t count = 0;
    if (!lines.Number(count, kMostRecordedSamples)) {
        return false;
    }
    const SampleGrid grid{r.interval, r.early};
    // The count is settled before any sample is read. When the walk on an uneven grid stopped
    // early, `expected` is only a lower bound, hence "at least" in the message.
    const std::uint64_t expected = KeptSamples(grid, r.tick, count);
    if (count != expected) {
        return lines.Fail(
            Words("ObservationRecord", "образцов должно быть ") +
            (!grid.Uniform() && expected > count ? Words("ObservationRecord", "не меньше ")
                                                 : std::string()) +
            Number(expected) + Words("ObservationRecord", " (такт ") + Number(r.tick) +
            Words("ObservationRecord", ", шаг ") + Number(r.interval) +
            Words("ObservationRecord", "), а не ") + Number(count));
    }
    std::uint64_t tick = 0;
    for (std::uint64_t k = 0; k < count; ++k) {
        RecordedSample s;
        if (!ReadSample(lines, tick, s)) {
            return false;
        }
        r.samples.push_back(s);
        // The cap makes the last sample that of r.tick even off the grid: at interval 4 and tick
        // 10 the expected ticks run 0, 4, 8, 10.
        tick = std::min(grid.NextAfter(tick), r.tick);
    }
    return true;
}

// The index of the account `id` among those read so far (ascending), or accounts.size().
std::size_t Find(const std::vector<RecordedAccount>& accounts, std::uint64_t id) {
    // A binary search, which relies on the strictly rising ids that ReadAccounts enforces. Since
    // no account has id 0, looking for 0 always gives accounts.size().
    const auto it = std::lower_bound(
        accounts.begin(), accounts.end(), id,
        [](const RecordedAccount& a, std::uint64_t wanted) { return a.id < wanted; });
    return it != accounts.end() && it->id == id ? static_cast<std::size_t>(it - accounts.begin())
                                                : accounts.size();
}

bool ReadAccounts(Lines& lines, ObservationRecord& r) {
    std::uint64_t count = 0;
    if (!lines.Number(count, kAnyMost)) {
        return false;
    }
    // No room is set aside for `count` accounts. The vector grows as lines arrive, so a count that
    // is too large ends at the first line that is not an account.
    for (std::uint64_t k = 0; k < count; ++k) {
        std::uint64_t v[10] = {};
        if (!lines.Numbers(v, 10, kAnyMost)) {
            return false;
        }
        const std::string text = Words("ObservationRecord", "запись Чудика ") + Number(v[0]);
        // Ids start at 1 and strictly rise. Find depends on this, and so does the backward pass in
        // ReadLiving.
        if (v[0] == 0 || (!r.accounts.empty() && r.accounts.back().id >= v[0])) {
            return lines.Fail(text + Words("ObservationRecord",
                                           ": номер 0, повторяется или стоит не по порядку"));
        }
        RecordedAccount a;
        a.id = v[0];
        a.parent = v[1];
        std::uint64_t generation = 0;
        if (a.parent != 0) {
            // Only accounts already read are searched, so a parent has to stand before its
            // children.
            const std::size_t p = Find(r.accounts, a.parent);
            if (p == r.accounts.size()) {
                return lines.Fail(text + Words("ObservationRecord", ": нет записи родителя ") +
                                  Number(a.parent));
            }
            generation = std::uint64_t{r.accounts[p].generation} + 1;
        }
        // The stated generation must follow from the parent's: 0 without a parent, 4 for the child
        // of an account of generation 3.
        if (v[4] != generation) {
            return lines.Fail(text + Words("ObservationRecord", ": поколение ") + Number(v[4]) +
                              Words("ObservationRecord", ", а по родителю ") + Number(generation));
        }
        if (v[5] > kCountMost || v[6] > kCountMost || v[7] > kWordMost || v[8] > kWordMost ||
            v[9] > kStarved) {
            return lines.Fail(text + Words("ObservationRecord", ": число вне пределов"));
        }
        a.bornTick = v[2];
        a.deathTick = v[3];
        a.generation = static_cast<std::uint32_t>(v[4]);
        a.children = static_cast<std::uint32_t>(v[5]);
        a.meals = static_cast<std::uint32_t>(v[6]);
        a.colour = static_cast<Word>(v[7]);
        a.lineColour = static_cast<Word>(v[8]);
        a.alive = v[9] == kAlive;
        // For a living account this is merely a filler; the writer looks at `cause` only when
        // `alive` is false.
        a.cause = v[9] == kEaten ? DeathCause::Eaten : DeathCause::Starved;
        if (a.alive && a.deathTick != 0) {
            return lines.Fail(text + Words("ObservationRecord", ": живой Чудик с тактом гибели ") +
                              Number(a.deathTick));
        }
        r.accounts.push_back(a);
    }
    return true;
}

// Every living account once in the living list; every account held by something.
bool ReadLiving(Lines& lines, std::size_t creatures, ObservationRecord& r) {
    std::uint64_t count = 0;
    if (!lines.Number(count, creatures)) {
        return false;
    }
    // The list names either every creature or, if lastDeathTold is set and the world holds at most
    // one, nobody. The exception matters for a single creature: with none, the two counts are
    // equal anyway.
    if (count != creatures && !(count == 0 && r.lastDeathTold && creatures <= 1)) {
        return lines.Fail(Words("ObservationRecord", "живых Чудиков ") + Number(count) +
                          Words("ObservationRecord", ", а в мире ") + Number(creatures));
    }
    std::vector<bool> named(r.accounts.size(), false);
    for (std::uint64_t k = 0; k < count; ++k) {
        std::uint64_t id = 0;
        if (!lines.Number(id, kAnyMost)) {
            return false;
        }
        // Three faults share this check: no such account, an account of the dead, and an account
        // already named by an earlier line.
        const std::size_t a = Find(r.accounts, id);
        if (a == r.accounts.size() || !r.accounts[a].alive || named[a]) {
            return lines.Fail(Words("ObservationRecord", "Чудик ") + Number(k) +
                              Words("ObservationRecord", ": запись ") + Number(id) +
                              Words("ObservationRecord", " не живая, её нет или она уже названа"));
        }
        named[a] = true;
        r.living.push_back(id);
    }
    std::uint64_t v[2] = {};
    if (!lines.Numbers(v, 2, kAnyMost)) {
        return false;
    }
    r.nextId = v[0];
    r.selected = v[1];
    // The last account has the greatest id, so being above it means being above them all; a later
    // account then cannot take a used id.
    if (!r.accounts.empty() && r.nextId <= r.accounts.back().id) {
        return lines.Fail(Words("ObservationRecord", "следующий номер записи ") + Number(r.nextId) +
                          Words("ObservationRecord", " уже занят"));
    }
    // Reached with 0 only when there are no accounts, since the check above catches it otherwise.
    if (r.nextId == 0) {
        return lines.Fail(Words("ObservationRecord", "следующий номер записи не может быть 0"));
    }
    // 0 means nobody is selected. Find then gives accounts.size(), which no index in the loop
    // below equals.
    const std::size_t selected = Find(r.accounts, r.selected);
    if (r.selected != 0 && selected == r.accounts.size()) {
        return lines.Fail(Words("ObservationRecord", "нет записи выбранного Чудика ") +
                          Number(r.selected));
    }
    // From the newest account back: each is held by itself alive, its held children, the
    // selection; an account nobody holds would have been let go.
    std::vector<bool> held(r.accounts.size(), false);
    for (std::size_t k = r.accounts.size(); k-- > 0;) {
        const RecordedAccount& a = r.accounts[k];
        // The list was checked against the accounts, and this checks the other way round. With an
        // empty list it means that no account may be alive.
        if (a.alive && !named[k]) {
            return lines.Fail(Words("ObservationRecord", "живая запись ") + Number(a.id) +
                              Words("ObservationRecord", " не названа среди живых"));
        }
        // Children have higher indexes than their parents, so going backwards each child has
        // marked its parent before the parent's turn. If 3 is alive, its dead parent 2 is held by
        // it, and 2 in turn holds 1; a dead account 4 with no children and not selected is
        // refused.
        held[k] = held[k] || a.alive || k == selected;
        if (!held[k]) {
            return lines.Fail(Words("ObservationRecord", "запись ") + Number(a.id) +
                              Words("ObservationRecord", " ничем не удержана"));
        }
        if (a.parent != 0) {
            // Find cannot miss here, as ReadAccounts refused any account whose parent was absent.
            held[Find(r.accounts, a.parent)] = true;
        }
    }
    return true;
}

}  // namespace

bool SampleGrid::Keeps(std::uint64_t tick) const {
    // `early` is tested first because EarlyStep divides by it.
    return OnInterval(tick) || (early != 0 && tick % EarlyStep(tick, early) == 0);
}

std::uint64_t SampleGrid::NextAfter(std::uint64_t tick) const {
    // tick + 1 would wrap round to 0.
    if (tick == kLastTick) {
        return kLastTick;
    }
    // Relies on `interval` being a power of two, which the reader checks before it uses a grid.
    const std::uint64_t next = MultipleFrom(tick + 1, interval);
    // With an early part, the nearer of the two candidates wins. For interval 16 and early 2, the
    // tick after 16 is 24, from the early step of 8, and not 32.
    if (early == 0) {
        return next;
    }
    // A multiple of the step at tick + 1; past the end of its octave it is the next octave's
    // first tick, which is kept.
    return std::min(next, MultipleFrom(tick + 1, EarlyStep(tick + 1, early)));
}

// The record is written as it stands, without checks, so one whose parts disagree is only refused
// when read back. Any change to the order or number of values here needs the same change in the
// reading functions.
void AppendObservationRecord(std::string& out, const ObservationRecord& r) {
    out += kObservationMarker;
    out += "\r\n";
    const SampleGrid grid{r.interval, r.early};
    // An even grid is written as version 1, whose clock line has two numbers; any other takes
    // kObservationVersion and adds `early` as a third.
    Line(out, {grid.Uniform() ? std::uint64_t{1} : kObservationVersion});
    Line(out, {r.startTick});
    if (grid.Uniform()) {
        Line(out, {r.tick, r.interval});
    } else {
        Line(out, {r.tick, r.interval, r.early});
    }
    Line(out, {r.born, r.eaten, r.starved, r.lastDeathTold ? 1u : 0u});
    Line(out, {r.samples.size()});
    for (const RecordedSample& s : r.samples) {
        // Put together by hand, because the number of pairs differs from sample to sample and Line
        // takes a fixed list.
        out += Number(s.tick);
        for (const std::uint64_t n : {s.creatures, s.food, s.born, s.eaten, s.starved}) {
            out += ' ';
            out += Number(n);
        }
        for (std::size_t c = 0; c < kRecordedColours; ++c) {
            // Going through the colours in order and skipping empty ones gives the rising, nonzero
            // pairs that ReadSample demands.
            if (s.counts[c] != 0) {
                out += ' ';
                out += Number(c);
                out += ' ';
                out += Number(s.counts[c]);
            }
        }
        out += "\r\n";
    }
    Line(out, {r.accounts.size()});
    for (const RecordedAccount& a : r.accounts) {
        const std::uint64_t end = a.alive                        ? kAlive
                                  : a.cause == DeathCause::Eaten ? kEaten
                                                                 : kStarved;
        Line(out, {a.id, a.parent, a.bornTick, a.deathTick, a.generation, a.children, a.meals,
                   a.colour, a.lineColour, end});
    }
    Line(out, {r.living.size()});
    for (const std::uint64_t id : r.living) {
        Line(out, {id});
    }
    Line(out, {r.nextId, r.selected});
}

namespace continuation_lines {

// `r` should come in empty, since samples, accounts and the living are added to what its vectors
// hold. After a fault it keeps the part read so far.
bool ReadObservationRecord(Lines& lines, std::size_t creatures, ObservationRecord& r) {
    std::uint64_t version = 0;
    if (!lines.Number(version, kAnyMost)) {
        return false;
    }
    if (version == 0 || version > kObservationVersion) {
        return lines.Fail(Words("ObservationRecord", "неизвестная версия истории наблюдения: ") +
                          Number(version));
    }
    std::uint64_t clock[3] = {};
    std::uint64_t events[4] = {};
    // For version 1 the third number is not read and clock[2] stays 0, which leaves `early` at 0:
    // no early samples.
    const std::size_t clockNumbers = version == 1 ? 2 : 3;
    if (!lines.Number(r.startTick, kAnyMost) || !lines.Numbers(clock, clockNumbers, kAnyMost)) {
        return false;
    }
    r.tick = clock[0];
    r.interval = clock[1];
    r.early = clock[2];
    // Has to be settled before ReadSamples, which divides by the interval and uses it as a bit
    // mask. 0 has no bit set and is refused here as well.
    if (!std::has_single_bit(r.interval)) {
        return lines.Fail(Words("ObservationRecord", "шаг образцов ") + Number(r.interval) +
                          Words("ObservationRecord", " не степень двойки"));
    }
    if (version > 1 && r.interval == 1) {
        return lines.Fail(
            Words("ObservationRecord", "история с шагом образцов 1 пишется в версии 1"));
    }
    // EarlyStep divides by `early`, so 0 must not pass either; version 1 is exempt because its 0
    // is never used as a divisor.
    if (version > 1 && !std::has_single_bit(r.early)) {
        return lines.Fail(Words("ObservationRecord", "частота первых образцов ") + Number(r.early) +
                          Words("ObservationRecord", " не степень двойки"));
    }
    if (!lines.Numbers(events, 4, kCountMost)) {
        return false;
    }
    // The four numbers were read under one 32-bit limit, but the last is a flag and may only be 0
    // or 1.
    if (events[3] > 1) {
        return lines.Fail(Words("ObservationRecord", "число «") + Number(events[3]) +
                          Words("ObservationRecord", "» вне пределов 0..1"));
    }
    r.born = static_cast<std::uint32_t>(events[0]);
    r.eaten = static_cast<std::uint32_t>(events[1]);
    r.starved = static_cast<std::uint32_t>(events[2]);
    r.lastDeathTold = events[3] != 0;
    // The order is binding: samples need the clock read above, and the living need the accounts
    // and lastDeathTold. && stops at the first part that fails.
    return ReadSamples(lines, r) && ReadAccounts(lines, r) && ReadLiving(lines, creatures, r);
}

}  // namespace continuation_lines

}  // namespace tirhan
