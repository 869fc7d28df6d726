#!/usr/bin/env bash
# Uses quillbox.exe's main window and the File Find tool window as a person does, with real X input
# (xdotool) on Wine's virtual desktop, and reads what the screen shows with windowprobe.exe from
# inside Wine. One case per run; tests/host/CMakeLists.txt makes each case of the table a test.
#   xinput_test.sh CASE WINE_RUN PREFIX QUILLBOX_EXE PROBE_EXE
# By hand, after scripts/build-windows.sh win32:
#   bash scripts/wine-session.sh build-win32 ctest --test-dir build-win32 -R XInput -V
set -euo pipefail

# Every case, and what it does.
declare -A cases=(
  # A click on the main window leaves the tool window above it.
  [click-results-list]="click_leaves_tool_window_on_top results-list"
  [click-unsaved-changes]="click_leaves_tool_window_on_top unsaved-changes"
  [click-add]="click_leaves_tool_window_on_top add-button"
  [click-toolbar-file-find]="click_leaves_tool_window_on_top toolbar-file-find"
  # 400 hits on one line of 8 MB: every row is listed, and a row costs its stretch of the line.
  [hits-on-a-line-of-8-mb]="hits_on_a_long_line"
  # A menu of the main window's menu bar, opened and closed, leaves the tool window on the
  # screen: the pixels of its area are those it showed before.
  [menu-bar-leaves-tool-window-on-screen]="menu_bar_leaves_tool_window_on_screen"
  # File Find (Ctrl+F in the main window) brings the tool window back, in front and focused.
  [file-find-after-click-on-main-window]="file_find_brings_tool_window_back buried"
  [file-find-when-minimized]="file_find_brings_tool_window_back minimized"
  [file-find-after-close-box]="file_find_brings_tool_window_back closed"
  # A long search without hits keeps the tool window live: one run of the regex engine that
  # lasts minutes, and a plain search through the pieces of a file of 2000 MiB. The close box
  # stops it as Esc does, Esc stops it also from the main window, and the status bar says so.
  [close-box-during-regex-search]="long_search_answers regex close-box"
  [esc-during-regex-search]="long_search_answers regex escape"
  [esc-in-main-window-during-regex-search]="long_search_answers regex main-window-escape"
  [close-box-during-plain-search]="long_search_answers plain close-box"
  [esc-during-plain-search]="long_search_answers plain escape"
  # Ctrl+F puts the focus in the Search box with its text selected, wherever the focus was.
  [file-find-after-click-in-folder-box]="file_find_focuses_search_box tool-window"
  [file-find-after-click-on-main-window-focuses-search-box]="file_find_focuses_search_box main-window"
  # Enter in the Search box runs Find; Ctrl+Enter makes a line break in the phrase.
  [enter-in-search-box-runs-find]="enter_in_search_box_runs_find"
  # Tab in the main window moves the focus through its controls to the results list.
  [tab-in-main-window-reaches-results-list]="tab_reaches_results_list"
  # Alt+Space opens the window menu wherever the focus is in the tool window.
  [alt-space-in-search-box]="alt_space_opens_window_menu search-box"
  [alt-space-in-folder-box]="alt_space_opens_window_menu folder-box"
  # The viewer: a hit in a file of 40 MB opens with the hit selected and its line in the middle,
  # Esc gives the focus back to the results list on the hit's row, and F4 and Shift+F4 open the
  # next and the previous hit, in the same file or in another.
  [viewer-opens-hit-in-large-file]="viewer_opens_hit_in_large_file"
  [viewer-esc-focuses-results-list]="viewer_esc_focuses_results_list"
  [viewer-f4-steps-through-hits]="viewer_f4_steps_through_hits"
  [viewer-shows-hit-on-a-line-of-8-mb]="viewer_shows_hit_on_a_long_line"
  # "did not find any results" stays above the main window.
  [no-hit-box-after-click-during-search]="no_hit_box_stays_on_top during-search"
  [no-hit-box-after-click-on-main-window]="no_hit_box_stays_on_top after-search"
)

if [ $# -eq 1 ] && [ "$1" = --list ]; then
  printf '%s\n' "${!cases[@]}" | sort
  exit 0
fi
if [ $# -ne 5 ] || [ -z "${cases[$1]:-}" ]; then
  echo "usage: xinput_test.sh CASE WINE_RUN PREFIX QUILLBOX_EXE PROBE_EXE (xinput_test.sh --list)" >&2
  exit 2
fi
case=$1
wineRun=$(realpath "$2")
prefix=$(realpath "$3")
quillboxExe=$(realpath "$4")
probeExe=$(realpath "$5")

# The answer limit of a live window, and how long "stays" is watched.
readonly kAnswerLimitMs=500
readonly kWatchMs=500
# The searches without hits. A regex with a back-reference tries every way of splitting the a's
# before it fails, in one run of the engine: 40 a's take minutes, 30 a's one or two seconds. A
# plain phrase goes through a file in pieces; a sparse file of zeros takes no room on the disk
# and a few seconds to read.
readonly kNoHitPattern='(a|aa)+\1c'
readonly kLongRunAs=40
readonly kShortRunAs=30
readonly kNoHitPhrase='no such phrase'
readonly kZeroFileSize=2000M

work=$(mktemp -d)
quillboxLog=$work/quillbox.log
quillboxWrapper=
probeWrapper=

# --- Failing loudly ----------------------------------------------------------------------------

fail() {
  echo "xinput $case: FAILED: $*" >&2
  if [ -n "$probeWrapper" ]; then
    echo "The screen from the top of the stacking order (windowprobe windows):" >&2
    probe windows | sed 's/^/  /' >&2 || true
  fi
  if [ -s "$quillboxLog" ]; then
    echo "quillbox.exe wrote:" >&2
    sed 's/^/  /' "$quillboxLog" >&2
  fi
  if [ -n "${XINPUT_SCREENSHOTS:-}" ] && command -v import >/dev/null 2>&1; then
    mkdir -p "$XINPUT_SCREENSHOTS"
    import -window root "$XINPUT_SCREENSHOTS/$case.png" && echo "picture: $XINPUT_SCREENSHOTS/$case.png" >&2
  fi
  exit 1
}

# --- The probe -----------------------------------------------------------------------------------

# The probe runs for the whole case and answers one command at a time, through two named pipes
# (plain descriptors, which the subshells of $(...) share).
start_probe() {
  mkfifo "$work/probe.in" "$work/probe.out"
  "$wineRun" "$prefix" "$probeExe" <"$work/probe.in" >"$work/probe.out" 2>"$work/probe.log" &
  probeWrapper=$!
  exec {probeIn}>"$work/probe.in" {probeOut}<"$work/probe.out"
}

# One probe command, its fields as arguments; prints the answer (a list up to its "end").
probe() {
  local IFS=$'\t' line
  printf '%s\n' "$*" >&"$probeIn"
  while IFS= read -r -t 60 line <&"$probeOut"; do
    printf '%s\n' "$line"
    case $1 in
    windows | controls) [ "$line" != end ] || return 0 ;;
    *) return 0 ;;
    esac
  done
  echo "xinput $case: windowprobe.exe did not answer '$*'" >&2
  cat "$work/probe.log" >&2
  return 1
}

field() { cut -f "$1"; }

# The centre of the rectangle LEFT,TOP,RIGHT,BOTTOM: "X Y".
centre_of() {
  local left top right bottom
  IFS=, read -r left top right bottom <<<"$1"
  echo "$(((left + right) / 2)) $(((top + bottom) / 2))"
}

# The rectangle of the first control of CLASS with TEXT in a "controls" answer.
control_rect() {
  awk -F'\t' -v class="$2" -v text="$3" \
    '$1 == "control" && $3 == class && $4 == text { print $5; exit }' <<<"$1"
}

# The edit box beside the label TEXT (in the same row), or else right below it.
edit_by_label() {
  awk -F'\t' -v label="$2" '
    function parse(rect, r) { split(rect, r, ",") }
    $1 == "control" && $3 == "Static" && $4 == label { parse($5, l); found = 1 }
    $1 == "control" && $3 == "Edit" { edits[++n] = $5 }
    END {
      if (!found) exit
      middle = (l[2] + l[4]) / 2
      for (i = 1; i <= n; ++i) { parse(edits[i], e); if (e[2] <= middle && middle <= e[4] && e[1] >= l[3] - 4) { print edits[i]; exit } }
      for (i = 1; i <= n; ++i) { parse(edits[i], e); if (e[2] >= l[4] - 4 && e[2] <= l[4] + 12) { print edits[i]; exit } }
    }' <<<"$1"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# --- Real input ----------------------------------------------------------------------------------

# No --sync: it waits for a motion that never comes when the pointer is already there. The X server
# delivers the press after the motion anyway.
click_at() { xdotool mousemove "$1" "$2" click 1; }
type_text() { xdotool type --delay 15 -- "$1"; }
press() { xdotool key -- "$1"; }
press_escape() { press Escape; }

# Keys go to the window with the X focus. Without a window manager nobody sets it: the desktop
# window takes it, and Wine hands key presses to the Windows window with the focus (moving the X
# focus to an X window of its own inside the desktop, which xdotool's --sync would wait out).
# Wine's screen coordinates are X's when the desktop sits at 0,0 of the screen.
focus_desktop() {
  local desktop geometry
  desktop=$(xdotool search --name 'Wine desktop' | head -n 1)
  [ -n "$desktop" ] || fail "no X window of Wine's virtual desktop"
  geometry=$(xdotool getwindowgeometry --shell "$desktop" | tr '\n' ' ')
  case $geometry in
  *"X=0 Y=0 WIDTH=1280 HEIGHT=800"*) ;;
  *) fail "Wine's virtual desktop is not the 1280x800 screen at 0,0 ($geometry)" ;;
  esac
  xdotool windowfocus "$desktop"
}

# --- The windows ---------------------------------------------------------------------------------

# Each check is named by what it expects (WHAT), which a failure prints.

# Waits for the probe's condition; prints the line of the window that fulfils it.
await() {
  local deadline=$1 what=$2 answer
  shift 2
  answer=$(probe wait "$deadline" "$@")
  [ "$(field 1 <<<"$answer")" = ok ] || fail "$what: not within $deadline ms"
  cut -f 3- <<<"$answer"
}

# Checks that the condition holds all the watch time.
stays() {
  local what=$1 answer
  shift
  answer=$(probe hold "$kWatchMs" "$@")
  [ "$(field 1 <<<"$answer")" = ok ] ||
    fail "$what: no longer after $(field 2 <<<"$answer") ms of $kWatchMs ms"
}

# Checks that the condition holds within the answer limit and from then on all the watch time: a
# window may be restacked a moment after the input that moved another one over it.
settles() {
  local what=$1 answer
  shift
  answer=$(probe wait "$kAnswerLimitMs" "$@")
  [ "$(field 1 <<<"$answer")" = ok ] || fail "$what: not within $kAnswerLimitMs ms"
  stays "$what" "$@"
}

# Starts quillbox.exe with no arguments in the fixture folder and waits for its main window.
start_main_window() {
  await 5000 "no main window of an earlier run is left" none QuillboxMainWindow '*' >/dev/null
  (cd "$work/files" && exec "$wineRun" "$prefix" "$quillboxExe" >"$quillboxLog" 2>&1) &
  quillboxWrapper=$!
  mainWindow=$(await 30000 "quillbox.exe shows its main window" shown QuillboxMainWindow '*')
  focus_desktop
  mainControls=$(probe controls QuillboxMainWindow '*')
}

# File Find from the main window's keys, as the first thing a person does.
open_tool_window() {
  start_main_window
  await 10000 "the main window has the focus" active QuillboxMainWindow '*' >/dev/null
  press ctrl+f
  toolWindow=$(await 10000 "Ctrl+F shows the tool window in its place" steady ToolkitForm 'File Find')
  read -r toolX toolY <<<"$(centre_of "$(field 5 <<<"$toolWindow")")"
  toolControls=$(probe controls ToolkitForm '*')
  await 5000 "the tool window has the focus" active ToolkitForm '*' >/dev/null
  await 5000 "the new tool window is on top under its centre $toolX,$toolY" \
    at "$toolX" "$toolY" ToolkitForm '*' >/dev/null
}

click_close_box() {
  local point
  point=$(probe closebox ToolkitForm '*')
  [ "$(field 1 <<<"$point")" = point ] || fail "the tool window has no close box ($point)"
  click_at $(cut -f 2,3 <<<"$point")
}

# The point of a main window control that a person clicks.
main_window_point() {
  local rect
  case $1 in
  results-list) rect=$(control_rect "$mainControls" SysListView32 '') ;;
  unsaved-changes) rect=$(control_rect "$mainControls" Button '&Unsaved changes') ;;
  add-button) rect=$(control_rect "$mainControls" Button '&Add') ;;
  toolbar-file-find) rect=$(control_rect "$mainControls" ToolbarWindow32 '') ;;
  esac
  [ -n "$rect" ] || fail "no $1 in the main window"
  local left top right bottom
  IFS=, read -r left top right bottom <<<"$rect"
  case $1 in
  # The check box's square, and the toolbar's first button ("File Find").
  unsaved-changes) echo "$((left + 7)) $(((top + bottom) / 2))" ;;
  toolbar-file-find) echo "$((left + 28)) $(((top + bottom) / 2))" ;;
  *) centre_of "$rect" ;;
  esac
}

# A click on the main window, which takes the focus at the press.
click_main_window() {
  local x y
  read -r x y <<<"$(main_window_point "$1")"
  xdotool mousemove "$x" "$y" mousedown 1
  await 5000 "the press on the $1 activates the main window" active QuillboxMainWindow '*' >/dev/null
  xdotool mouseup 1
}

# Types a search without hits into the tool window and presses Find; returns once the window is
# busy. KIND is "regex N" (a regex over N a's) or "plain" (a phrase in a file of zeros).
start_no_hit_search() {
  local kind=$1 rect
  mkdir -p "$work/files/run"
  if [ "$kind" = plain ]; then
    truncate -s "$kZeroFileSize" "$work/files/run/zeros.bin"
  else
    printf '%s c\n' "$(printf "%${2}s" '' | tr ' ' a)" >"$work/files/run/a.txt"
  fi
  rect=$(edit_by_label "$toolControls" Folder)
  [ -n "$rect" ] || fail "no Folder box in the tool window"
  click_at $(centre_of "$rect")
  type_text "Z:$(tr / '\\' <<<"$work/files/run")"
  if [ "$kind" = regex ]; then
    rect=$(control_rect "$toolControls" Button Regex)
    [ -n "$rect" ] || fail "no Regex box in the tool window"
    click_at $(centre_of "$rect")
  fi
  rect=$(edit_by_label "$toolControls" 'Search: ')
  [ -n "$rect" ] || fail "no Search box in the tool window"
  click_at $(centre_of "$rect")
  if [ "$kind" = regex ]; then
    type_text "$kNoHitPattern"
  else
    type_text "$kNoHitPhrase"
  fi
  rect=$(control_rect "$toolControls" Button '&Find')
  [ -n "$rect" ] || fail "no Find button in the tool window"
  click_at $(centre_of "$rect")
  await 5000 "Find makes the tool window busy" shown ToolkitForm 'Busy searching...' >/dev/null
}

# Runs INPUT and fails unless the condition holds within the answer limit.
answers_within_limit() {
  local what=$1 input=$2 start answer elapsed
  shift 2
  start=$(now_ms)
  $input
  answer=$(probe wait 3000 "$@")
  elapsed=$(($(now_ms) - start))
  [ "$(field 1 <<<"$answer")" = ok ] || fail "$what: not within 3000 ms"
  [ "$elapsed" -le "$kAnswerLimitMs" ] ||
    fail "$what: after $elapsed ms, not within $kAnswerLimitMs ms"
  echo "xinput $case: $what: after $elapsed ms"
}

# --- The cases -----------------------------------------------------------------------------------

click_leaves_tool_window_on_top() {
  open_tool_window
  click_main_window "$1"
  settles "after a click on the $1 the tool window is on top under its centre $toolX,$toolY" \
    at "$toolX" "$toolY" ToolkitForm '*'
}

# The picture of the rectangle LEFT,TOP,RIGHT,BOTTOM of the X screen, as a person sees it (the
# probe sees Wine's order of the windows, which the screen may not follow), in FILE.
capture_area() {
  local left top right bottom
  IFS=, read -r left top right bottom <<<"$1"
  import -window root -crop "$((right - left))x$((bottom - top))+$left+$top" +repage "$2" ||
    fail "cannot take a picture of the screen (ImageMagick's import)"
}

# How many pixels of two pictures of the same size differ.
differing_pixels() {
  local count
  count=$(compare -metric AE "$1" "$2" null: 2>&1 >/dev/null || true)
  [[ $count =~ ^[0-9]+$ ]] || fail "cannot compare two pictures (ImageMagick's compare): $count"
  echo "$count"
}

# The most memory that quillbox.exe may have in use for the 400 hits on a line of 8 MB: the line read
# once by the plug-in, its copy for the hits, the file's pieces, and the rows. Keeping the whole
# line per row takes 3 GiB (the 32-bit build runs out of memory).
readonly kLongLineMemoryMiB=200

hits_on_a_long_line() {
  mkdir -p "$work/files/long"
  # 400 times 20,000 x's and "needle": 8 MB, no line break.
  local stretch
  stretch="$(printf '%20000s' '' | tr ' ' x)needle"
  for _ in $(seq 400); do printf '%s' "$stretch"; done >"$work/files/long/line.txt"
  open_tool_window
  type_folder long
  type_into_search_box needle >/dev/null
  press Return
  status_says 40000 '400 results'
  local memory
  memory=$(probe memory QuillboxMainWindow '*' | field 2)
  [ "$memory" -ge 0 ] && [ "$memory" -le "$kLongLineMemoryMiB" ] ||
    fail "400 hits on a line of 8 MB took $memory MiB, more than $kLongLineMemoryMiB MiB"
  echo "xinput $case: 400 hits on a line of 8 MB: at most $memory MiB"
}

menu_bar_leaves_tool_window_on_screen() {
  command -v import >/dev/null 2>&1 && command -v compare >/dev/null 2>&1 ||
    fail "ImageMagick is missing: bash scripts/install-deps.sh --windows"
  open_tool_window
  local toolRect mainLeft mainTop before after changed total
  toolRect=$(field 5 <<<"$toolWindow")
  IFS=, read -r mainLeft mainTop _ <<<"$(field 5 <<<"$mainWindow")"
  click_main_window results-list
  settles "after a click on the results list the tool window is on top" at "$toolX" "$toolY" \
    ToolkitForm '*'
  capture_area "$toolRect" "$work/before.png"
  press ctrl+f
  await 3000 "Ctrl+F gives the tool window the focus again" active ToolkitForm '*' >/dev/null
  # The File menu, under the first item of the menu bar, closed with Esc and Esc.
  click_at $((mainLeft + 17)) $((mainTop + 33))
  await 3000 "a click on the menu bar opens the File menu" shown '#32768' '*' >/dev/null
  press_escape
  press_escape
  await 3000 "Esc, Esc closes the menu" none '#32768' '*' >/dev/null
  click_main_window results-list
  settles "after the menu the tool window is on top for the probe" at "$toolX" "$toolY" \
    ToolkitForm '*'
  capture_area "$toolRect" "$work/after.png"
  changed=$(differing_pixels "$work/before.png" "$work/after.png")
  IFS=, read -r left top right bottom <<<"$toolRect"
  total=$(((right - left) * (bottom - top)))
  # The caret and the focus outline may differ; a window covered by the main window's editors
  # and results list differs in most of its pixels.
  [ $((changed * 100)) -le $((total * 2)) ] ||
    fail "after the menu the screen shows the tool window's area with $changed of $total pixels changed"
  echo "xinput $case: $changed of $total pixels of the tool window's area changed"
}

file_find_brings_tool_window_back() {
  open_tool_window
  case $1 in
  buried) ;;
  # A person minimizes it from its window menu; the probe does it directly, so that this case
  # does not hang on that menu.
  minimized) probe minimize ToolkitForm '*' >/dev/null ;;
  closed)
    click_close_box
    await 3000 "the close box hides the tool window" none ToolkitForm '*' >/dev/null
    ;;
  esac
  click_main_window results-list
  press ctrl+f
  await 3000 "Ctrl+F brings the $1 tool window back in front" at "$toolX" "$toolY" \
    ToolkitForm '*' >/dev/null
  stays "Ctrl+F brings the $1 tool window back in front" at "$toolX" "$toolY" ToolkitForm '*'
  await 5000 "Ctrl+F gives the $1 tool window the focus" active ToolkitForm '*' >/dev/null
}

# The main window's status bar says TEXT within MS milliseconds.
status_says() {
  await "$1" "the status bar says '$2'" says QuillboxMainWindow '*' msctls_statusbar32 "$2" >/dev/null
}

long_search_answers() {
  open_tool_window
  if [ "$1" = regex ]; then
    start_no_hit_search regex "$kLongRunAs"
  else
    start_no_hit_search plain
  fi
  case $2 in
  close-box)
    answers_within_limit "the close box hides the busy tool window" click_close_box \
      none ToolkitForm '*'
    # Hidden, the window is no longer busy: the search stopped at its next check point.
    status_says 3000 'Stopped: 0 results'
    press ctrl+f
    await 3000 "Ctrl+F brings the stopped tool window back idle" shown ToolkitForm 'File Find' \
      >/dev/null
    ;;
  escape)
    answers_within_limit "Esc stops the search" press_escape shown ToolkitForm 'File Find'
    status_says 3000 'Stopped: 0 results'
    ;;
  main-window-escape)
    click_main_window results-list
    answers_within_limit "Esc in the main window stops the search" press_escape \
      shown ToolkitForm 'File Find'
    status_says 3000 'Stopped: 0 results'
    ;;
  esac
  stays "no box follows a stopped search" none '#32770' '*'
}

# Types PHRASE into the Search box; prints the box's rectangle.
type_into_search_box() {
  local rect
  rect=$(edit_by_label "$toolControls" 'Search: ')
  [ -n "$rect" ] || fail "no Search box in the tool window"
  click_at $(centre_of "$rect")
  type_text "$1"
  echo "$rect"
}

file_find_focuses_search_box() {
  open_tool_window
  local search folder focus
  search=$(type_into_search_box alpha)
  folder=$(edit_by_label "$toolControls" Folder)
  [ -n "$folder" ] || fail "no Folder box in the tool window"
  click_at $(centre_of "$folder")
  [ "$1" = tool-window ] || click_main_window results-list
  press ctrl+f
  await 3000 "Ctrl+F puts the focus in the Search box" focusat $(centre_of "$search") >/dev/null
  # "focus HWND CLASS RECT START END LENGTH": the whole of "alpha" selected.
  focus=$(probe focus)
  [ "$(cut -f 5-7 <<<"$focus")" = $'0\t5\t5' ] ||
    fail "Ctrl+F selects the Search box's text 'alpha': the focus is $focus"
  # Typed text replaces the phrase, in the Search box.
  type_text beta
  await 3000 "typing after Ctrl+F replaces the phrase" focusat $(centre_of "$search") >/dev/null
  focus=$(probe focus)
  [ "$(cut -f 5-7 <<<"$focus")" = $'4\t4\t4' ] ||
    fail "typing after Ctrl+F replaces the phrase with 'beta': the focus is $focus"
}

# Types the folder FILES/NAME into the tool window's Folder box.
type_folder() {
  local rect
  rect=$(edit_by_label "$toolControls" Folder)
  [ -n "$rect" ] || fail "no Folder box in the tool window"
  click_at $(centre_of "$rect")
  type_text "Z:$(tr / '\\' <<<"$work/files/$1")"
}

enter_in_search_box_runs_find() {
  mkdir -p "$work/files/lines"
  printf 'alpha\nbeta\n' >"$work/files/lines/a.txt"
  printf 'alpha alone\n' >"$work/files/lines/b.txt"
  open_tool_window
  type_folder lines
  local search
  search=$(type_into_search_box alpha)
  press Return
  status_says 5000 '2 results'
  # The phrase "alpha", line break, "beta" is found once, across the line break of a.txt.
  click_at $(centre_of "$search")
  press End
  press ctrl+Return
  type_text beta
  local focus
  focus=$(probe focus)
  [ "$(cut -f 7 <<<"$focus")" = 11 ] ||
    fail "Ctrl+Enter makes a line break: the Search box holds 'alpha' CR LF 'beta': $focus"
  status_says 1000 '2 results'
  press Return
  status_says 5000 '1 result'
}

tab_reaches_results_list() {
  start_main_window
  local rect class
  rect=$(control_rect "$mainControls" Edit '')
  [ -n "$rect" ] || fail "no editor-name field in the main window"
  click_at $(centre_of "$rect")
  await 3000 "a click puts the focus in the editor-name field" focusat $(centre_of "$rect") >/dev/null
  # The field, Add, Browse..., Remove, Unsaved changes, the results list: a few presses at most.
  for _ in $(seq 8); do
    press Tab
    class=$(probe focus | field 3)
    if [ "$class" = SysListView32 ]; then
      echo "xinput $case: Tab reached the results list"
      return 0
    fi
  done
  fail "8 presses of Tab from the editor-name field do not reach the results list (the focus: $class)"
}

alt_space_opens_window_menu() {
  open_tool_window
  local rect
  case $1 in
  search-box) rect=$(edit_by_label "$toolControls" 'Search: ') ;;
  folder-box) rect=$(edit_by_label "$toolControls" Folder) ;;
  esac
  [ -n "$rect" ] || fail "no $1 in the tool window"
  click_at $(centre_of "$rect")
  press alt+space
  await 3000 "Alt+Space in the $1 opens the window menu" shown '#32768' '*' >/dev/null
  stays "Alt+Space does not run Find: no box comes up" none '#32770' '*'
  stays "Alt+Space does not run Find: the caption stays 'File Find'" shown ToolkitForm 'File Find'
}

no_hit_box_stays_on_top() {
  open_tool_window
  start_no_hit_search regex "$kShortRunAs"
  [ "$1" = after-search ] || click_main_window results-list
  local box boxX boxY
  box=$(await 60000 "the search ends in a box" steady '#32770' '*')
  [ "$1" = during-search ] || click_main_window results-list
  read -r boxX boxY <<<"$(centre_of "$(field 5 <<<"$box")")"
  settles "the box '$(field 4 <<<"$box")' is on top under its centre $boxX,$boxY" \
    at "$boxX" "$boxY" '#32770' '*'
}

# The viewer's files: big.txt, 800,000 lines of 50 bytes (40 MB) with "needle" on three lines far
# apart, and with "small" small.txt beside it, with one hit. The text of each hit's line, in the
# order of big.txt.
readonly kBigLines=800000
readonly kBigHitLines="1001 400001 799001"
readonly kSmallHitText='needle in small.txt'

big_hit_text() { echo "needle on line $1 of big.txt"; }

make_viewer_files() {
  mkdir -p "$work/files/view"
  awk -v lines="$kBigLines" -v hits="$kBigHitLines" 'BEGIN {
    split(hits, list, " ")
    for (k in list) hit[list[k]] = 1
    for (i = 1; i <= lines; ++i)
      print ((i in hit) ? "needle on line " i " of big.txt" : "filler line of fifty bytes, no hit here at all...")
  }' >"$work/files/view/big.txt"
  [ "$1" != small ] || printf 'one\n%s\n' "$kSmallHitText" >"$work/files/view/small.txt"
}

# Finds "needle" in the viewer's files (FILES: "big" or "small" as make_viewer_files takes it),
# and focuses row ROW (from 0) of the results list with the keys; the viewer's Enter is the
# caller's.
viewer_search_and_focus_row() {
  local files=$1 row=$2
  make_viewer_files "$files"
  open_tool_window
  type_folder view
  type_into_search_box needle >/dev/null
  press Return
  status_says 40000 "$([ "$files" = small ] && echo 4 || echo 3) results"
  click_main_window results-list
  press Home
  for _ in $(seq "$row"); do press Down; done
}

# The viewer's edit control: "edit START END LINE FIRST Y HEIGHT X WIDTH TEXT".
viewer_edit() { probe edit QuillboxResultViewer '*'; }

# Waits until the viewer shows a hit whose line is TEXT, selected (the 6 chars of "needle"); a
# hit of big.txt must stand in the middle third of the text box. The deadline only ends a hang:
# how fast the viewer opens is measured by hand.
viewer_shows_line() {
  local text=$1 edit=
  await 30000 "the viewer is shown" shown QuillboxResultViewer '*' >/dev/null
  for _ in $(seq 300); do
    edit=$(viewer_edit)
    [ "$(field 10 <<<"$edit")" != "$text" ] || break
    sleep 0.1
  done
  [ "$(field 10 <<<"$edit")" = "$text" ] ||
    fail "the viewer shows the hit's line '$text': $edit ($(field 10 <<<"$edit" | od -c | head -3))"
  local start end y height
  IFS=$'\t' read -r _ start end _ _ y height _ <<<"$edit"
  [ $((end - start)) -eq 6 ] || fail "the viewer selects the hit 'needle' on '$text': $edit"
  if [[ $text == *big.txt ]]; then
    [ $((y * 3)) -ge "$height" ] && [ $((y * 3)) -le $((height * 2)) ] ||
      fail "the hit's line '$text' stands in the middle of the viewer: $edit"
  fi
}

viewer_opens_hit_in_large_file() {
  viewer_search_and_focus_row big 1
  local start window caption
  start=$(now_ms)
  press Return
  viewer_shows_line "$(big_hit_text 400001)"
  echo "xinput $case: the hit on line 400001 of 40 MB shown after $(($(now_ms) - start)) ms"
  window=$(await 3000 "the viewer is shown" shown QuillboxResultViewer '*')
  caption=$(field 4 <<<"$window")
  [[ $caption == *'big.txt - line 400001 (lines '*' shown, read-only)' ]] ||
    fail "the viewer's caption names the hit's line and the lines shown: '$caption'"
  await 3000 "the viewer has the focus" active QuillboxResultViewer '*' >/dev/null
}

viewer_esc_focuses_results_list() {
  viewer_search_and_focus_row big 1
  press Return
  viewer_shows_line "$(big_hit_text 400001)"
  press_escape
  await 3000 "Esc closes the viewer" none QuillboxResultViewer '*' >/dev/null
  await 3000 "the main window has the focus after Esc" active QuillboxMainWindow '*' >/dev/null
  local focus
  focus=$(probe focus)
  # "focus HWND CLASS RECT START END LENGTH": the list's focused and selected row.
  [ "$(cut -f 3,5,6 <<<"$focus")" = $'SysListView32\t1\t1' ] ||
    fail "after Esc the focus is on the results list, on the hit's row 1: $focus"
}

# A hit in the middle of a line of 8 MB: the hit's char lies inside the text box, where it is
# drawn (a text box draws nothing right of 32,767 pixels), and the caption says that only part
# of the line is shown.
viewer_shows_hit_on_a_long_line() {
  mkdir -p "$work/files/long"
  {
    head -c 4000000 /dev/zero | tr '\0' x
    printf needle
    head -c 4000000 /dev/zero | tr '\0' y
    echo
  } >"$work/files/long/line.txt"
  open_tool_window
  type_folder long
  type_into_search_box needle >/dev/null
  press Return
  status_says 40000 '1 result'
  click_main_window results-list
  press Home
  press Return
  local window edit start end x width y height
  window=$(await 30000 "the viewer is shown" shown QuillboxResultViewer '*')
  [[ $(field 4 <<<"$window") == *'line.txt - line 1 (part of line 1 shown, read-only)' ]] ||
    fail "the viewer's caption says that part of the line is shown: $(field 4 <<<"$window")"
  edit=$(viewer_edit)
  IFS=$'\t' read -r _ start end _ _ y height x width _ <<<"$edit"
  [ $((end - start)) -eq 6 ] || fail "the viewer selects the hit 'needle': $(cut -f 1-9 <<<"$edit")"
  [ "$x" -ge 0 ] && [ "$x" -lt "$width" ] && [ "$y" -ge 0 ] && [ "$y" -lt "$height" ] ||
    fail "the hit lies inside the viewer's text box: $(cut -f 1-9 <<<"$edit")"
}

# F4 from the first row to the last, one more F4 that goes nowhere, and Shift+F4 back one. The
# folder's files come in the order the system lists them: small.txt before or after big.txt.
viewer_f4_steps_through_hits() {
  viewer_search_and_focus_row small 0
  press Return
  local first line seen=()
  await 30000 "the viewer is shown" shown QuillboxResultViewer '*' >/dev/null
  for _ in $(seq 300); do
    first=$(field 10 <<<"$(viewer_edit)")
    [ -z "$first" ] || break
    sleep 0.1
  done
  if [ "$first" = "$kSmallHitText" ]; then
    local order=("$kSmallHitText")
    for line in $kBigHitLines; do order+=("$(big_hit_text "$line")"); done
  else
    local order=()
    for line in $kBigHitLines; do order+=("$(big_hit_text "$line")"); done
    order+=("$kSmallHitText")
  fi
  viewer_shows_line "${order[0]}"
  for next in 1 2 3; do
    press F4
    viewer_shows_line "${order[$next]}"
  done
  press F4
  stays "F4 on the last hit keeps the viewer" shown QuillboxResultViewer '*'
  [ "$(field 10 <<<"$(viewer_edit)")" = "${order[3]}" ] ||
    fail "F4 on the last hit keeps it: $(viewer_edit)"
  press shift+F4
  viewer_shows_line "${order[2]}"
  echo "xinput $case: F4 and Shift+F4 went through: ${order[*]}"
}

# --- Setting up and cleaning up ------------------------------------------------------------------

# The process that wine-run.sh started, then the wrapper itself; by their ids.
stop_wrapper() {
  local wrapper=$1 program
  program=$(ps -o pid= --ppid "$wrapper" 2>/dev/null || true)
  for pid in $program $wrapper; do
    kill "$pid" 2>/dev/null || true
  done
  for _ in $(seq 30); do
    kill -0 "$wrapper" 2>/dev/null || break
    sleep 0.1
  done
  for pid in $program $wrapper; do
    kill -KILL "$pid" 2>/dev/null || true
  done
  wait "$wrapper" 2>/dev/null || true
}

cleanup() {
  [ -z "$quillboxWrapper" ] || stop_wrapper "$quillboxWrapper"
  [ -z "$probeWrapper" ] || stop_wrapper "$probeWrapper"
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

[ -n "${DISPLAY:-}" ] || fail "no X display: run it through scripts/run-windows-tests.sh or scripts/wine-session.sh"
command -v xdotool >/dev/null 2>&1 || fail "xdotool is missing: bash scripts/install-deps.sh --windows"
mkdir -p "$work/files"
start_probe
${cases[$case]}
echo "xinput $case: passed"
