#!/usr/bin/env bash
# The list controls gallery under Wine, driven by xdotool as a user would: typing into the long
# combo box completes and pages, the own scroll bar shows the top, the bottom and the middle,
# the drop panel opens and closes by F4, its button and a click outside, the item tip shows a
# wide name, and the check-box list takes a check. The window title reports the controls'
# state. Screenshots go to the folder given.
#   gallery_e2e.sh <kx_gallery.exe> <screenshot folder>
set -euo pipefail
EXE=$1
SHOTS=$2
mkdir -p "$SHOTS"
LOG=$SHOTS/gallery.log
: >"$LOG"
: "${DISPLAY:?needs an X display}"

# Wine's session processes must not inherit our output.
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
wine "$EXE" >"$SHOTS/gallery.out" 2>&1 </dev/null &
GALLERY=$!
W=
finish() {
  [ -n "$W" ] && xdotool windowclose "$W" >/dev/null 2>&1 || true
  for _ in $(seq 1 100); do kill -0 "$GALLERY" 2>/dev/null || break; sleep 0.1; done
  kill "$GALLERY" 2>/dev/null || true
}
trap finish EXIT

fail() {
  echo "FAILED: $*" | tee -a "$LOG" >&2
  echo "title: $(title)" >&2
  import -window root "$SHOTS/gallery_failure.png" 2>/dev/null || true
  exit 1
}
title() { xdotool getwindowname "$W" 2>/dev/null || true; }
field() { title | tr '|' '\n' | sed -n "s/^$1=//p"; }
# Waits up to 30 s for the title to match an extended regular expression.
wait_title() {
  local i
  for i in $(seq 1 300); do
    title | grep -Eq -- "$1" && return 0
    sleep 0.1
  done
  fail "title never matched $1"
}
rect() { field "$1" | tr ',' ' '; }
# The screen once it has painted: taken when two looks in a row, a fifth of a second apart,
# show the same pixels.
shot() {
  local previous="" current
  for _ in $(seq 1 50); do
    current=$(import -window root rgb:- 2>/dev/null | md5sum)
    [ "$current" = "$previous" ] && break
    previous=$current
    sleep 0.2
  done
  import -window root "$SHOTS/$1.png"
}

for _ in $(seq 1 600); do
  W=$(xdotool search --name '^KX Gallery' 2>/dev/null | head -1 || true)
  [ -n "$W" ] && break
  sleep 0.1
done
[ -n "$W" ] || fail "the gallery window did not appear"
wait_title '\|open=000\|'
xdotool windowactivate --sync "$W" >/dev/null 2>&1 || true
xdotool windowfocus --sync "$W"

# Typing: one pause, one search, the completion in the edit.
xdotool type --delay 80 smi
wait_title '\|long=SMITH,ADA 00019\|'
# The completed part is selected, so the next key replaces it.
wait_title '\|sel=3,15\|'
wait_title '\|requests=1\|'
echo "typed smi: $(field long)" >>"$LOG"

# F4 opens the long list, F4 closes it.
xdotool key F4
wait_title '\|open=010\|'
# Five rows of the height the control gives each, and 5 more.
[ "$(field lh)" -eq $((5 * $(field lih) + 5)) ] ||
  fail "the long list is $(field lh) high with rows of $(field lih)"
shot gallery_long_list
read -r L T R B < <(rect sb)
X=$(((L + R) / 2))
ARROW=$((R - L))
drag_to() {  # the thumb from where it is to y
  local pos y0
  pos=$(field pos)
  y0=$((T + ARROW + pos * (B - T - 3 * ARROW) / 100 + ARROW / 2))
  xdotool mousemove "$X" "$y0" mousedown 1 mousemove "$X" $(((y0 + $1) / 2)) mousemove "$X" "$1" mouseup 1
}
drag_to $((B - ARROW - 1))
wait_title '\|top=ZIMMER,'
echo "thumb at the bottom: $(field top)" >>"$LOG"
drag_to $((T + ARROW))
wait_title '\|top=AARON,ADA 00000\|'
echo "thumb at the top: $(field top)" >>"$LOG"
drag_to $(((T + B) / 2))
wait_title '\|top=[H-N][A-Z]*,'
echo "thumb in the middle: $(field top) at $(field pos)" >>"$LOG"
xdotool key F4
wait_title '\|open=000\|'

# The drop button opens it; a click outside closes it.
read -r L T R B < <(rect btn)
xdotool mousemove $(((L + R) / 2)) $(((T + B) / 2)) click 1
wait_title '\|open=010\|'
read -r L T R B < <(field sbtn | tr ',' ' ')
xdotool mousemove 300 380 click 1
wait_title '\|open=000\|'

# The short list: a wide name shows whole in the item tip.
read -r L T R B < <(rect sbtn)
xdotool mousemove $(((L + R) / 2)) $(((T + B) / 2)) click 1
wait_title '\|open=100\|'
read -r L T R B < <(rect slist)
IH=$(field ih)
xdotool mousemove $((L + 30)) $((T + 3 * IH + IH / 2))
sleep 0.2
xdotool mousemove $((L + 31)) $((T + 3 * IH + IH / 2))
wait_title '\|tip=3\|'
# Four more than the text, as the tip measured it in the list's font.
[ "$(field tipw)" -eq $(($(field textw) + 4)) ] ||
  fail "the tip is $(field tipw) wide for a text of $(field textw)"
shot gallery_short_list_tip
echo "tip over the wide name" >>"$LOG"
# Ten programs in eight rows: the list's own scroll bar scrolls while the panel holds the mouse.
xdotool mousemove $((R - 8)) $((B - 8)) click 1
wait_title '\|stop=1\|'
wait_title '\|open=100\|'
echo "short list scrolled by its scroll bar" >>"$LOG"
xdotool key Escape
xdotool mousemove 300 380 click 1
wait_title '\|open=000\|'

# The check-box list: check the second item and take it with OK.
read -r L T R B < <(rect cbtn)
xdotool mousemove $(((L + R) / 2)) $(((T + B) / 2)) click 1
wait_title '\|open=001\|'
read -r L T R B < <(rect clist)
IH=$(field ih)
xdotool mousemove $((L + 6)) $((T + IH + IH / 2)) click 1
wait_title '\|check=AFTERNOON\|'
shot gallery_check_list
xdotool mousemove $((L + 10)) $((B + 10)) click 1
wait_title '\|open=000\|'
wait_title '\|check=AFTERNOON\|'
echo "checked: $(field check)" >>"$LOG"
echo "gallery e2e passed; screenshots in $SHOTS"
