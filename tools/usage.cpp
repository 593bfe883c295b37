#include "tools/usage.h"

namespace tirhan {

namespace {

constexpr std::string_view kUsage =
    R"(Usage:
  tirhan-sim new --out FILE [--counts C0,...,C47] [--food F] [--max-size M]
                 [--strict | --no-strict] [--seed S] [--set NAME=VALUE ...] [--exact]
  tirhan-sim run FILE --ticks N --out FILE [--seed S] [--no-draw] [--hide-monsters]
                 [--set NAME=VALUE ...] [--until COND ...] [--csv TABLE.csv [--every K]]
                 [--exact]
  tirhan-sim sweep --ticks N --out DIR [--vary NAME=V1,V2,... ...] [--replicates R]
                 [--seed S] [--until COND ...] [--set NAME=VALUE ...] [--counts C0,...,C47]
                 [--strict | --no-strict] [--jobs J] [--csv-every K] [--shard K/N]
                 [--resume | --replace]
  tirhan-sim chart TABLE.csv --out PICTURE.png [--curve PLANET] [--width W] [--height H]
  tirhan-sim render FILE --out PICTURE.bmp [--underwater] [--danger-line] [--hide-monsters]
                 [--day] [--palette]
  tirhan-sim help | --help
  tirhan-sim --version

Commands:
  new   Seed a new planet exactly as the start dialog's "Оk" does and write it to a planet file.
        Every number is checked with the dialog's rules and refused with its messages.
  run   Load a planet file, run it for N ticks (or until a condition holds) and write the result
        to a planet file; then print a short summary (ticks, what stopped the run, creatures,
        deaths, food, creatures per colour).
  sweep Run a grid of settings times replicates, each run a world seeded as new seeds it and run
        as run runs it, in parallel, and write one row per run to DIR/runs.csv.
  chart Draw the observation window's four charts from a population table (as run --csv, sweep
        --csv-every or the window's "save data" write it) into a PNG picture. Needs no display.
  render
        Load a planet file, compose one scene of it as the program's window does and write the
        639 x 461 picture as a 24-bit Windows bitmap. Needs no display.
  help  Show this text.
  --version
        Print the program's name and version.

Options of new:
  --out FILE          The planet file to write (required).
  --counts C0,...,C47 Exactly 48 comma-separated creature counts, colour 0 first (default: 2
                      each). Each count is 0..30 and the total 1..480.
  --food F            Food on the bottom, 0..60000 (default 100).
  --max-size M        Maximum creature radius, 4..15 (default 15).
  --strict            Strict halving on division (the default).
  --no-strict         Division without strict halving.
  --seed S            Seed the random generator with S (decimal 0..18446744073709551615)
                      instead of the clock, for a reproducible planet.
  --set NAME=VALUE    Change a setting after seeding, as its control would (see Settings).
  --exact             Write an experiment file: the planet file followed by what a continued
                      run needs to go on exactly (the generator, the exact velocities, the
                      touching pairs, the switches, the ticks so far). It loads everywhere a
                      planet file does; other readers see the plain planet.
  The counts, the food and the size are read like the dialog's fields: optional leading spaces,
  then a decimal number with an optional sign, or a hexadecimal one written $C, xC, XC, 0xC or
  0XC.

Options of run:
  FILE                The planet or experiment file to load (required); an experiment file
                      brings its generator, switches and touching pairs along.
  --ticks N           Number of ticks to run at most (decimal, required; 0 just rewrites the
                      planet).
  --out FILE          The planet file to write (required; may be FILE itself).
  --seed S            Reseed the random generator with S (decimal 0..18446744073709551615) after
                      loading; without it the generator starts from its program-start state.
  --no-draw           Run as with "Ничего не рисовать" ticked: creatures being eaten stay put
                      and the decorative monster stands still (as --set no-draw=1).
  --hide-monsters     Run as with "Показывать Чудищ" unticked: eaten creatures are removed at
                      once instead of after the monster's animation (as --set show-monsters=0).
  --set NAME=VALUE    Change a setting after loading, as its control would (see Settings);
                      repeatable, applied in order after --no-draw and --hide-monsters.
  --until COND        Stop as soon as COND holds (see Conditions); repeatable: the first that
                      holds stops the run. Running out of --ticks is the default stop.
  --csv TABLE.csv     Write the population every K ticks and at the last tick as the observation
                      window's table: tick,creatures,food,born,eaten,starved,mean_colour,
                      sd_colour,c0,...,c47 (born, eaten and starved since the row before).
  --every K           The rows' spacing in ticks, 1 or more (default 1).
  --exact             Write an experiment file (see new): running it on for M ticks gives the
                      same bytes as running N + M ticks in one go.

Options of sweep:
  --ticks N           Ticks each run goes on at most (required).
  --out DIR           The folder to write into, made when it is not there (required).
  --vary NAME=V1,V2,...
                      The values one setting or start value takes across the grid; repeatable,
                      one name once. NAME is a setting (see Settings) or a start value of new:
                      food, max-size. Each value is checked as new or --set checks it.
  --replicates R      Runs of each grid point, 1 or more (default 1).
  --seed S            The sweep's seed (default 1). Run I is seeded with S + I (modulo 2^64).
  --until COND        As for run; repeatable.
  --set NAME=VALUE    A setting every run takes; --counts, --strict, --no-strict: the start
                      values of every run, as for new.
  --jobs J            Runs at once, 1..4096 (default: every core the process may use, as
                      a batch system or taskset allots them). The results are the same bytes
                      whatever J is.
  --csv-every K       Also write each run's table, every K ticks and at its last, to
                      DIR/run-I.csv (I padded with zeros to the width of the last index).
  --shard K/N         Run only the runs whose index I is K modulo N (0 <= K < N), for spreading
                      one sweep over many machines; the other runs are left to the other shards.
  --resume            Go on with the sweep an interruption (a signal, a kill, a power loss) left
                      in DIR: its manifest must be this sweep's; the finished runs are kept and
                      the others run, and the folder ends as a sweep run through would leave it.
  --replace           DIR holds an earlier result: build the new one beside it and swap it in
                      whole at the end; until then, and if the sweep fails, the old one stays.
                      With --resume, go on with a replacement that was interrupted.
  The grid: the --vary options in the order given, the last varying fastest, and R replicates
  of each point. Run I is grid point I / R, replicate I % R, seed S + I. It is exactly
    tirhan-sim new --out start.yelt --seed S+I [--counts ...] [--no-strict] [--food F]
                   [--max-size M]
    tirhan-sim run start.yelt --seed S+I --ticks N --out end.yelt [--until COND ...]
                   [--set NAME=VALUE ...] [--csv run.csv --every K]
  with the start values of its grid point given to new and every --set of the sweep, then its
  varied settings, given to run: the same table bytes and the same numbers.
  DIR must be absent or empty unless --resume or --replace is given. While the sweep runs it
  holds manifest.txt (the program's version and everything that decides the results), the
  finished runs' tables and runs.partial.csv (their rows so far, in index order), which becomes
  runs.csv at the end.
  DIR/runs.csv has one row per run, in index order: index, one column per --vary (the value as
  stored), replicate, seed, ticks (ticks run), stop (the condition that stopped the run as
  written, or ticks when the ticks ran out), creatures, mean_colour, sd_colour (of the colour
  classes at the end), share_c0,...,share_c47 (each colour's share of the population at the end,
  0..1). The header row is written by shard 0 only (and by a sweep without --shard), so the
  shards' files, concatenated in shard order, are the whole sweep's table; sort it by index for
  the order of the unsharded file.

Settings (for --set and --vary; each value is checked as its control allows, else refused):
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

Conditions (for --until), checked at the start and after every tick:
  extinct             No creature lives.
  dominant:P          One colour class holds at least P % of the living creatures, P 1..100.
  population>=X       At least X creatures live, X 0..65535.
  population<=X       At most X creatures live.
  ticks:N             N ticks have run.

Options of chart:
  TABLE.csv           The table to draw (required); read strictly: a fault is reported with its
                      line and cause.
  --out PICTURE.png   The picture to write (required).
  --curve PLANET      Draw each colour's chance to be spared by the monster under this planet's
                      survival curve beside the last row's population (left out without it).
  --width W, --height H
                      The picture's size in pixels (default 1200 x 800; at least 764 x 504, at
                      most 8000).

Options of render:
  FILE                The planet file to load (required).
  --out PICTURE.bmp   The bitmap to write (required).
  --underwater        Tick "Показывать подводный мир" (a planet saved with it ticked has it
                      ticked anyway): the ground, the monster and the danger line are shown,
                      the lowest water band is not.
  --danger-line       Tick "Показывать зону опасности" (drawn with the underwater world).
  --hide-monsters     Untick "Показывать Чудищ".
  --day               Use the day pictures (the night ones otherwise).
  --palette           Show the palette strip at the top left.
  The pictures come from the asset folder Source/ beside the program.

Every output is checked before any work starts: it must be an absent path or a regular file
(through links, what they lead to) in a folder that takes new files, and neither an input of
the command nor another of its outputs (run's --out may be its planet). Every file is written
all or nothing: on an error no file is left half-written, and a fresh sweep that fails removes
what it wrote.
SIGINT (Ctrl+C), SIGTERM and SIGHUP stop run and sweep after the tick in hand: no temporary
file is left, what was complete is kept, and a line says what was kept and, for a sweep, the
command that resumes it; the exit status is then 128 + the signal (130, 143, 129).
On a terminal, run and sweep show a progress line on the standard error.

Exit status: 0 success, 1 a file could not be loaded or saved (or memory ran out), 2 a usage
error, input that the start checks or a setting's control refuse, or an output named twice or a
sweep's folder it may not use. Messages go to the standard error.
)";

}  // namespace

std::string_view Usage() {
    return kUsage;
}

}  // namespace tirhan
