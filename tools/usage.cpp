/*
 * Builds the help texts of the command-line runner from one constant table per command, plus a few
 * text blocks that several commands share. CommandTableOf finds a table by its command's name;
 * CommandUsage formats that one table, and Usage walks the list of tables and formats them all.
 * Both go through the same small helpers, which append to a string passed by reference, so the
 * order of the calls is the order of the text. The tables' option lists also serve to read the
 * command line, so an edit there can change more than the help. Nothing here changes after
 * start-up.
 */
#include "tools/usage.h"

#include <algorithm>
#include <stdexcept>

#include "tools/options.h"

namespace tirhan {

namespace {

// The views point into string literals, which live as long as the program, so a table owns no
// text; a view of a temporary std::string here would dangle. The vectors are filled during
// start-up, so code that runs earlier, such as a static initialiser in another source file, may
// still find the tables empty. The raw strings start at the left margin because spaces in them
// would be printed, and nothing wraps long lines: the breaks written here are the breaks shown.
// The closing true and false mean that the settings are listed in this command's help and the
// conditions are not.
const CommandTable kNew{
    "new",
    R"(new --out FILE [--counts C0,...,C47] [--food F] [--max-size M]
    [--strict | --no-strict] [--seed S] [--set NAME=VALUE ...] [--exact])",
    R"(Seed a new planet exactly as the start dialog's "Оk" does and write it to a planet file.
Every number is checked with the dialog's rules and refused with its messages.)",
    {},
    {{"--out", true, "FILE", "The planet file to write (required)."},
     {"--counts", true, "C0,...,C47",
      R"(Exactly 48 comma-separated creature counts, colour 0 first (default: 2
each). Each count is 0..30 and the total 1..480.)"},
     {"--food", true, "F", "Food on the bottom, 0..60000 (default 100)."},
     {"--max-size", true, "M", "Maximum creature radius, 4..15 (default 15)."},
     {"--strict", false, {}, "Strict halving on division (the default)."},
     {"--no-strict", false, {}, "Division without strict halving."},
     {"--seed", true, "S", R"(Seed the random generator with S (decimal 0..18446744073709551615)
instead of the clock, for a reproducible planet.)"},
     {"--set", true, "NAME=VALUE",
      "Change a setting after seeding, as its control would (see Settings)."},
     {"--exact",
      false,
      {},
      R"(Write an experiment file: the planet file followed by what a continued
run needs to go on exactly (the generator, the exact velocities, the
touching pairs, the switches, the ticks so far). It loads everywhere a
planet file does; other readers see the plain planet.)"}},
    R"(The counts, the food and the size are read like the dialog's fields: optional leading spaces,
then a decimal number with an optional sign, or a hexadecimal one written $C, xC, XC, 0xC or
0XC.)",
    true,
    false};

// The one positional word, FILE, stands in the words list and not among the options, so it reaches
// the help only. The empty notes make AppendOptions end after the --help line. Both flags are true
// because the command takes --set and --until.
const CommandTable kRun{
    "run",
    R"(run FILE --ticks N --out FILE [--seed S] [--no-draw] [--hide-monsters]
    [--set NAME=VALUE ...] [--until COND ...]
    [--csv TABLE.csv [--every K] [--csv-format standard|ru]] [--exact])",
    R"(Load a planet file, run it for N ticks (or until a condition holds) and write the result
to a planet file; then print a short summary (ticks, what stopped the run, creatures,
deaths, food, creatures per colour).)",
    {{"FILE", R"(The planet or experiment file to load (required); an experiment file
brings its generator, switches and touching pairs along.)"}},
    {{"--ticks", true, "N",
      R"(Number of ticks to run at most (decimal, required; 0 just rewrites the
planet).)"},
     {"--out", true, "FILE", "The planet file to write (required; may be FILE itself)."},
     {"--seed", true, "S",
      R"(Reseed the random generator with S (decimal 0..18446744073709551615) after
loading; without it the generator starts from its program-start state.)"},
     {"--no-draw",
      false,
      {},
      R"(Run as with "Ничего не рисовать" ticked: creatures being eaten stay put
and the decorative monster stands still (as --set no-draw=1).)"},
     {"--hide-monsters",
      false,
      {},
      R"(Run as with "Показывать Чудищ" unticked: eaten creatures are removed at
once instead of after the monster's animation (as --set show-monsters=0).)"},
     {"--set", true, "NAME=VALUE",
      R"(Change a setting after loading, as its control would (see Settings);
repeatable, applied in order after --no-draw and --hide-monsters.)"},
     {"--until", true, "COND",
      R"(Stop as soon as COND holds (see Conditions); repeatable: the first that
holds stops the run. Running out of --ticks is the default stop.)"},
     {"--csv", true, "TABLE.csv",
      R"(Write the population every K ticks and at the last tick as the observation
window's table: tick,creatures,food,born,eaten,starved,mean_colour,
sd_colour,c0,...,c47 (born, eaten and starved since the row before).)"},
     {"--every", true, "K", "The rows' spacing in ticks, 1 or more (default 1)."},
     {"--csv-format", true, "standard|ru",
      R"(The table's form: standard (the default) separates the cells with commas
and writes decimal points; ru, the form a spreadsheet in a Russian locale
opens as it is, separates them with semicolons and writes decimal commas.
chart reads either.)"},
     {"--exact",
      false,
      {},
      R"(Write an experiment file (see new): running it on for M ticks gives the
same bytes as running N + M ticks in one go.)"}},
    {},
    true,
    true};

// By the numbering in the notes, with R = 3 and S = 1, run 4 is grid point 4 / 3 = 1, replicate 4
// % 3 = 1, with the seed 1 + 4 = 5. The notes are printed by AppendIndented, which keeps the
// spaces a line begins with, so the two example commands stay set in from the text around them;
// the synopsis is treated differently and loses such spaces.
const CommandTable kSweep{
    "sweep",
    R"(sweep --ticks N --out DIR [--vary NAME=V1,V2,... ...] [--replicates R]
    [--condition NAME:SETTING=VALUE,... ...] [--seed S | --seeds S1,S2,...]
    [--until COND ...] [--set NAME=VALUE ...] [--counts C0,...,C47]
    [--strict | --no-strict] [--jobs J] [--csv-every K] [--csv-format standard|ru]
    [--shard K/N] [--name TEXT] [--contrast-at T1,T2,...] [--resume | --replace])",
    R"(Run a grid of settings times replicates, each run a world seeded as new seeds it and run
as run runs it, in parallel, and write one row per run to DIR/runs.csv.)",
    {},
    {{"--ticks", true, "N", "Ticks each run goes on at most (required)."},
     {"--out", true, "DIR", "The folder to write into, made when it is not there (required)."},
     {"--vary", true, "NAME=V1,V2,...",
      R"(The values one setting or start value takes across the grid; repeatable,
one name once. NAME is a setting (see Settings) or a start value of new:
food, max-size. Each value is checked as new or --set checks it.)"},
     {"--replicates", true, "R", "Runs of each grid point, 1 or more (default 1)."},
     {"--condition", true, "NAME:SETTING=VALUE,...",
      R"(A condition of a lab: a name and the values it changes, settings or
start values (food, max-size, counts=C0,...,C47), or curve=PLANET (the
survival curve drawn in a planet or experiment file: its four curve
settings); "NAME" alone changes nothing. Repeatable, each name once; the first is the reference the others
are compared with. Every condition runs the whole grid times R.)"},
     {"--seed", true, "S",
      R"(The sweep's seed (default 1). Run I is seeded with S + I (modulo 2^64);
in a lab replicate r of every condition with S + r.)"},
     {"--seeds", true, "S1,S2,...",
      R"(Replicate r's seed is the r-th of the list (for every condition and
grid point), in place of S + r; sets R when --replicates is not given.)"},
     {"--name", true, "TEXT", "The name in plan.ini (default sweep, or lab with conditions)."},
     {"--contrast-at", true, "T1,T2,...",
      "Ticks, rising, at which contrasts.csv also compares a lab's conditions."},
     {"--until", true, "COND", "As for run; repeatable."},
     {"--set", true, "NAME=VALUE", "A setting every run takes."},
     {"--counts", true, "C0,...,C47", "The start counts of every run, as for new."},
     {"--strict", false, {}, "Strict halving in every run, as for new (the default)."},
     {"--no-strict", false, {}, "Division without strict halving in every run, as for new."},
     {"--jobs", true, "J", R"(Runs at once, 1..4096 (default: every core the process may use, as
a batch system or taskset allots them). The results are the same bytes
whatever J is.)"},
     {"--csv-every", true, "K", R"(Also write each run's table, every K ticks and at its last, to
DIR/run-I.csv (I padded with zeros to the width of the last index).)"},
     {"--csv-format", true, "standard|ru",
      R"(The tables' form, as for run: runs.csv, the runs' tables and a lab's
summary.csv and contrasts.csv (runs.partial.csv stays standard until the end).
merge, compare, chart and --resume read either.)"},
     {"--shard", true, "K/N",
      R"(Run only the runs whose index I is K modulo N (0 <= K < N), for spreading
one sweep over many machines; the other runs are left to the other shards.)"},
     {"--resume",
      false,
      {},
      R"(Go on with the sweep an interruption (a signal, a kill, a power loss) left
in DIR: its manifest must be this sweep's; the finished runs are kept and
the others run, and the folder ends as a sweep run through would leave it.)"},
     {"--replace",
      false,
      {},
      R"(DIR holds an earlier result: build the new one beside it and swap it in
whole at the end; until then, and if the sweep fails, the old one stays.
With --resume, go on with a replacement that was interrupted.)"}},
    R"(The grid: the --vary options in the order given, the last varying fastest, and R replicates
of each point. Run I is grid point I / R, replicate I % R, seed S + I. It is exactly
  tirhan-sim new --out start.yelt --seed S+I [--counts ...] [--no-strict] [--food F]
                 [--max-size M]
  tirhan-sim run start.yelt --seed S+I --ticks N --out end.yelt [--until COND ...]
                 [--set NAME=VALUE ...] [--csv run.csv --every K]
with the start values of its grid point given to new and every --set of the sweep, then its
varied settings, given to run: the same table bytes and the same numbers.
DIR must be absent or empty unless --resume or --replace is given. While the sweep runs it
holds manifest.txt (the program's version and everything that decides the results), plan.ini
(the same as a plan file: lab DIR/plan.ini gives the same tables), the finished runs' tables
and runs.partial.csv (their rows so far, in index order), which becomes runs.csv at the end.
With --condition the sweep is a lab (see lab): run I is condition I / (P * R) of the P grid
points, point I / R % P, replicate I % R.
DIR/runs.csv has one row per run, in index order: index, one column per --vary (the value as
stored), replicate, seed, ticks (ticks run), stop (the condition that stopped the run as
written, or ticks when the ticks ran out), creatures, mean_colour, sd_colour (of the colour
classes at the end; empty once the population died out), share_c0,...,share_c47 (each
colour's share of the population at the end, 0..1). The header row is written by shard 0 only
(and by a sweep without --shard), so the shards' files, concatenated in shard order, are the
whole sweep's table; sort it by index for the order of the unsharded file, or join the
shards' folders with merge. A lab's runs.csv is another (see lab).)",
    true,
    true};

// No --set or --until is among these options, yet both flags are true: the plan file's [set],
// [vary] and [condition] sections and its until key use the same names, so a reader of this help
// needs both lists. For the run numbers in the notes, take P = 2 grid points, R = 3 replicates and
// S = 1: run 10 is condition 10 / 6 = 1, point 10 / 3 % 2 = 1 and replicate 10 % 3 = 1, seeded
// with 1 + 1 = 2. Run 4 is the same point and replicate under condition 0 and so gets the same
// seed.
const CommandTable kLab{
    "lab",
    "lab PLAN.ini --out DIR [--jobs J] [--shard K/N] [--resume | --replace]",
    R"(Run a lab from its plan file: conditions side by side, each over the same grid and the same
seeds, and write its runs, its tables and the comparison of its conditions to DIR.)",
    {{"PLAN.ini", R"(The plan (required): lines "KEY = VALUE", "#" a comment. Before any section:
name, ticks (required), until (repeatable), every (the tables' spacing,
default 1000), replicates, seed or seeds S1,S2,..., contrast-at T1,T2,...,
counts, food, max-size, strict (0 or 1), csv-format (standard or ru, as
sweep's --csv-format). Then [set] (a setting every run
takes per line), [vary] (NAME = V1,V2,...) and [condition NAME] sections
(the values each condition changes, curve = PLANET for a planet's curve,
named from the plan's folder; the first is the reference). A fault is
reported with its line.)"}},
    {{"--out", true, "DIR", "The folder to write into, as for sweep (required)."},
     {"--jobs", true, "J", "Runs at once, as for sweep."},
     {"--shard", true, "K/N", R"(Run only the runs whose index is K modulo N; merge joins the
shards' folders.)"},
     {"--resume", false, {}, "Go on with an interrupted lab in DIR, as for sweep."},
     {"--replace", false, {}, "Build the new folder beside the old one, as for sweep."}},
    R"(A lab is a sweep with conditions, and its folder a sweep's: manifest.txt (also when it
started and on how many cores), plan.ini (the plan in one spelling: lab DIR/plan.ini
--out DIR2 gives DIR's tables byte for byte), run-I.csv (each run's table, every K ticks),
run-I-colours.csv (per colour class c, between the rows of run-I.csv: born_cC the creatures
born with colour c, eaten_cC and starved_cC the deaths by cause, danger_cC the creatures
that entered the danger zone), run-I-end.yelt (the run's end as an experiment file, as
run --exact writes it, with the history and ancestry observed through the run: the
desktop program opens it and goes on), runs.csv, summary.csv and contrasts.csv (the conditions per
sampled tick and against the reference; not in a shard's folder).
Run I is condition I / (P * R) of the P grid points, point I / R % P, replicate r = I % R,
seeded with S + r or the r-th seed: every condition runs on the same random starts.
runs.csv: index, condition (its name, then the varied values), replicate, seed, every
setting, food, max-size, count_c0..count_c47 (the start counts), ticks, stop, creatures,
start_mean_colour, start_sd_colour, final_mean_colour, final_sd_colour (empty once the
population died out), born, eaten, starved (totals), generations (births over the mean
population, summed between the rows of the run's table), share_c0..share_c47. Every shard's
runs.csv has its header.)",
    true,
    true};

// The dots in "DIR..." are only text for the reader: the words list has no field that says how
// many folders may be given.
const CommandTable kMerge{
    "merge",
    "merge DIR... --out DIR [--replace]",
    R"(Join the folders of a sweep's or lab's shards (--shard K/N, each finished) into the folder
one run of the whole would have written: the same tables, byte for byte.)",
    {{"DIR...", "The shards' folders, every shard of one plan once, in any order."}},
    {{"--out", true, "DIR", "The folder to write, absent or empty (required)."},
     {"--replace", false, {}, "Build the new folder beside an old one, as for sweep."}},
    {},
    false,
    false};

// The second synopsis line begins with six spaces where other tables use four; this makes no
// difference to the output, as AppendSynopsis drops them and sets its own indent. The value's name
// in an option, such as AXIS, is likewise free text and need not match the synopsis, but its
// length decides whether the help starts on the same line.
const CommandTable kChart{
    "chart",
    R"(chart TABLE.csv --out PICTURE.png [--curve PLANET [--spared pass|generation]]
      [--width W] [--height H] [--time ticks|generations])",
    R"(Draw the observation window's four charts from a population table (as run --csv, sweep
--csv-every or the window's "save data" write it) into a PNG picture. Needs no display.)",
    {{"TABLE.csv", R"(The table to draw (required); read strictly: a fault is reported with its
line and cause.)"}},
    {{"--out", true, "PICTURE.png", "The picture to write (required)."},
     {"--curve", true, "PLANET",
      R"(Draw each colour's chance to be spared by the monster under this planet's
survival curve beside the last row's population (left out without it).)"},
     {"--width", true, "W", "The picture's width in pixels (default 1200; 764..8000)."},
     {"--height", true, "H", "The picture's height in pixels (default 800; 504..8000)."},
     {"--time", true, "AXIS",
      R"(What the time axes count: ticks (the default) or generations,
estimated from the births and the mean population between rows
(births and deaths then per generation).)"},
     {"--spared", true, "PER",
      R"(With --curve, the chance to be spared per pass through the danger
zone (pass, the default) or through a whole generation (generation):
the chance per pass to the power of the passes a generation brings,
from the planet's creatures' speeds and the table's births.)"}},
    {},
    false,
    false};

// Status 1 and 2 in the notes must agree with the general list in kExitStatus, which CommandUsage
// prints below them.
const CommandTable kCompare{
    "compare",
    "compare DIR --out PICTURE.png|PICTURE.svg [--width W] [--height H]",
    R"(Draw the evidence of a lab folder on one picture: the mean colour of each condition with
its 95 % band and each replicate as a thin line, against ticks and against generations; the
final mean colours per condition; the table of contrasts with the reference; the plan's name
as the title. A PNG, or an SVG for print and slides. Needs no display.)",
    {{"DIR", R"(The lab folder (required): summary.csv, contrasts.csv, runs.csv and each
run's table run-I.csv, all read strictly (a fault is reported with the
file, its line and the cause); the name from plan.ini when it has one.)"}},
    {{"--out", true, "PICTURE", "The picture to write (required): SVG for .svg, PNG otherwise."},
     {"--width", true, "W", "The picture's width in pixels (default 1600; 800..8000)."},
     {"--height", true, "H", "The picture's height in pixels (default 1000; 500..8000)."}},
    R"(DIR that is no folder is refused with status 2; a table that is missing or malformed with
status 1.)",
    false,
    false};

// The labels in Russian stand inside the help texts and not in the option names. That matters for
// the layout, since AppendEntry measures the heads in bytes and a Cyrillic letter takes two in
// UTF-8.
const CommandTable kRender{
    "render",
    R"(render FILE --out PICTURE.bmp|PICTURE.png [--underwater] [--danger-line]
    [--hide-monsters] [--day] [--palette])",
    R"(Load a planet file, compose one scene of it as the program's window does and write the
639 x 461 picture as a 24-bit Windows bitmap, or as a PNG picture. Needs no display.)",
    {{"FILE", "The planet file to load (required)."}},
    {{"--out", true, "PICTURE.bmp",
      R"(The picture to write (required): a PNG picture when its name ends in
.png (in any case), the bitmap otherwise.)"},
     {"--underwater",
      false,
      {},
      R"(Tick "Показывать подводный мир" (a planet saved with it ticked has it
ticked anyway): the ground, the monster and the danger line are shown,
the lowest water band is not.)"},
     {"--danger-line",
      false,
      {},
      R"(Tick "Показывать зону опасности" (drawn with the underwater world).)"},
     {"--hide-monsters", false, {}, R"(Untick "Показывать Чудищ".)"},
     {"--day", false, {}, "Use the day pictures (the night ones otherwise)."},
     {"--palette", false, {}, "Show the palette strip at the top left."}},
    "The pictures come from the asset folder Source/ beside the program.",
    false,
    false};

// The order here is the order of the synopses, the command list and the option sections in Usage.
// A new table must be entered here as well: without that it is absent from the full help, and
// CommandTableOf throws for its name. The list holds pointers, so no table is copied.
const CommandTable* const kCommands[] = {&kNew,   &kRun,   &kSweep,   &kLab,
                                         &kMerge, &kChart, &kCompare, &kRender};

// The text starts right after the opening bracket and ends with a line break, as the three blocks
// below do. The callers therefore put a single "\n" before a block to get one blank line. The
// names and ranges are plain text that nothing here compares with the real checks, so a changed
// range has to be changed here too.
constexpr std::string_view kSettings =
    R"(Settings (for --set and --vary; each value is checked as its control allows, else refused):
  food-period         "Период роста корма", 0..100.
  monster-appetite    "Аппетит Чудищ", 0..29.
  creature-appetite   "Аппетит Чудиков", 1..M-2 for a maximum size M (none below 3).
  mutation-amplitude  "Амплитуда мутации", 1..10.
  starve-time         "Время голодания", 20..40020 in steps of 10.
  curve-left          The survival-curve dialog's left bar (the curve at colour 0), 0..80.
  curve-peak          Its middle bar (the curve at the break), 0..80.
  curve-right         Its right bar (the curve at colour 47), 0..80.
  curve-break         Its bottom bar (the colour band of the break), 0..46.
  creatures-feed      1: the creatures eat; 0 as with "Чудики не хотят есть" ticked.
  monsters-feed       1: the monsters eat; 0 as with "Чудища не хочтят есть" ticked.
  strict-halving      "Строго половинное деление", 0 or 1.
  food-stops          "Корм не растёт", 0 or 1.
  show-monsters       "Показывать Чудищ", 0 or 1.
  no-draw             "Ничего не рисовать", 0 or 1.
  A planet file keeps neither show-monsters nor no-draw; an experiment file keeps both.
)";

// Printed for the tables whose conditions flag is set, and once in the full help.
constexpr std::string_view kConditions =
    R"(Conditions (for --until), checked at the start and after every tick:
  extinct             No creature lives.
  dominant:P          One colour class holds at least P % of the living creatures, P 1..100.
  population>=X       At least X creatures live, X 0..65535.
  population<=X       At most X creatures live.
  ticks:N             N ticks have run.
)";

// Only Usage prints this block; the help of a single command goes without it. The three statuses
// follow the order in which the signals are named: SIGINT is 2, SIGTERM 15 and SIGHUP 1, which
// gives 130, 143 and 129.
constexpr std::string_view kAfterAll =
    R"(Every output is checked before any work starts: it must be an absent path or a regular file
(through links, what they lead to) in a folder that takes new files, and neither an input of
the command nor another of its outputs (run's --out may be its planet). Every file is written
all or nothing: on an error no file is left half-written, and a fresh sweep that fails removes
what it wrote.
SIGINT (Ctrl+C), SIGTERM and SIGHUP stop run and sweep after the tick in hand: no temporary
file is left, what was complete is kept, and a line says what was kept and, for a sweep, the
command that resumes it; the exit status is then 128 + the signal (130, 143, 129).
On a terminal, run and sweep show a progress line on the standard error.
)";

// Closes both kinds of help, so it has to hold for every command and not just for one.
constexpr std::string_view kExitStatus =
    R"(Exit status: 0 success, 1 a file could not be loaded or saved (or memory ran out), 2 a usage
error, input that the start checks or a setting's control refuse, or an output named twice or a
sweep's folder it may not use. Messages go to the standard error.
)";

// Counted from the start of the line, with the two leading spaces included. A head of up to 21
// characters shares its line with the text: "  --counts C0,...,C47" has exactly 21 and is followed
// by one space, while "  --vary NAME=V1,V2,..." has 23 and stands alone.
constexpr std::size_t kTextColumn = 22;

// `text`'s lines, the first after `head` (padded to `column`, or on a line of its own when
// `head` is wider), the others indented to `column`.
void AppendEntry(std::string& out, std::string_view head, std::string_view text,
                 std::size_t column) {
    out += head;
    // The 1 is the space that must part head and text. The test also protects the subtraction in
    // the other branch: the sizes are unsigned, so a head longer than the column would wrap round
    // to a huge count.
    if (head.size() + 1 > column) {
        out += "\n" + std::string(column, ' ');
    } else {
        out += std::string(column - head.size(), ' ');
    }
    std::size_t start = 0;
    while (true) {
        // For the last line `end` is npos, and npos - start is still larger than what is left;
        // substr cuts the count down to the rest of the text, so this line needs no case of its
        // own.
        const std::size_t end = text.find('\n', start);
        out += text.substr(start, end - start);
        out += '\n';
        // Tested only after the line is written, so an empty text still ends the head's line. A
        // text that ends in '\n' would get one more line holding nothing but the indent, which is
        // why the help texts in the tables end without a break.
        if (end == std::string_view::npos) {
            return;
        }
        // Added only once another line is known to follow; the last line thus leaves no stray
        // spaces behind it.
        out += std::string(column, ' ');
        start = end + 1;
    }
}

// `text`'s lines, each after `indent`.
void AppendIndented(std::string& out, std::string_view text, std::string_view indent) {
    std::size_t start = 0;
    // The test is <= and not <, so an empty text gives one line with the indent alone, and a text
    // ending in '\n' gives such a line at its end. For "ab\ncd" (size 5) the lines end at 2 and 5,
    // and `start` goes 0, 3, 6, where the loop stops.
    while (start <= text.size()) {
        // Without the min, the last line would leave `end` at npos, and end + 1 would wrap to 0
        // and start the text again without end. Clamped to the size, it moves `start` one past the
        // size and ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        out += indent;
        out += text.substr(start, end - start);
        out += '\n';
        start = end + 1;
    }
}

// Relies on each synopsis beginning with the command's own name and one space, since the name is
// not added here but is counted in the indent of the later lines.
void AppendSynopsis(std::string& out, const CommandTable& c) {
    // The continuation lines stand under the command's options.
    const std::string indent = "  tirhan-sim ";
    std::size_t start = 0;
    for (bool first = true; start <= c.synopsis.size(); first = false) {
        const std::size_t end = std::min(c.synopsis.find('\n', start), c.synopsis.size());
        // For "run" the later lines get 13 + 3 + 1 = 17 spaces, the width of "  tirhan-sim run ",
        // so they begin exactly under FILE.
        out += first ? indent : std::string(indent.size() + c.name.size() + 1, ' ');
        std::string_view line = c.synopsis.substr(start, end - start);
        if (!first) {
            // The spaces written in the table only keep the source readable and would add to the
            // indent just printed. For a line of spaces alone find_first_not_of returns npos, and
            // remove_prefix must not be given more than the size, hence the min.
            line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        }
        out += line;
        out += '\n';
        start = end + 1;
    }
}

// The positional words come first, then the options in table order, with --help after them and the
// notes last. Words and options share one column, so they read as a single list.
void AppendOptions(std::string& out, const CommandTable& c) {
    out += "Options of " + std::string(c.name) + ":\n";
    for (const auto& [word, text] : c.words) {
        AppendEntry(out, "  " + std::string(word), text, kTextColumn);
    }
    for (const OptionRule& o : c.options) {
        std::string head = "  " + std::string(o.name);
        // A switch has an empty value, and adding it would leave a space at the end of the head.
        // That space would count in the width AppendEntry measures.
        if (o.takesValue) {
            head += " " + std::string(o.value);
        }
        AppendEntry(out, head, o.help, kTextColumn);
    }
    // No table holds --help, so it is added here for each command; an entry in a table as well
    // would show it twice.
    AppendEntry(out, "  --help, -h", "Show this text.", kTextColumn);
    // Needed because AppendIndented turns an empty text into a line of two spaces rather than into
    // nothing.
    if (!c.notes.empty()) {
        AppendIndented(out, c.notes, "  ");
    }
}

}  // namespace

// The name must match exactly, in case too. The reference is to a constant of this file and stays
// valid until the program ends, so a caller may keep it.
const CommandTable& CommandTableOf(std::string_view command) {
    for (const CommandTable* c : kCommands) {
        if (c->name == command) {
            return *c;
        }
    }
    // A logic_error, as an unknown name counts as a mistake of the calling code and not as a usage
    // error. A word typed by the user must therefore be checked before it comes here; "help" and
    // "--version" have no table and end up here as well.
    throw std::logic_error("no command table for '" + std::string(command) + "'");
}

std::string CommandUsage(std::string_view command) {
    // Looked up before any text is built, so an unknown command leaves through the exception and
    // no partial help is returned.
    const CommandTable& c = CommandTableOf(command);
    std::string out = "Usage:\n";
    AppendSynopsis(out, c);
    out += "\n";
    AppendIndented(out, c.summary, "");
    out += "\n";
    AppendOptions(out, c);
    // The two flags only decide what is printed here. They are set by hand in each table and not
    // derived from its options, so a command that gains or loses --set or --until needs its flag
    // changed along with it.
    if (c.settings) {
        out += "\n";
        out += kSettings;
    }
    if (c.conditions) {
        out += "\n";
        out += kConditions;
    }
    out += "\n";
    out += kExitStatus;
    return out;
}

// The settings and the conditions are printed once after all the option sections, whatever the
// tables' flags say, so the full help does not repeat them for each command that takes them.
std::string Usage() {
    std::string out = "Usage:\n";
    for (const CommandTable* c : kCommands) {
        AppendSynopsis(out, *c);
    }
    // These forms belong to no command and so have no table; their two-space indent is written out
    // to line up with what AppendSynopsis prints.
    out +=
        "  tirhan-sim COMMAND --help\n  tirhan-sim help | --help\n  tirhan-sim --version\n"
        "  tirhan-sim --language en|ru COMMAND ...\n";
    out += "\nCommands:\n";
    for (const CommandTable* c : kCommands) {
        // The narrow column 8 suits the short names: "  sweep" has 7 characters and keeps its
        // summary on the same line after one space, while "  render" has 8 and "  compare" 9, so
        // their summaries start on the next line. The three entries that follow must pass the same
        // 8 to stay in line with these.
        AppendEntry(out, "  " + std::string(c->name), c->summary, 8);
    }
    AppendEntry(out, "  help", "Show this text; COMMAND --help shows that command's options only.",
                8);
    AppendEntry(out, "  --version", "Print the program's name and version.", 8);
    AppendEntry(out, "  --language L",
                R"(The language of the messages and of the charts' words: ru (Russian, the
default) or en (English); anywhere on the line, --language=L too. This help
is in English in both.)",
                8);
    // The blank line goes before each section, not after it, because AppendOptions ends with a
    // line break but adds no empty line; the same pattern parts the blocks below.
    for (const CommandTable* c : kCommands) {
        out += "\n";
        AppendOptions(out, *c);
    }
    out += "\n";
    out += kSettings;
    out += "\n";
    out += kConditions;
    out += "\n";
    out += kAfterAll;
    out += "\n";
    out += kExitStatus;
    return out;
}

}  // namespace tirhan
