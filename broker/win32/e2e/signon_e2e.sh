#!/bin/bash
# End to end: kestro-call.exe signs on through the sign-on windows under Wine against a real
# kestro-sim, and xdotool is the user at the keyboard.
#   signon_e2e.sh KESTRO-CALL.EXE KESTRO-SIM SCREENSHOT-FOLDER 32|64
# The last argument is the program's bitness: its registry view, which "reg" is told to use.
# Exit 77 (skipped) when the native kestro-sim or the display is missing.
set -u
CALL=$1
SIM=$2
SHOTS=$3
VIEW=/reg:${4:-32}
[ -x "$SIM" ] || { echo "no kestro-sim at $SIM: build the native tree"; exit 77; }
[ -n "${DISPLAY:-}" ] || { echo "no display"; exit 77; }
command -v xdotool >/dev/null || { echo "no xdotool"; exit 77; }

WORK=$(mktemp -d)
SIM_PID=
cleanup() {
  [ -n "$SIM_PID" ] && kill "$SIM_PID" 2>/dev/null && wait "$SIM_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT
# Failures are counted in a file: window() runs in a command substitution, whose variables
# do not reach this shell, and whose output is the window id only.
fail() {
  echo "FAIL: $*" >&2
  echo "$*" >>"$WORK/fails"
}
mkdir -p "$SHOTS"

# Wine's session processes must not inherit the test runner's output pipe.
wine cmd /c exit >/dev/null 2>&1 </dev/null

cat >"$WORK/settings" <<SETTINGS
pwhash = minimal
intro = Welcome to the simulator|Authorised users only
clinician.access = CLIN1234
clinician.verify = CLIN1234!
clinician.auto-signon = 0
clinician.message = Good morning|You last signed on yesterday
newcode.access = NEWC1234
newcode.verify = NEWC1234!
divisions.access = DIVS1234
divisions.verify = DIVS1234!
SETTINGS
"$SIM" --db "$WORK/db.sqlite" --seed demo --settings "$WORK/settings" --listen 127.0.0.1:0 \
  --port-file "$WORK/port" --log "$WORK/sim.log" >/dev/null 2>&1 </dev/null &
SIM_PID=$!
for _ in $(seq 1 400); do
  [ -s "$WORK/port" ] && break
  sleep 0.05
done
PORT=$(cat "$WORK/port" 2>/dev/null)
[ -n "$PORT" ] || { echo "kestro-sim did not start"; cat "$WORK/sim.log"; exit 1; }

# The newest visible window with this exact title, waiting up to 60 s.
window() {
  local id
  id=$(timeout 60 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | tail -1)
  [ -n "$id" ] || fail "no window '$1'"
  echo "$id"
}
focus() { [ -n "$1" ] && xdotool windowfocus --sync "$1" 2>/dev/null; }
type_in() { xdotool type --delay 40 "$1"; }
key() { xdotool key --delay 40 "$@"; }
shot() { [ -n "$1" ] && import -window "$1" "$SHOTS/$2.png" 2>/dev/null; }
# Waits until the window with this id is gone.
gone() {
  for _ in $(seq 1 600); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name "^$2\$" 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.05
  done
  fail "window '$2' stayed"
}
start_call() {
  timeout 180 wine "$CALL" --windows --server 127.0.0.1 --port "$PORT" --context "KX SIM TESTS" \
    "KXSIM ECHO" ABC >"$WORK/out" 2>"$WORK/err" </dev/null &
  CALL_PID=$!
}
# Waits for kestro-call and checks its exit code.
finish_call() {
  wait "$CALL_PID"
  local rc=$?
  [ "$rc" -eq "$1" ] || fail "kestro-call ended with $rc, not $1: $(cat "$WORK/err")"
}
reg_value() {
  wine reg query 'HKLM\Software\Kestro\Signon' $VIEW /v "$1" 2>/dev/null </dev/null |
    tr -d '\r' | awk -v n="$1" '$1 == n { print $3 }'
}

wine reg delete 'HKLM\Software\Kestro\Signon' $VIEW /f >/dev/null 2>&1 </dev/null

echo "== a wrong code, then the right codes and the sign-on message"
start_call
W=$(window "KESTRO Sign-on")
shot "$W" e2e-signon-window
focus "$W"
type_in "clin1234"  # the field turns it upper case
key Tab
type_in "WRONG99!"
key Return
B=$(window "Warning")
shot "$B" e2e-wrong-code-warning
focus "$B"
key Return
gone "$B" "Warning"
focus "$W"
type_in "clin1234"  # the focus is back in the access code field, both fields empty
key Tab
type_in "CLIN1234!"
key Return
M=$(window "Signon Message")
shot "$M" e2e-signon-message
focus "$M"
key Return
finish_call 0
grep -q "ABC" "$WORK/out" || fail "no echo in: $(cat "$WORK/out")"
[ "$(reg_value SignonPos)" = "0" ] || fail "SignonPos is '$(reg_value SignonPos)'"
[ "$(reg_value SignonSiz)" = "0" ] || fail "SignonSiz is '$(reg_value SignonSiz)'"
[ "$(reg_value IntroBackClr)" = "0" ] || fail "IntroBackClr is '$(reg_value IntroBackClr)'"
wine reg query 'HKLM\Software\Kestro\Signon' $VIEW /v IntroTextFont 2>/dev/null </dev/null |
  grep -q 'System^14' || fail "IntroTextFont is not System^14"

echo "== a forced change of the verify code: the same code, a mismatch, then success"
start_call
W=$(window "KESTRO Sign-on")
focus "$W"
type_in "NEWC1234"
key Tab
type_in "NEWC1234!"
key Return
B=$(window "Warning")
focus "$B"
key Return
D=$(window "Change KESTRO Verify Code")
focus "$D"
type_in "NEWC1234!"  # the focus starts in the new code: the old one is given
key Tab
type_in "NEWC1234!"
key Return
B=$(window "kestro-call")
shot "$B" e2e-same-code
focus "$B"
key Return
gone "$B" "kestro-call"
focus "$D"
type_in "BETTER99!"
key Tab
type_in "BETTER98!"
shot "$D" e2e-change-verify-code
key Return
B=$(window "kestro-call")
focus "$B"
key Return
gone "$B" "kestro-call"
focus "$D"
type_in "BETTER99!"  # only the confirmation was emptied, and it has the focus
key Return
B=$(window "kestro-call")
focus "$B"
key Return
finish_call 0
grep -q "ABC" "$WORK/out" || fail "no echo after the change: $(cat "$WORK/err")"

echo "== a division choice"
start_call
W=$(window "KESTRO Sign-on")
focus "$W"
type_in "DIVS1234"
key Tab
type_in "DIVS1234!"
key Return
D=$(window "Select Division")
shot "$D" e2e-select-division
focus "$D"
key Return  # nothing selected yet
B=$(window "kestro-call")
focus "$B"
key Return
gone "$B" "kestro-call"
focus "$D"
key Down Return
finish_call 0
grep -q "ABC" "$WORK/out" || fail "no echo after the division: $(cat "$WORK/err")"

echo "== Cancel, with remembered settings"
wine reg add 'HKLM\Software\Kestro\Signon' $VIEW /v SignonPos /d 2 /f >/dev/null 2>&1 </dev/null
wine reg add 'HKLM\Software\Kestro\Signon' $VIEW /v SignonSiz /d '2^640^480' /f >/dev/null 2>&1 </dev/null
farewells=$(grep -c farewell "$WORK/sim.log")
start_call
W=$(window "KESTRO Sign-on")
shot "$W" e2e-signon-640x480
focus "$W"
type_in "CLIN1234"
key Escape
finish_call 1
grep -q "Sign-on was not completed." "$WORK/err" || fail "no sign-on error: $(cat "$WORK/err")"
[ "$(grep -c farewell "$WORK/sim.log")" -eq $((farewells + 1)) ] ||
  fail "the cancelled connection was not closed with the farewell"
[ "$(reg_value SignonSiz)" = "2^640^480" ] || fail "SignonSiz is '$(reg_value SignonSiz)'"
reg_value SignonPos | grep -Eq '^2\^[0-9]+\^[0-9]+$' || fail "SignonPos is '$(reg_value SignonPos)'"

echo "== the codes are nowhere"
wine reg query 'HKLM\Software\Kestro' $VIEW /s >"$WORK/reg.txt" 2>/dev/null </dev/null
grep -q SignonPos "$WORK/reg.txt" || fail "the registry could not be read"
for code in CLIN1234 NEWC1234 BETTER99 DIVS1234 WRONG99; do
  grep -q "$code" "$WORK/reg.txt" "$WORK/sim.log" "$WORK/out" && fail "$code written somewhere"
done

[ ! -s "$WORK/fails" ] && echo "all scenarios passed" && exit 0
echo "--- kestro-sim log"; tail -30 "$WORK/sim.log"
exit 1
