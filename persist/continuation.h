// The continuation of an experiment file: what follows the planet's danger flags so that a
// loaded world runs on exactly as the saved one would have. A reader of planet files stops before
// it; the planet file's loader reads it when it is there.
//
// The lines, each ending in CR LF, in the file's character set (digits, "-", "+", ".", "E" and the
// space), numbers separated by one space:
//
//   +E+E+E+E                      the marker
//   1                             the version
//   T                             ticks since the world was seeded
//   R                             the generator's state
//   FoodCountdown
//   MonsterAppetite               the appetite the monsters return to
//   StarveTime                    exactly (the planet holds it in tens)
//   N19 N23 N28 N30 N40 N41       one line each: "День", "Чудища не хочтят есть", "Чудики не
//   ShowPalette                   хотят есть", "Показывать Чудищ", "Ничего не рисовать",
//                                 "Показывать зону опасности", the palette strip (0 or 1)
//   SlopeLeft ... BaseRight       four lines, each float as its bits (below)
//   VX VY                         one line per creature, both floats as bits (four numbers)
//   the touching pairs, in the form the version names (below)
//   the observation's section     when the file keeps the history and the ancestry (optional,
//                                 with its own marker and version: persist/observation_record.h)
//   +E+E+E+E                      the marker again; only blank bytes may follow it
//
// Version 1, the row form (ContactRows, sim/contact_matrix.h):
//   K                             then K lines "j p": creature j touches every creature below p
//   P                             then P lines "i j": the other touching pairs, i < j
// Version 2, the place form (ContactPlaces), for crowded worlds, where the rows would list far
// more pairs than there are creatures (tens of millions in a crowd of 65535):
//   X Y S R                       one line per creature: where it stood at the last collision
//                                 pass (X, Y: -2147483648..2147483647; S its radius then, -1:
//                                 it had no place) and its reach (0..creatures: it touches every
//                                 creature below R)
//   T                             then T lines "i j": pairs that touch, though their places and
//                                 reaches say they do not
//   A                             then A lines "i j": pairs that do not touch, though their places
//                                 or reaches say they do
// The writer takes the row form unless gathering it meets more than RowFormMostPairs pairs.
//
// A float as its bits: two whole numbers, the sign and exponent word (0..65535) and the 64-bit
// significand, of the 80-bit value, so that every value the world can hold (subnormals,
// infinities and NaNs with their payloads included) comes back bit for bit. Encodings the
// processor never produces (an unnormal, a pseudo-denormal) are refused. In the row form, prefixes
// ascend by creature, pairs ascend and none lies inside a prefix; in the place form, each list of
// pairs ascends and holds only pairs whose places and reaches say the opposite.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "persist/observation_record.h"
#include "persist/value_reader.h"
#include "sim/world.h"

namespace tirhan {

inline constexpr std::string_view kContinuationMarker = "+E+E+E+E";
inline constexpr std::uint64_t kContinuationRowsVersion = 1;
inline constexpr std::uint64_t kContinuationPlacesVersion = 2;

// The most pairs the row form of `creatures` creatures may gather before the writer takes the
// place form. The place form is a line per creature, the row form about a line per pair: up to
// four pairs a creature (and in any small world) the row form is kept, so the files of ordinary
// worlds stay as they were; in a crowd the place form is the far smaller file.
inline constexpr std::size_t RowFormMostPairs(std::size_t creatures) {
    return 4 * creatures + 4096;
}

// Which form of the touching pairs a continuation is written in.
enum class ContactForm {
    kChosen,  // the row form unless it gathers more than RowFormMostPairs pairs, else the place
              // form
    kRows,    // the row form, however large
    kPlaces,  // the place form
};

// Everything the continuation holds, read apart from the world.
struct Continuation {
    std::uint64_t ticks = 0;
    std::uint64_t rngState = 0;
    Word foodCountdown = 0;
    Word monsterAppetite = 0;
    Word starveTime = 0;
    bool n19 = false, n23 = false, n28 = false, n30 = false, n40 = false, n41 = false;
    Flag showPalette = 0;
    std::array<Extended, 4> lines{};  // SlopeLeft, BaseLeft, SlopeRight, BaseRight
    std::vector<std::pair<Extended, Extended>> velocities;
    std::uint64_t version = kContinuationRowsVersion;
    ContactRows contacts;                          // version 1
    ContactPlaces places;                          // version 2
    std::optional<ObservationRecord> observation;  // when the file keeps it
};

// Appends the continuation of `w` to `out`, its touching pairs in `form`, and the observation's
// section when `observation` is given.
void AppendContinuation(std::string& out, const World& w, ContactForm form = ContactForm::kChosen,
                        const ObservationRecord* observation = nullptr);

// Where and why a continuation was refused.
struct ContinuationFault {
    std::int64_t line = 0;
    std::string cause;
};

// Reads what follows the danger flags of a planet of `creatures` creatures. Nothing but blank
// bytes, or text that does not begin like the marker (left unread, as a plain reader leaves
// it): a plain planet (`present` false). Otherwise the whole continuation, or the first fault.
struct ContinuationRead {
    bool present = false;
    Continuation data;
    std::optional<ContinuationFault> fault;
};
ContinuationRead ReadContinuation(ValueReader& values, std::size_t creatures);

// Puts a read continuation into a world that has just taken its planet.
void ApplyContinuation(World& w, Continuation& c);

}  // namespace tirhan
