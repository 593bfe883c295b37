#!/usr/bin/env bash
# The real program in real windows on a virtual X display, driven by keys as a person would:
# without a window manager and with one (openbox, when installed), without a sound device and
# with one (a PulseAudio null sink, when installed), and its window titles in every locale. Each
# scenario starts the program afresh; screenshots land in the work folder, and the pictures are
# judged by the probe.
#
# Usage: real_window_test.sh PROGRAM SIM PROBE WORK [EXIT_LIMIT_MS]
set -uo pipefail
program=$1 sim=$2 probe=$3 work=$4 exit_limit_ms=${5:-1000}

if [ -z "${TIRHAN_INSIDE_XVFB:-}" ]; then
  rm -rf "$work"
  mkdir -p "$work"
  export TIRHAN_INSIDE_XVFB=1
  # -noreset: by default the server resets whenever its last client leaves, and a program that
  # starts during the reset finds no display (a few starts in a thousand on a busy machine).
  exec xvfb-run -a -e "$work/xvfb.log" -s "-screen 0 1280x1024x24 -noreset" bash "$0" "$@"
fi

failures=0
pass() { echo "ok: $*"; }
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}

# Each session (window manager or not) gets its own home and runtime folder; the client of
# PulseAudio must not start a sound server of its own.
new_session() {
  session="$work/$1"
  mkdir -p "$session/home/.config/pulse" "$session/runtime"
  chmod 700 "$session/runtime"
  echo "autospawn = no" >"$session/home/.config/pulse/client.conf"
  # The settings the program keeps between runs go into the session's own configuration folder.
  export HOME="$session/home" XDG_RUNTIME_DIR="$session/runtime" XDG_CONFIG_HOME="$session/home/.config"
  unset QT_QPA_PLATFORM PULSE_SERVER
}

now_ms() { date +%s%3N; }

# The program's mapped windows with this title (window ids, one a line).
windows_named() { xdotool search --all --pid "$1" --onlyvisible --name "^$2\$" 2>/dev/null; }
# All of the program's mapped windows that have a title.
mapped_windows() {
  local id name
  for id in $(xdotool search --pid "$1" --onlyvisible --name '' 2>/dev/null); do
    name=$(xdotool getwindowname "$id" 2>/dev/null)
    # The window manager's own support window is not the program's.
    [ -n "$name" ] && [ "$name" != "Openbox" ] && echo "$id"
  done
}

# Waits until the program shows a window with this title; prints its id.
wait_for_window() {
  local pid=$1 title=$2 limit=${3:-60000} start id
  start=$(now_ms)
  while [ $(($(now_ms) - start)) -lt "$limit" ]; do
    id=$(windows_named "$pid" "$title" | head -n 1)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

wait_until_gone() {
  local pid=$1 title=$2 start
  start=$(now_ms)
  while [ $(($(now_ms) - start)) -lt 5000 ]; do
    [ -z "$(windows_named "$pid" "$title")" ] && return 0
    sleep 0.05
  done
  return 1
}

# Gives the window the keyboard and types keys into it (through the X test extension, as a
# keyboard would).
press() {
  local id=$1
  shift
  xdotool windowfocus "$id" 2>/dev/null
  [ -n "$wm" ] && xdotool windowactivate "$id" 2>/dev/null
  sleep 0.3
  xdotool key --clearmodifiers "$@"
}

# Waits for the process to end; true when it did within the limit.
ends_within() {
  local pid=$1 limit=$2 start
  start=$(now_ms)
  while kill -0 "$pid" 2>/dev/null; do
    if [ $(($(now_ms) - start)) -gt "$limit" ]; then
      return 1
    fi
    sleep 0.02
  done
  ended_after=$(($(now_ms) - start))
  return 0
}

start_program() {
  "$program" "$@" >>"$session/program.log" 2>&1 &
  pid=$!
}

stop_program() {
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

shot() { "$probe" --shot "$session/$1.png"; }

# One count of the program's windows a person can see, checked against what is expected.
expect_windows() {
  local want=$1 what=$2 have
  have=$(mapped_windows "$pid" | wc -l)
  if [ "$have" -eq "$want" ]; then
    pass "$label: $what"
  else
    fail "$label: $what (the program shows $have windows:$(for id in $(mapped_windows "$pid"); do printf ' "%s"' "$(xdotool getwindowname "$id")"; done))"
  fi
}

expect_end() {
  local what=$1
  if ends_within "$pid" "$exit_limit_ms"; then
    pass "$label: $what ends the program (after ${ended_after} ms)"
  else
    fail "$label: $what leaves the program running"
    shot "$2-still-running"
    stop_program
  fi
}

# The observation window's picture, shot with it on top; sets ox oy ow oh to its geometry.
shot_observation() {
  local obs_id=$1 name=$2
  xdotool windowraise "$obs_id" 2>/dev/null
  [ -n "$wm" ] && xdotool windowactivate "$obs_id" 2>/dev/null
  sleep 1
  eval "$(xdotool getwindowgeometry --shell "$obs_id")"
  ox=$X oy=$Y ow=$WIDTH oh=$HEIGHT
  shot "$name"
}

# A lesson continued another day: a run at full pace with its observation window open, paused;
# "Сохранить эксперимент..." (the last item of the menu "Наблюдение", clicked) and the program
# ended; the file opened in a new program, paused at once: its observation window shows the
# charts as they were. The same file without the observation's section (as files were written
# before it was kept) shows a new history instead: other charts.
lesson_continued() {
  local planet="$session/planet.yelt" lesson="$session/lesson.yelt" id obs_id
  local saved_x saved_y
  rm -f "$lesson"
  start_program --ticks-per-second max "$planet"
  if ! id=$(wait_for_window "$pid" "Тирхан."); then
    fail "$label: no simulation window for the lesson"
    stop_program
    return
  fi
  press "$id" ctrl+o
  if ! obs_id=$(wait_for_window "$pid" "Наблюдение" 10000); then
    fail "$label: Ctrl+O opens no observation window (lesson)"
    stop_program
    return
  fi
  sleep 4
  press "$id" space
  sleep 1
  # The menu "Наблюдение" of the simulation window, raised over the observation window.
  xdotool windowraise "$id" 2>/dev/null
  [ -n "$wm" ] && xdotool windowactivate "$id" 2>/dev/null
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$id")"
  xdotool mousemove $((X + 125)) $((Y + 9)) click 1
  sleep 0.5
  shot lesson-menu
  xdotool key --clearmodifiers Up Return
  if dialog_id=$(wait_for_window "$pid" "Сохранение эксперимента..." 10000); then
    sleep 0.5
    xdotool type --delay 10 "$lesson"
    xdotool key --clearmodifiers Return
    wait_until_gone "$pid" "Сохранение эксперимента..."
  else
    fail "$label: \"Сохранить эксперимент...\" opens no dialog"
    shot lesson-no-dialog
  fi
  # At full pace the charts follow the ticks a little behind: shot once they have caught up
  # with the pause.
  sleep 2
  shot_observation "$obs_id" lesson-saved
  saved_x=$ox saved_y=$oy
  press "$id" ctrl+q
  expect_end "Ctrl+Q after saving the lesson" ctrl-q-lesson
  if ! grep -q $'^+E-E+E-E\r$' "$lesson" 2>/dev/null; then
    fail "$label: the experiment file holds no history ($(wc -c <"$lesson" 2>/dev/null) bytes)"
    return
  fi
  pass "$label: the experiment file keeps the history ($(wc -c <"$lesson") bytes)"
  # The same file as written before the history was kept.
  sed $'/^+E-E+E-E\r$/,/^+E+E+E+E\r$/{/^+E+E+E+E\r$/!d}' "$lesson" >"$session/lesson-without.yelt"

  local file shots=()
  for file in lesson lesson-without; do
    start_program --ticks-per-second 1 "$session/$file.yelt"
    if id=$(wait_for_window "$pid" "Тирхан."); then
      press "$id" space
      press "$id" ctrl+o
      if obs_id=$(wait_for_window "$pid" "Наблюдение" 10000); then
        sleep 1
        shot_observation "$obs_id" "$file-loaded"
        shots+=("$ox $oy")
      else
        fail "$label: Ctrl+O opens no observation window ($file)"
      fi
      press "$id" ctrl+q
      expect_end "Ctrl+Q after loading $file" "ctrl-q-$file"
    else
      fail "$label: no simulation window for $file"
      stop_program
    fi
  done
  [ ${#shots[@]} -eq 2 ] || return
  local area="$((ow)) $((oh))" same other
  read -r lx ly <<<"${shots[0]}"
  read -r wx wy <<<"${shots[1]}"
  same=$("$probe" --difference "$session/lesson-saved.png" "$saved_x" "$saved_y" \
    "$session/lesson-loaded.png" "$lx" "$ly" $area)
  other=$("$probe" --difference "$session/lesson-saved.png" "$saved_x" "$saved_y" \
    "$session/lesson-without-loaded.png" "$wx" "$wy" $area)
  if [ -n "$same" ] && [ -n "$other" ] && [ "$same" -le 4 ] && [ "$other" -ge $((same + 5)) ]; then
    pass "$label: a lesson continued the next day shows its charts as they were ($same % of the window differs; without the kept history $other %)"
  else
    fail "$label: the loaded lesson's charts are not those saved ($same % differs; without the kept history $other %)"
  fi
}

# A lab as a teacher builds it: "Опыт..." (Ctrl+K) over the world on screen, a second condition
# typed in (a curve rising toward colour 47), the folder and the length given, run (F5), paused
# (F6) and the program ended while the lab stands half done; started again, the folder opened
# (Ctrl+O and its plan.ini) and resumed (F7) to its end; the chart saved (Ctrl+S) as a PNG.
lab_in_the_window() {
  wm=$1
  label=${wm:-no window manager}
  local planet="$session/lab-planet.yelt" folder="$session/lab" id lab_id dialog_id runs
  rm -rf "$folder" "$session/lab-chart.png"
  "$sim" new --out "$planet" --seed 5 --counts "$(printf '0,%.0s' {1..20})6,6,6,6$(printf ',0%.0s' {1..24})" --food 2000 >/dev/null
  start_program "$planet"
  if ! id=$(wait_for_window "$pid" "Тирхан."); then
    fail "$label: no simulation window for the lab"
    stop_program
    return
  fi
  press "$id" ctrl+k
  if ! lab_id=$(wait_for_window "$pid" "Опыт" 10000); then
    fail "$label: Ctrl+K opens no lab window"
    stop_program
    return
  fi
  sleep 0.5
  # The name has the keyboard: the replicates, the ticks and the folder follow it.
  press "$lab_id" Tab ctrl+a
  xdotool type --delay 10 "6"
  xdotool key --clearmodifiers Tab ctrl+a
  xdotool type --delay 10 "3000000"
  xdotool key --clearmodifiers Tab ctrl+a
  xdotool type --delay 10 "$folder"
  # Past the list of conditions to the new condition's name and changes.
  xdotool key --clearmodifiers Tab Tab
  xdotool type --delay 10 "up"
  xdotool key --clearmodifiers Tab
  xdotool type --delay 10 "curve-left=1,curve-peak=20,curve-right=80"
  xdotool key --clearmodifiers Return
  sleep 0.5
  shot lab-built
  press "$lab_id" F5
  local start
  start=$(now_ms)
  while [ $(($(now_ms) - start)) -lt 60000 ] && [ -z "$(ls "$folder"/run-*-colours.csv 2>/dev/null)" ]; do
    sleep 0.05
  done
  press "$lab_id" F6
  sleep 1
  shot lab-paused
  # The finished runs, in any order (runs.partial.csv holds those finished in index order).
  runs=$(ls "$folder"/run-*-colours.csv 2>/dev/null | wc -l)
  if [ -f "$folder/plan.ini" ] && [ ! -f "$folder/runs.csv" ] && [ "$runs" -ge 1 ] && [ "$runs" -lt 12 ]; then
    pass "$label: the lab paused with $runs of its 12 runs in its folder"
  else
    fail "$label: the lab did not pause half done ($runs runs; $(ls "$folder" 2>/dev/null | tr '\n' ' '))"
  fi
  press "$id" ctrl+q
  expect_end "Ctrl+Q with a paused lab" ctrl-q-lab

  start_program "$planet"
  if ! id=$(wait_for_window "$pid" "Тирхан."); then
    fail "$label: no simulation window to resume the lab"
    stop_program
    return
  fi
  press "$id" ctrl+k
  if ! lab_id=$(wait_for_window "$pid" "Опыт" 10000); then
    fail "$label: Ctrl+K opens no lab window (resuming)"
    stop_program
    return
  fi
  press "$lab_id" ctrl+o
  if dialog_id=$(wait_for_window "$pid" "Открыть опыт: его plan.ini" 10000); then
    sleep 0.5
    xdotool type --delay 10 "$folder/plan.ini"
    xdotool key --clearmodifiers Return
    wait_until_gone "$pid" "Открыть опыт: его plan.ini"
  else
    fail "$label: Ctrl+O in the lab window opens no dialog"
  fi
  sleep 0.5
  press "$lab_id" F7
  start=$(now_ms)
  while [ $(($(now_ms) - start)) -lt 120000 ] && [ ! -f "$folder/runs.csv" ]; do
    sleep 0.2
  done
  sleep 1.5
  shot lab-done
  if [ -f "$folder/summary.csv" ] && [ "$(($(wc -l <"$folder/runs.csv") - 1))" -eq 12 ]; then
    pass "$label: the resumed lab finished its 12 runs"
  else
    fail "$label: the resumed lab did not finish ($(ls "$folder" 2>/dev/null | tr '\n' ' '))"
  fi
  # The same bytes as the command line's lab of its plan.
  "$sim" lab "$folder/plan.ini" --out "$session/lab-command" >/dev/null 2>&1
  if diff -r -x manifest.txt "$folder" "$session/lab-command" >/dev/null; then
    pass "$label: the window's lab folder is the command line's, byte for byte"
  else
    fail "$label: the window's lab folder differs from the command line's"
  fi
  press "$lab_id" ctrl+s
  if dialog_id=$(wait_for_window "$pid" "Сохранить график опыта" 10000); then
    sleep 0.5
    xdotool type --delay 10 "$session/lab-chart.png"
    xdotool key --clearmodifiers Return
    wait_until_gone "$pid" "Сохранить график опыта"
  else
    fail "$label: Ctrl+S in the lab window opens no dialog"
  fi
  sleep 1
  if [ -s "$session/lab-chart.png" ]; then
    pass "$label: the lab's chart saved ($(wc -c <"$session/lab-chart.png") bytes)"
  else
    fail "$label: the lab's chart was not saved"
  fi
  press "$id" ctrl+q
  expect_end "Ctrl+Q after the lab" ctrl-q-lab-done
}

run_scenarios() {
  wm=$1
  label=${wm:-no window manager}
  local planet="$session/planet.yelt" busy="$session/busy.yelt" id

  "$sim" new --out "$planet" --seed 11 >/dev/null
  "$sim" run "$planet" --ticks 10 --out "$planet" --seed 11 >/dev/null
  # Show the bottom too, so that the whole scene is on screen (line 19 of the file).
  sed -i '19s/.*/1\r/' "$planet"

  # A planet opened from the command line: the window shows the world moving; Alt+F4 does not
  # close it; Ctrl+Q ends the program.
  start_program "$planet"
  if id=$(wait_for_window "$pid" "Тирхан."); then
    if "$probe" "$session" window; then pass "$label: the window shows the world"; else fail "$label: the window"; fi
    press "$id" alt+F4
    sleep 1
    if kill -0 "$pid" 2>/dev/null && [ -n "$(windows_named "$pid" "Тирхан.")" ]; then
      pass "$label: Alt+F4 leaves the simulation window open"
    else
      fail "$label: Alt+F4 closed the simulation window"
    fi
    press "$id" ctrl+q
    expect_end "Ctrl+Q with a planet from the command line" ctrl-q-planet
  else
    fail "$label: no simulation window for a planet on the command line"
    stop_program
  fi

  # The observation window: Ctrl+O in the simulation window opens it beside the running world;
  # it shows its charts (many colours: the palette's bars and bands) and leaves the simulation
  # window open; Ctrl+Q there still ends the program.
  start_program "$planet"
  if id=$(wait_for_window "$pid" "Тирхан."); then
    sleep 1
    press "$id" ctrl+o
    if obs_id=$(wait_for_window "$pid" "Наблюдение" 10000); then
      sleep 2
      shot observation-window
      eval "$(xdotool getwindowgeometry --shell "$obs_id")"
      if [ "$WIDTH" -ge 900 ] && [ "$HEIGHT" -ge 500 ]; then
        pass "$label: Ctrl+O opens the observation window (${WIDTH}x${HEIGHT})"
      else
        fail "$label: the observation window is ${WIDTH}x${HEIGHT}"
      fi
      local colours
      colours=$("$probe" --colours "$session/observation-window.png" "$X" "$Y" "$WIDTH" "$HEIGHT")
      if [ "${colours:-0}" -gt 100 ]; then
        pass "$label: the observation window shows its charts ($colours colours)"
      else
        fail "$label: the observation window shows ${colours:-no} colours"
      fi
      expect_windows 2 "the observation window stands beside the simulation window"
      press "$id" ctrl+q
      expect_end "Ctrl+Q with the observation window open" ctrl-q-observation
    else
      fail "$label: Ctrl+O opens no observation window"
      shot no-observation-window
      stop_program
    fi
  else
    fail "$label: no simulation window for the observation window"
    stop_program
  fi

  lesson_continued
  # A long run at "Предельная": millions of ticks later the population line still runs well off
  # its axis's floor (its axis follows it); the wheel at the start of the time axis and drags
  # to the right zoom the time charts into the first ten thousand ticks or so, where the line
  # shows the run's start in full.
  start_program --ticks-per-second max "$planet"
  if id=$(wait_for_window "$pid" "Тирхан."); then
    sleep 0.5
    press "$id" ctrl+o
    if obs_id=$(wait_for_window "$pid" "Наблюдение" 10000); then
      if [ -n "$wm" ]; then
        xdotool windowactivate "$obs_id" 2>/dev/null
      fi
      sleep 30
      shot long-run
      eval "$(xdotool getwindowgeometry --shell "$obs_id")"
      local floor top row columns axis
      read -r floor top row columns axis < <("$probe" --line "$session/long-run.png" "$X" "$Y" \
        "$WIDTH" "$HEIGHT" 1E5AC8)
      if [ "${columns:-0}" -gt 100 ] && [ $((floor - row)) -ge $(((floor - top) * 15 / 100)) ]; then
        pass "$label: after a long run the population line is off its axis's floor (row $row, axis $top..$floor)"
      else
        fail "$label: after a long run the population line lies on its floor (row ${row:-?}, axis ${top:-?}..${floor:-?}, $columns columns)"
      fi
      if [ "${axis:-0}" -gt 0 ]; then
        local middle=$(((floor + top) / 2)) notches
        for notches in 10 10 10 1; do
          # Inside the plot area, a little right of the axis (on the axis itself the wheel
          # finds no time).
          xdotool mousemove $((axis + 12)) "$middle" click --repeat "$notches" --delay 20 4
          sleep 0.3
          xdotool mousedown 1 mousemove_relative 100 0 mousemove_relative 100 0 mouseup 1
          sleep 0.3
        done
        sleep 1
        shot zoomed
        local zoomed
        read -r _ _ _ zoomed _ < <("$probe" --line "$session/zoomed.png" "$X" "$Y" "$WIDTH" \
          "$HEIGHT" 1E5AC8)
        local changed
        changed=$("$probe" --changed "$session/long-run.png" "$session/zoomed.png" "$X" "$Y" \
          "$WIDTH" "$HEIGHT")
        if [ "${zoomed:-0}" -gt 100 ] && [ "${changed:-0}" -gt 1000 ]; then
          pass "$label: the wheel and drags zoom the time charts to the run's start ($zoomed columns of the line, $changed pixels changed)"
        else
          fail "$label: no zoom to the run's start (${zoomed:-no} columns of the line, ${changed:-?} pixels changed)"
        fi
        # Zoomed into the start, the lines keep their shape: the eaten-by-the-monster rate (red,
        # in the totals chart right of its axis) turns often, as many samples there draw it. A
        # line through n samples turns at most n - 2 times; a history thinned evenly over
        # millions of ticks keeps a handful in the first ten thousand.
        # The view is the start: the population, seeded at 96 and far above where it settles
        # later, lifts the line's median row by a tenth of the axis at least.
        local turns start_row
        read -r _ _ start_row _ _ < <("$probe" --line "$session/zoomed.png" "$X" "$Y" "$WIDTH" \
          "$HEIGHT" 1E5AC8)
        turns=$("$probe" --turns "$session/zoomed.png" "$axis" $((top - 10)) \
          $(((X + WIDTH - axis) / 2 - 20)) $((floor - top + 20)) C81E1E)
        if [ $((row - ${start_row:-row})) -lt $(((floor - top) / 10)) ]; then
          fail "$label: the zoom did not reach the run's start (the line's median row ${start_row:-?}, ${row:-?} over the whole run)"
        elif [ "${turns:-0}" -ge 12 ]; then
          pass "$label: zoomed into the start the lines keep their shape (the eaten rate turns $turns times)"
        else
          fail "$label: zoomed into the start the lines are coarse (the eaten rate turns ${turns:-no} times)"
        fi
      fi
      press "$id" ctrl+q
      expect_end "Ctrl+Q after a long run" ctrl-q-long-run
    else
      fail "$label: Ctrl+O opens no observation window (long run)"
      stop_program
    fi
  else
    fail "$label: no simulation window for a long run"
    stop_program
  fi

  # Going back in time: a right click on the colours chart picks a tick on its time axis and
  # offers "Вернуться к этому моменту"; taking it puts the world back there, and the run left
  # behind stays on the chart, paler, to the right of the moment (its saturation drops there).
  start_program "$planet"
  if id=$(wait_for_window "$pid" "Тирхан."); then
    sleep 0.5
    press "$id" ctrl+o
    if obs_id=$(wait_for_window "$pid" "Наблюдение" 10000); then
      sleep 9  # some 600 ticks at the default pace: moments at 0, 256 and 512
      eval "$(xdotool getwindowgeometry --shell "$obs_id")"
      # The colours chart is the upper right of the four, at the window's right edge (the world
      # and the creature panel lie left of the charts at their smallest, 380 pixels a chart),
      # below the tool bar and the three lines of words.
      local charts_top=$((Y + 96)) cell_width=380
      local cell_height=$(((Y + HEIGHT - 6 - charts_top) / 2))
      local cell_left=$((X + WIDTH - 6 - cell_width))
      local click_x=$((cell_left + cell_width * 35 / 100)) click_y=$((charts_top + cell_height / 2))
      local strip=("$((cell_left + cell_width * 55 / 100))" "$((charts_top + cell_height / 3))"
        "$((cell_width * 25 / 100))" "$((cell_height / 3))")
      # Under a window manager the simulation window, which took the keys, lies over it now.
      if [ -n "$wm" ]; then
        xdotool windowactivate "$obs_id" 2>/dev/null
        sleep 0.5
      fi
      shot return-before
      xdotool mousemove "$click_x" "$click_y" click 3
      sleep 1
      shot return-menu
      xdotool key --clearmodifiers Down Return
      sleep 1
      shot return-after
      local before after
      before=$("$probe" --saturation "$session/return-before.png" "${strip[@]}")
      after=$("$probe" --saturation "$session/return-after.png" "${strip[@]}")
      if [ -n "$before" ] && [ -n "$after" ] && [ "$after" -lt $((before * 2 / 3)) ]; then
        pass "$label: a click on the time axis and \"Вернуться к этому моменту\" go back; the run left behind is pale (saturation $before % -> $after %)"
      else
        fail "$label: no return: the colours right of the picked tick keep their saturation ($before % -> $after %)"
      fi
      expect_windows 2 "after going back both windows stand"
      press "$id" ctrl+q
      expect_end "Ctrl+Q after going back" ctrl-q-return
    else
      fail "$label: Ctrl+O opens no observation window (going back)"
      stop_program
    fi
  else
    fail "$label: no simulation window for going back"
    stop_program
  fi

  # "Сохранить состояние планеты..." into a pipe, through the real file dialog: its question
  # whether to replace the existing name is answered yes, and the program then refuses the pipe
  # with a box naming it; the pipe stays a pipe.
  local pipe="$session/pipe.yelt"
  rm -f "$pipe"
  mkfifo "$pipe"
  start_program "$planet"
  if id=$(wait_for_window "$pid" "Тирхан."); then
    sleep 0.5
    press "$id" shift+Insert
    if dialog_id=$(wait_for_window "$pid" "Сохранить как" 10000); then
      sleep 0.5
      xdotool type --delay 10 "$pipe"
      xdotool key --clearmodifiers Return
      sleep 1
      # The dialog asks whether to replace what is there; "Да" is left of the focused "Нет".
      xdotool key --clearmodifiers shift+Tab space
      sleep 1
      shot save-into-pipe
      # The box bears the program's name, as the simulation window does: the second such window.
      local box_id="" waited
      for waited in $(seq 50); do
        box_id=$(for w in $(windows_named "$pid" "Тирхан."); do [ "$w" != "$id" ] && echo "$w"; done | head -n 1)
        [ -n "$box_id" ] && break
        sleep 0.1
      done
      if [ -n "$box_id" ] && [ -p "$pipe" ]; then
        pass "$label: a planet saved into a pipe is refused with a box, and the pipe stays"
      else
        fail "$label: saving into a pipe: no refusal box, or the pipe was replaced"
      fi
      [ -n "$box_id" ] && press "$box_id" Return
      sleep 0.5
      press "$id" ctrl+q
      expect_end "Ctrl+Q after the refused save" ctrl-q-refused-save
    else
      fail "$label: Shift+Insert opens no save dialog"
      shot no-save-dialog
      stop_program
    fi
  else
    fail "$label: no simulation window for the save into a pipe"
    stop_program
  fi

  # No planet: the start dialog takes Enter at once (no sound device, so no sound: no box
  # either); "Перезапуск" shows it again, and Esc there ends the program.
  start_program
  if id=$(wait_for_window "$pid" "Ввод..."); then
    shot start-dialog
    expect_windows 1 "the start dialog stands alone (no box about sound)"
    press "$id" Return
    if sim_id=$(wait_for_window "$pid" "Тирхан." 5000) && wait_until_gone "$pid" "Ввод..."; then
      pass "$label: Enter in the start dialog starts a world"
      sleep 1
      shot seeded-world
      expect_windows 1 "the seeded world's window stands alone"
      press "$sim_id" ctrl+r
      if id=$(wait_for_window "$pid" "Ввод..." 5000); then
        shot restart
        press "$id" Escape
        expect_end "Esc in the start dialog after a restart" esc-after-restart
      else
        fail "$label: Ctrl+R shows no start dialog"
        stop_program
      fi
    else
      fail "$label: Enter in the start dialog starts no world"
      shot enter-failed
      stop_program
    fi
  else
    fail "$label: no start dialog"
    stop_program
  fi

  # No planet, Esc at once.
  start_program
  if id=$(wait_for_window "$pid" "Ввод..."); then
    press "$id" Escape
    expect_end "Esc in the start dialog before any world" esc-at-once
  else
    fail "$label: no start dialog"
    stop_program
  fi

  reload_next_day

  # With a sound device: sound switched on at full pace plays, every time, without a box.
  if command -v pulseaudio >/dev/null; then
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --log-target=stderr \
      -L module-null-sink -L module-native-protocol-unix >"$session/pulseaudio.log" 2>&1 &
    local pulse=$!
    local start
    start=$(now_ms)
    until pactl info >/dev/null 2>&1 || [ $(($(now_ms) - start)) -gt 10000 ]; do sleep 0.1; done
    "$sim" new --out "$busy" --food 60000 --seed 5 >/dev/null
    sed -i '19s/.*/1\r/' "$busy"
    local round
    for round in 1 2 3; do
      start_program --ticks-per-second max "$busy"
      if id=$(wait_for_window "$pid" "Тирхан."); then
        sleep 0.5
        press "$id" ctrl+p
        local streams=0
        start=$(now_ms)
        while [ $(($(now_ms) - start)) -lt 3000 ]; do
          if [ "$(pactl list short sink-inputs 2>/dev/null | wc -l)" -gt 0 ]; then
            streams=1
          fi
          sleep 0.1
        done
        shot "sound-on-$round"
        expect_windows 1 "sound switched on at full pace, round $round: no box"
        if [ "$streams" -eq 1 ]; then
          pass "$label: sound switched on at full pace, round $round: the cues play"
        else
          fail "$label: sound switched on at full pace, round $round: nothing played"
        fi
        press "$id" ctrl+q
        expect_end "Ctrl+Q with sound playing" "ctrl-q-sound-$round"
      else
        fail "$label: no simulation window with a sound device"
        stop_program
      fi
    done
    kill "$pulse" 2>/dev/null
    wait "$pulse" 2>/dev/null
  else
    echo "skipped: $label: with a sound device (pulseaudio is not installed)"
  fi
}

# A reload next day: the pace chosen (Ctrl+6) and the observation window moved and resized come
# back at the next start, from the settings file in the user's configuration folder (nothing
# beside the program); a place that lies partly off today's screen is not restored: the window
# opens where it first opened.
reload_next_day() {
  local planet="$session/planet.yelt" config="$XDG_CONFIG_HOME/tirhan/tirhan.conf" id obs_id
  local first="" before="" after=""
  rm -rf "$XDG_CONFIG_HOME/tirhan" "$HOME/Documents" "$HOME/Pictures"
  mkdir -p "$HOME/Documents" "$HOME/Pictures"
  cp "$planet" "$HOME/Documents/lesson.yelt"
  observer_place() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    echo "$X $Y $WIDTH $HEIGHT"
  }
  start_program "$planet"
  if id=$(wait_for_window "$pid" "Тирхан.") && press "$id" ctrl+o &&
    obs_id=$(wait_for_window "$pid" "Наблюдение" 10000); then
    sleep 1
    first=$(observer_place "$obs_id")
    press "$obs_id" ctrl+6
    xdotool windowsize "$obs_id" 1150 700
    xdotool windowmove "$obs_id" 60 50
    sleep 1
    before=$(observer_place "$obs_id")
    shot next-day-before
    # The file dialogs start in the user's own folders: a bare name saves the scene into the
    # pictures and loads the planet from the documents, not from the asset folder.
    press "$id" ctrl+s
    if dialog_id=$(wait_for_window "$pid" "Сохранение картинки..." 10000); then
      sleep 0.5
      xdotool type --delay 10 "scene.bmp"
      xdotool key --clearmodifiers Return
      wait_until_gone "$pid" "Сохранение картинки..."
      sleep 1
    fi
    if [ -f "$HOME/Pictures/scene.bmp" ]; then
      pass "$label: the picture dialog starts in the user's pictures"
    else
      fail "$label: the scene saved under a bare name is not in the user's pictures"
      shot picture-dialog
    fi
    # A name ending in .png saves a PNG picture (the next dialog starts where the last one saved).
    press "$id" ctrl+s
    if dialog_id=$(wait_for_window "$pid" "Сохранение картинки..." 10000); then
      sleep 0.5
      shot picture-dialog-again
      xdotool type --delay 10 "scene.png"
      xdotool key --clearmodifiers Return
      wait_until_gone "$pid" "Сохранение картинки..."
      sleep 1
    fi
    if [ "$(head -c 4 "$HOME/Pictures/scene.png" 2>/dev/null | tail -c 3)" = PNG ] &&
      [ "$(head -c 2 "$HOME/Pictures/scene.bmp")" = BM ]; then
      pass "$label: a picture named .png is a PNG picture, one named .bmp a bitmap"
    else
      fail "$label: no PNG picture under the name scene.png"
    fi
    press "$id" ctrl+Insert
    if dialog_id=$(wait_for_window "$pid" "(Открыть|Open)" 10000); then
      sleep 0.5
      shot open-dialog
      xdotool type --delay 10 "lesson.yelt"
      xdotool key --clearmodifiers Return
      # On a loaded machine the planet may take a while: keys go to the world only after.
      wait_until_gone "$pid" "(Открыть|Open)"
      sleep 1
    fi
    if [ "$(windows_named "$pid" "Тирхан." | wc -l)" -eq 1 ]; then
      pass "$label: the open dialog starts in the user's documents (the planet there loads)"
    else
      fail "$label: the planet in the user's documents did not load from a bare name"
      shot open-failed
    fi
    press "$id" ctrl+q
    expect_end "Ctrl+Q with a moved observation window" ctrl-q-next-day
  else
    fail "$label: no observation window for the reload next day"
    stop_program
    return
  fi
  if [ -f "$config" ] && grep -q '^ticksPerSecond=1024' "$config" &&
    grep -q "^yelt=$HOME/Documents\$" "$config" && grep -q "^bmp=$HOME/Pictures\$" "$config"; then
    pass "$label: the pace chosen and the folders used are kept in the user's configuration folder"
  else
    fail "$label: no pace kept in $config"
  fi
  if [ -z "$(find "$(dirname "$program")" -maxdepth 2 -name '*.conf')" ]; then
    pass "$label: nothing is kept beside the program"
  else
    fail "$label: settings beside the program"
  fi
  local round
  for round in next-day off-screen; do
    if [ "$round" = off-screen ]; then
      sed -i 's/^frame=.*/frame=@Rect(900 700 1150 700)/' "$config"
    fi
    start_program "$planet"
    if id=$(wait_for_window "$pid" "Тирхан.") && press "$id" ctrl+o &&
      obs_id=$(wait_for_window "$pid" "Наблюдение" 10000); then
      sleep 1
      after=$(observer_place "$obs_id")
      shot "$round-after"
      local want=$before
      [ "$round" = off-screen ] && want=$first
      read -r X Y WIDTH HEIGHT <<<"$after"
      # (Whether the first placement itself lies wholly on the screen is the first run's matter.)
      if [ "$after" = "$want" ] && { [ "$round" = off-screen ] ||
        { [ $((X + WIDTH)) -le 1280 ] && [ $((Y + HEIGHT)) -le 1024 ]; }; }; then
        pass "$label: $round: the observation window opens at $after"
      else
        fail "$label: $round: the observation window opens at $after, not at $want"
      fi
      press "$id" ctrl+q
      expect_end "Ctrl+Q on the $round" "ctrl-q-$round"
    else
      fail "$label: $round: no observation window"
      stop_program
    fi
  done
  if grep -q '^ticksPerSecond=1024' "$config"; then
    pass "$label: the pace is still the one chosen the day before"
  else
    fail "$label: the pace kept changed without a choice"
  fi
}

# The window titles in every locale, with LANG and every LC_ variable unset first: as window
# managers and task bars read them (WM_NAME, in the encoding the program's character type gives
# it, and _NET_WM_NAME, in UTF-8), decoded by xprop in UTF-8 whatever this test's own locale. The
# planet's Cyrillic file name comes through the command line in each locale too.
titles_in_every_locale() {
  local unset_locale=() variable row settings expected arguments id have start
  for variable in $(compgen -e); do
    case $variable in LANG | LANGUAGE | LC_*) unset_locale+=(-u "$variable") ;; esac
  done
  local rows=("" "LC_ALL=C" "LC_ALL=POSIX" "LANG=C.UTF-8" "LANG=C.UTF-8 LC_CTYPE=C" "LC_ALL=C.UTF-8")
  # Russian in UTF-8 and in an 8-bit encoding, where they are installed.
  for variable in ru_RU.UTF-8:UTF-8 ru_RU.KOI8-R:KOI8-R; do
    [ "$(LC_ALL=${variable%:*} locale charmap 2>/dev/null)" = "${variable#*:}" ] &&
      rows+=("LANG=${variable%:*}")
  done
  local planet="$session/планета.yelt"
  "$sim" new --out "$planet" --seed 3 >/dev/null
  for row in "${rows[@]}"; do
    read -ra settings <<<"$row"
    for expected in "Тирхан." "Ввод..."; do
      arguments=()
      [ "$expected" = "Тирхан." ] && arguments=("$planet")
      env "${unset_locale[@]}" "${settings[@]}" "$program" "${arguments[@]}" \
        >>"$session/program.log" 2>&1 &
      pid=$!
      # Its first window of any title: xdotool's search by name reads WM_NAME, the title under test.
      id=""
      start=$(now_ms)
      while [ -z "$id" ] && [ $(($(now_ms) - start)) -lt 60000 ] && kill -0 "$pid" 2>/dev/null; do
        sleep 0.1
        id=$(xdotool search --all --pid "$pid" --onlyvisible --name . 2>/dev/null | head -n 1)
      done
      have=$([ -n "$id" ] && LC_ALL=C.UTF-8 xprop -notype -id "$id" WM_NAME _NET_WM_NAME 2>&1)
      have=${have//$'\n'/, }
      if [ "$have" = "WM_NAME = \"$expected\", _NET_WM_NAME = \"$expected\"" ]; then
        pass "the title \"$expected\" with ${row:-no locale}"
      else
        fail "the title \"$expected\" with ${row:-no locale}: ${have:-no window}"
      fi
      stop_program
    done
  done
}

# The observation window on a screen of its own size, with and without a window manager: Ctrl+O
# opens it wholly on the screen, beside the simulation window where the screen has room for both
# (then neither covers the other); it shows the world, where a click on a creature rings it; F11
# fills the screen, Esc gives the place back; and under a window manager, made as small as it
# goes, it still fits a 1024 x 768 screen.
# X, Y, WIDTH and HEIGHT of a window's inside, in screen pixels (xdotool's place of a window a
# window manager has framed is off by the frame).
inside_of() {
  local info
  info=$(xwininfo -id "$1" 2>/dev/null)
  X=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  WIDTH=$(awk '/^ *Width/ {print $NF}' <<<"$info")
  HEIGHT=$(awk '/^ *Height/ {print $NF}' <<<"$info")
}

# With the world running, its picture in the simulation window moves on wherever it can be seen:
# two shots a second apart differ in the simulation window's world rows left of LIMIT_X (the
# screen's width when nothing covers them).
world_moves_where_seen() {
  local id=$1 limit_x=$2 what=$3 name=$4 changed
  inside_of "$id"
  local x=$X y=$((Y + 20)) w=$((limit_x - X < WIDTH ? limit_x - X : WIDTH)) h=430
  shot "$name-1"
  sleep 1
  shot "$name-2"
  changed=$("$probe" --changed "$session/$name-1.png" "$session/$name-2.png" "$x" "$y" "$w" "$h")
  if [ "$w" -ge 100 ] && [ "${changed:-0}" -gt 30 ]; then
    pass "$label: $what: the world moves on in the simulation window ($changed pixels in ${w}x$h)"
  else
    fail "$label: $what: the simulation window shows a still world (${changed:-no} pixels changed in ${w}x$h)"
  fi
}

# A screen of its own for a scenario: an X server of SIZE (its display number written to FILE),
# with openbox on it when WM is openbox, made the display until close_screen. Sets the caller's
# xvfb, wm_pid and old_display (declared local there).
open_screen() {
  local size=$1 wm=$2 display_file=$3 waited
  Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$display_file" \
    >"$session/xvfb.log" 2>&1 &
  xvfb=$!
  old_display=$DISPLAY
  wm_pid=""
  for waited in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.1; done
  export DISPLAY=:$(cat "$display_file")
  if [ -n "$wm" ]; then
    openbox >"$session/openbox.log" 2>&1 &
    wm_pid=$!
    sleep 1
  fi
}

close_screen() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
  export DISPLAY=$old_display
}

observation_on_screen() {
  local size=$1 wm=$2 room=$3 display_file="$work/display-$1-${2:-plain}"
  local screen_w=${size%x*} screen_h=${size#*x}
  label="observation window at $size, ${wm:-no window manager}"
  new_session "screen-$size-${wm:-plain}"
  local xvfb wm_pid old_display
  open_screen "$size" "$wm" "$display_file"
  local planet="$session/planet.yelt"
  "$sim" new --out "$planet" --seed 11 >/dev/null
  sed -i '19s/.*/1\r/' "$planet"
  start_program "$planet"
  local id obs_id
  if id=$(wait_for_window "$pid" "Тирхан.") && sleep 1 && press "$id" ctrl+o &&
    obs_id=$(wait_for_window "$pid" "Наблюдение" 10000); then
    sleep 2
    shot opened
    # The frames: the window manager's frame widths around the observation window, none around
    # the frameless simulation window.
    local extents left=0 right=0 top=0 bottom=0
    extents=$(xprop -id "$obs_id" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' | tr -d ' ')
    [ -n "$extents" ] && IFS=, read -r left right top bottom <<<"$extents"
    inside_of "$id"
    local wx=$X wy=$Y ww=$WIDTH wh=$HEIGHT
    inside_of "$obs_id"
    local fx=$((X - left)) fy=$((Y - top)) fw=$((WIDTH + left + right)) fh=$((HEIGHT + top + bottom))
    if [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $((fx + fw)) -le "$screen_w" ] && [ $((fy + fh)) -le "$screen_h" ] &&
      [ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le "$screen_w" ] && [ $((wy + wh)) -le "$screen_h" ]; then
      pass "$label: both windows wholly on the screen (observation frame ${fw}x${fh} at $fx,$fy)"
    else
      fail "$label: a window leaves the screen (observation frame ${fw}x${fh} at $fx,$fy; world ${ww}x${wh} at $wx,$wy)"
    fi
    local overlap=1
    if [ $((fx + fw)) -le "$wx" ] || [ $((wx + ww)) -le "$fx" ] || [ $((fy + fh)) -le "$wy" ] || [ $((wy + wh)) -le "$fy" ]; then
      overlap=0
    fi
    if [ "$room" = room ] && [ "$overlap" -eq 0 ]; then
      pass "$label: beside the simulation window, neither covering the other"
    elif [ "$room" = room ]; then
      fail "$label: the screen has room for both, yet they overlap"
    else
      pass "$label: no room for both: over the simulation window (it shows the world itself)"
    fi
    # The world: the left of the body, below the tool bar and the three lines of words.
    local view_x=$((X + 8)) view_y=$((Y + 100)) view_w=150 view_h=$((HEIGHT - 140)) colours
    colours=$("$probe" --colours "$session/opened.png" "$view_x" "$view_y" "$view_w" "$view_h")
    if [ "${colours:-0}" -gt 200 ]; then
      pass "$label: the observation window shows the world ($colours colours)"
    else
      fail "$label: no world in the observation window (${colours:-no} colours)"
    fi
    # On a small screen the charts stand in one column and the world reaches past a third of
    # the window's width.
    if [ "$screen_w" -le 1024 ]; then
      local far_x=$((X + WIDTH * 40 / 100 - 60)) far
      far=$("$probe" --colours "$session/opened.png" "$far_x" "$view_y" 50 "$view_h")
      if [ "${far:-0}" -gt 1000 ]; then
        pass "$label: the world reaches 40 % of the window's width ($far colours there)"
      else
        fail "$label: the world ends short of 40 % of the window's width (${far:-no} colours there)"
      fi
    fi
    # Paused, a click on a creature (the most vivid pixel of the world, left of its words) rings
    # it, and nothing else changes there.
    press "$obs_id" Pause
    sleep 1
    shot paused
    sleep 0.5
    shot still
    local at still
    still=$("$probe" --changed "$session/paused.png" "$session/still.png" "$view_x" "$view_y" "$view_w" "$view_h")
    [ "${still:-1}" -eq 0 ] || fail "$label: the world moves on after the pause ($still pixels)"
    at=$("$probe" --vivid "$session/paused.png" "$view_x" $((view_y + view_h / 3)) 120 $((view_h / 3)))
    xdotool mousemove ${at% *} ${at#* } click 1
    sleep 1
    shot clicked
    local changed
    changed=$("$probe" --changed "$session/paused.png" "$session/clicked.png" $((${at% *} - 40)) $((${at#* } - 40)) 80 80)
    if [ "${changed:-0}" -gt 20 ]; then
      pass "$label: a click in the world's view selects the creature: its ring shows ($changed pixels)"
    else
      fail "$label: a click at $at in the world's view shows no ring (${changed:-no} pixels changed)"
    fi
    press "$obs_id" F11
    sleep 1.5
    shot full-screen
    inside_of "$obs_id"
    if [ "$WIDTH" -eq "$screen_w" ] && [ "$HEIGHT" -eq "$screen_h" ]; then
      pass "$label: F11 fills the screen"
    else
      fail "$label: F11 gives ${WIDTH}x${HEIGHT}"
    fi
    press "$obs_id" Escape
    sleep 1.5
    shot after-full-screen
    local back=$WIDTH
    inside_of "$obs_id"
    if [ -n "$(windows_named "$pid" "Наблюдение")" ] && [ "$WIDTH" -eq $((fw - left - right)) ]; then
      pass "$label: Esc leaves the full screen, back to the window's place"
    else
      fail "$label: Esc after F11: $back -> ${WIDTH} wide, or the window went"
    fi
    if [ -n "$wm" ]; then
      xdotool windowsize "$obs_id" 200 200
      sleep 1.5
      shot smallest
      inside_of "$obs_id"
      fw=$((WIDTH + left + right)) fh=$((HEIGHT + top + bottom))
      if [ "$fw" -le 1000 ] && [ "$fh" -le 700 ] && [ $((X - left)) -ge 0 ] && [ $((Y - top)) -ge 0 ]; then
        pass "$label: made as small as it goes, ${fw}x${fh} with its frame"
      else
        fail "$label: at its smallest ${fw}x${fh} with its frame, at $X,$Y"
      fi
    fi
    # Running again, the world window stays current whatever the observation window does: moved
    # off it, minimised under a window manager, put away with Esc.
    press "$obs_id" Pause
    xdotool windowmove "$obs_id" $((screen_w - 150)) 0
    sleep 1.5
    world_moves_where_seen "$id" $((screen_w - 150)) "the observation window moved off it" moved-off
    if [ -n "$wm" ]; then
      xdotool windowminimize "$obs_id"
      sleep 1.5
      world_moves_where_seen "$id" "$screen_w" "the observation window minimised" minimised
      xdotool windowactivate "$obs_id" 2>/dev/null
      sleep 1
    fi
    press "$obs_id" Escape
    sleep 1.5
    if [ -z "$(windows_named "$pid" "Наблюдение")" ]; then
      world_moves_where_seen "$id" "$screen_w" "the observation window put away" put-away
    else
      fail "$label: Esc leaves the observation window open"
    fi
    press "$id" ctrl+q
    expect_end "Ctrl+Q with the observation window at $size" "ctrl-q-$size"
  else
    fail "$label: Ctrl+O opens no observation window"
    shot no-observation-window
    stop_program
  fi
  close_screen
}

# A lab folder of the command line opened in the lab window (Ctrl+K, Ctrl+O and its plan.ini) on
# a screen of its own, and its run 0 loaded into the simulation window at its start (F9) and at
# its end (F10), the observation window open: at the end its charts hold the whole run, so they
# differ from the start's, which hold one moment.
lab_run_end() {
  local size=$1 wm=$2 display_file="$work/display-lab-$1-${2:-plain}"
  label="lab run at its end, $size, ${wm:-no window manager}"
  new_session "lab-end-$size-${wm:-plain}"
  local xvfb wm_pid old_display
  open_screen "$size" "$wm" "$display_file"
  local planet="$session/planet.yelt" folder="$session/lab" id lab_id obs_id start_at end_at
  "$sim" new --out "$planet" --seed 11 >/dev/null
  printf 'name = конец\nticks = 20000\nseed = 3\n[condition ровная]\n[condition отбор]\ncurve-left = 1\ncurve-peak = 20\ncurve-right = 80\n' >"$session/plan.ini"
  "$sim" lab "$session/plan.ini" --out "$folder" >/dev/null
  start_program "$planet"
  if ! id=$(wait_for_window "$pid" "Тирхан.") || ! press "$id" ctrl+k ||
    ! lab_id=$(wait_for_window "$pid" "Опыт" 10000); then
    fail "$label: no lab window"
    stop_program
  else
    press "$lab_id" ctrl+o
    if wait_for_window "$pid" "Открыть опыт: его plan.ini" 10000 >/dev/null; then
      sleep 0.5
      xdotool type --delay 10 "$folder/plan.ini"
      xdotool key --clearmodifiers Return
      wait_until_gone "$pid" "Открыть опыт: его plan.ini"
    fi
    sleep 1
    shot lab-folder-opened
    press "$lab_id" F9
    sleep 1
    press "$id" ctrl+o
    if obs_id=$(wait_for_window "$pid" "Наблюдение" 10000); then
      sleep 1
      shot_observation "$obs_id" lab-run-start
      start_at="$ox $oy"
      press "$lab_id" F10
      sleep 2
      shot_observation "$obs_id" lab-run-end
      end_at="$ox $oy"
      local differ
      differ=$("$probe" --difference "$session/lab-run-start.png" $start_at \
        "$session/lab-run-end.png" $end_at "$ow" "$oh")
      if [ -n "$differ" ] && [ "$differ" -ge 5 ]; then
        pass "$label: the run's end shows the whole run in the charts ($differ % of the observation window differs from its start)"
      else
        fail "$label: the run's end shows no other charts than its start (${differ:-?} % differs)"
      fi
      expect_windows 3 "the simulation, lab and observation windows, no box"
    else
      fail "$label: Ctrl+O opens no observation window"
    fi
    press "$id" ctrl+q
    expect_end "Ctrl+Q after a run's end" ctrl-q-lab-end
  fi
  close_screen
}

# The program in English (--language en) on a screen of each size, with and without a window
# manager: the start dialog, the simulation window, the observation window and the about box come
# with their English titles; their screenshots (english-*) are there to be looked at for words
# cut short.
english_windows() {
  local size=$1 wm=$2 display_file="$work/display-en-$1-${2:-plain}"
  label="English at $size, ${wm:-no window manager}"
  new_session "english-$size-${wm:-plain}"
  local xvfb wm_pid old_display
  open_screen "$size" "$wm" "$display_file"
  start_program --language en
  local id main_id obs_id about_id
  if id=$(wait_for_window "$pid" "Input..."); then
    pass "$label: the start dialog is \"Input...\""
    sleep 1
    shot english-start
    press "$id" Return
    if main_id=$(wait_for_window "$pid" "Tirhan." 10000); then
      pass "$label: Ok opens the simulation window \"Tirhan.\""
      sleep 1
      press "$main_id" ctrl+o
      if obs_id=$(wait_for_window "$pid" "Observation" 10000); then
        pass "$label: Ctrl+O opens the observation window \"Observation\""
        shot_observation "$obs_id" english-observation
      else
        fail "$label: Ctrl+O opens no window \"Observation\""
      fi
      press "$main_id" F1
      if about_id=$(wait_for_window "$pid" "About..." 10000); then
        pass "$label: F1 opens the about box \"About...\""
        xdotool windowraise "$about_id" 2>/dev/null
        sleep 1
        shot english-about
      else
        fail "$label: F1 opens no window \"About...\""
      fi
    else
      fail "$label: Ok opens no window \"Tirhan.\""
      shot english-no-simulation-window
    fi
  else
    fail "$label: no start dialog \"Input...\""
    shot english-no-start-dialog
  fi
  stop_program
  close_screen
}

new_session plain
titles_in_every_locale
run_scenarios ""
lab_in_the_window ""

if command -v openbox >/dev/null; then
  new_session openbox
  openbox >"$session/openbox.log" 2>&1 &
  wm_pid=$!
  sleep 1
  run_scenarios openbox
  lab_in_the_window openbox
  kill "$wm_pid" 2>/dev/null
else
  echo "skipped: the scenarios under a window manager (openbox is not installed)"
fi

for size in 1024x768 1280x1024; do
  english_windows "$size" ""
  command -v openbox >/dev/null && english_windows "$size" openbox
done

for screen in "1024x768 no-room" "1280x1024 no-room" "1920x1080 room"; do
  observation_on_screen "${screen% *}" "" "${screen#* }"
  command -v openbox >/dev/null && observation_on_screen "${screen% *}" openbox "${screen#* }"
done
for size in 1024x768 1280x1024; do
  lab_run_end "$size" ""
  command -v openbox >/dev/null && lab_run_end "$size" openbox
done

if [ "$failures" -ne 0 ]; then
  echo "$failures failures; screenshots and logs in $work"
  exit 1
fi
echo "all scenarios passed; screenshots in $work"
