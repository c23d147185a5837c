#!/usr/bin/env bash
# A newcomer's first run, end to end, in a real X server (Xvfb), driven by
# the keyboard alone with xdotool; the clipboard is read with xclip.
#
#  1. the built program is copied into an empty folder and started;
#  2. two entries are typed into the register tab and added with its button;
#  3. the list is saved (the information box is confirmed with Enter);
#  4. the program is closed with its "終了" button;
#  5. it is started again, the second entry is picked on the input tab and
#     the ID copy button is pressed: the X clipboard must hold that ID;
#  6. a second copy started on the same folder meanwhile must be turned
#     away with a message and leave the data file as it was;
#  7. each tab is shown at its size (input, register, password), a take-out
#     password is set and the export's save dialog is opened and cancelled;
#     the program is closed from the File menu;
#  8. with "ClipboardClearSeconds" and "IdleLockSeconds" shortened in the
#     data file, a copied password must leave the X clipboard by itself, and
#     once a logon password is set the window must lock itself when left
#     alone (450 x 450) and open again with that password.
# A screenshot of each step goes to the shot folder; their paths are printed.
#
# Environment: BM_E2E_PROGRAM (default build/default/bin/brindlemoor),
# BM_E2E_SHOTS (default build/e2e-shots).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

program=${BM_E2E_PROGRAM:-build/default/bin/brindlemoor}
shots=${BM_E2E_SHOTS:-build/e2e-shots}
case $shots in /*) ;; *) shots=$root/$shots ;; esac
for tool in Xvfb xdotool xclip xwininfo import sha256sum; do
    command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (tools/setup-debian.sh)"; exit 1; }
done
[ -x "$program" ] || { echo "e2e: $program not built (make build)"; exit 1; }

started=$SECONDS
work=$(mktemp -d /tmp/bm-e2e-XXXXXX)
folder=$work/program  # the empty folder the program is copied into
mkdir "$folder"
cp "$program" "$folder/brindlemoor"
data=$folder/Korvanblik121126.inf
rm -rf "$shots"
mkdir -p "$shots"

pids=()
xvfb=
cleanup() {
    local p
    # start_program runs in a subshell ($(...)): its pids come from the file.
    for p in "${pids[@]}" $(cat "$work/pids" 2>/dev/null); do kill "$p" 2>/dev/null || true; done
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "e2e FAILED: $*"
    shot "failure" || true
    echo "e2e: program folder: $(ls -A "$folder" | tr '\n' ' ')"
    echo "e2e: program output:"
    sed 's/^/    /' "$work/program.log" 2>/dev/null || true
    echo "e2e: screenshots in $shots"
    exit 1
}

# ---- X server -------------------------------------------------------------
# Xvfb picks a free display number itself and writes it once it listens.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { cat "$work/xvfb.log"; echo "e2e: Xvfb did not start"; exit 1; }
export DISPLAY=":$(tr -dc 0-9 <"$work/display")"
xwininfo -root >/dev/null 2>&1 || { cat "$work/xvfb.log"; echo "e2e: cannot reach $DISPLAY"; exit 1; }
unset XDG_RUNTIME_DIR || true
export QT_QPA_PLATFORM=xcb

# ---- helpers --------------------------------------------------------------
step=0
shot() {
    step=$((step + 1))
    local f
    f=$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")
    import -window root "$f" 2>/dev/null && echo "e2e: screenshot $f"
}

# The window alone, at the size it has.
shot_window() {
    step=$((step + 1))
    local f
    f=$(printf '%s/%02d-%s.png' "$shots" "$step" "$1")
    import -window "$2" "$f" 2>/dev/null && echo "e2e: screenshot $f"
}

# Viewable top-level windows of a process whose name matches a pattern.
windows_of() {
    local pid=$1 pattern=$2 w
    for w in $(xdotool search --pid "$pid" 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        xwininfo -id "$w" 2>/dev/null | head -2 | grep -q -- "$pattern" && echo "$w"
    done
    return 0
}

# Waits (up to 20 s) for such a window and prints its id.
wait_window() {
    local pid=$1 pattern=$2 w
    for _ in $(seq 200); do
        w=$(windows_of "$pid" "$pattern" | head -1)
        if [ -n "$w" ]; then
            sleep 0.3  # let it draw
            echo "$w"
            return 0
        fi
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

wait_no_window() {
    local pid=$1 pattern=$2
    for _ in $(seq 100); do
        [ -n "$(windows_of "$pid" "$pattern")" ] || return 0
        sleep 0.1
    done
    return 1
}

wait_exit() {
    local pid=$1
    for _ in $(seq 150); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
        sleep 0.1
    done
    return 1
}

wait_file() {
    for _ in $(seq 100); do
        [ -s "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Number of keys in the data file's [Site] section.
site_count() {
    tr -d '\r' <"$data" | awk '/^\[/ { in_site = ($0 == "[Site]") } in_site && /=/ { n++ } END { print n + 0 }'
}

# Without a window manager the X input focus is set directly.
focus() {
    timeout 5 xdotool windowfocus --sync "$1" || xdotool windowfocus "$1"
    sleep 0.2
}
key() {
    xdotool key --delay 80 "$@"
    sleep 0.15
}
# Replaces the text of the focused edit box (empty text: clears it).
type_text() {
    key ctrl+a BackSpace
    [ -z "$1" ] || xdotool type --delay 20 -- "$1"
    sleep 0.1
}
# Back to the register tab by way of the password tab: switching tabs puts
# the focus into the site-name box, wherever it was before.
to_site_name() {
    key ctrl+Tab
    key ctrl+shift+Tab
}
# Shift+Tab n times: the controls' tab order follows the visual order.
back() {
    local i
    for i in $(seq "$1"); do key shift+Tab; done
}

start_program() {  # [output file]
    "$folder/brindlemoor" >>"${1:-$work/program.log}" 2>&1 &
    local pid=$!
    pids+=("$pid")
    echo "$pid" >>"$work/pids"
    echo "$pid"
}

# From the site-name box, in the register tab's tab order:
#   終了 クリア 新規追加 登録サイト一覧の保存 登録内容変更 削除 一時的に行順序の変更 | サイト名
# Enter moves through the six boxes: サイト名 URL ID パスワード 補助項目 有効期限.
add_entry() {  # site url id password aux expiry
    to_site_name
    local v
    for v in "$@"; do
        type_text "$v"
        key Return
    done
    back 5  # 新規追加
    key space
}

# ---- 1. first start in an empty folder ------------------------------------
site1=AlphaShop url1=https://alpha.example/ id1=alice01 pw1=pw-alpha-1
site2=BetaBank url2=https://beta.example/login id2=bob-ID-4242 pw2=pw-beta-2

p1=$(start_program)
w1=$(wait_window "$p1" Brindlemoor) || fail "the main window did not appear"
wait_file "$data" || fail "no data file was created in $work"
shot first-start
focus "$w1"
key Tab  # a control of the page gets the focus, whatever had it

# ---- 2. two entries on the register tab -----------------------------------
add_entry "$site1" "$url1" "$id1" "$pw1" "" ""
shot first-entry-added
add_entry "$site2" "$url2" "$id2" "$pw2" "memo" "30/01/31"
shot second-entry-added

# ---- 3. save --------------------------------------------------------------
to_site_name
back 4  # 登録サイト一覧の保存
key space
box=$(wait_window "$p1" '情報') || fail "no message after the save"
shot saved
focus "$box"
key Return
wait_no_window "$p1" '情報' || fail "the message box did not close"
[ "$(site_count)" = 2 ] || fail "the data file holds $(site_count) site entries, expected 2"

# ---- 4. close -------------------------------------------------------------
focus "$w1"
to_site_name
back 7  # 終了
key space
wait_exit "$p1" || fail "the program did not end after 終了"
[ "$(ls -A "$folder" | tr '\n' ' ')" = "Korvanblik121126.inf brindlemoor " ] ||
    fail "unexpected files left in the program folder: $(ls -A "$folder" | tr '\n' ' ')"

# ---- 5. start again, pick the second entry, copy its ID --------------------
p2=$(start_program)
w2=$(wait_window "$p2" Brindlemoor) || fail "the main window did not appear at the second start"
shot second-start
focus "$w2"
# The input tab opens with the focus in the site list.
key Home Down
shot second-entry-picked
# Input tab order: 終了 クリア ID パスワード 補助 ブラウザ URL | site list
back 5  # the ID copy button
key space
sleep 0.3
clip=$(timeout 10 xclip -o -selection clipboard 2>/dev/null || true)
shot id-copied
[ "$clip" = "$id2" ] || fail "the clipboard holds '$clip', expected '$id2'"
echo "e2e: clipboard holds the second entry's ID ($clip)"

# ---- 6. a second copy on the same folder is turned away --------------------
already_running='このフォルダのプログラムは、すでに起動しています。'
before=$(sha256sum "$data")
p3=$(start_program "$work/second-copy.log")
box=$(wait_window "$p3" '情報') || fail "the second copy showed no information box"
shot second-copy-refused
windows_of "$p3" Brindlemoor | grep -q . && fail "a second copy opened its main window on the same folder"
# The program says in its box what it also puts on its standard error.
grep -qxF "$already_running" "$work/second-copy.log" ||
    fail "the second copy did not say '$already_running'; it said: $(cat "$work/second-copy.log")"
focus "$box"
key Return
wait_exit "$p3" || fail "the second copy did not end after its message"
[ "$(sha256sum "$data")" = "$before" ] || fail "the second copy changed the data file"
kill -0 "$p2" 2>/dev/null || fail "the first copy ended when the second one started"

# ---- each tab at its size, and the save dialog -----------------------------
focus "$w2"
shot_window input-tab "$w2"
key ctrl+Tab
sleep 0.5
shot_window register-tab "$w2"
key ctrl+Tab
sleep 0.5
shot_window password-tab "$w2"
# A take-out password, needed before the export asks for a file name. The
# tab puts the focus into the logon entry; four Tabs lead to the take-out one.
pwout=out-pass-77
for _ in 1 2 3 4; do key Tab; done
type_text "$pwout"
key Return  # to the second entry
type_text "$pwout"
key Tab     # 設定
key space
box=$(wait_window "$p2" '情報') || fail "no message after setting the take-out password"
focus "$box"
key Return
wait_no_window "$p2" '情報' || fail "the message box did not close"
focus "$w2"
key ctrl+shift+Tab  # the register tab: export works there only
sleep 0.5
# ファイル > export (items: backup, advice, import, export).
xdotool mousemove --window "$w2" 30 10 click 1
sleep 0.5
shot file-menu
key Down Down Down Down Return
sleep 1
xdotool type --delay 20 -- "$pwout"
key Return
sleep 1.5
shot save-dialog
key Escape
sleep 0.5

# ---- close the first copy with ファイル > 終了 ----------------------------
focus "$w2"
xdotool mousemove --window "$w2" 30 10 click 1
sleep 0.5
key Up Return
wait_exit "$p2" || fail "the program did not end after 終了 in the File menu"

# ---- 8. clipboard clearing and the idle lock, times shortened in the file --
# Three seconds for the clipboard, five for the lock (its shortest).
sed -i 's/^\[Settings\]\r$/[Settings]\r\nClipboardClearSeconds=3\r\nIdleLockSeconds=5\r/' "$data"
grep -q '^IdleLockSeconds=5' "$data" || fail "could not shorten the times in the data file"
window_size() { xwininfo -id "$1" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }

p4=$(start_program)
w4=$(wait_window "$p4" Brindlemoor) || fail "the main window did not appear at the fourth start"
focus "$w4"
key Home Down Up  # the first entry chosen
back 4            # the password copy button
copied_at=$(date +%s%N)
key space
sleep 0.3
clip=$(timeout 10 xclip -o -selection clipboard 2>/dev/null || true)
[ "$clip" = "$pw1" ] || fail "the clipboard holds '$clip', expected the first password"
shot password-copied
cleared=
for _ in $(seq 150); do
    clip=$(timeout 10 xclip -o -selection clipboard 2>/dev/null || true)
    [ -z "$clip" ] && { cleared=1; break; }
    sleep 0.1
done
[ -n "$cleared" ] || fail "the copied password was still on the clipboard after 15 s"
echo "e2e: the copied password left the clipboard $((($(date +%s%N) - copied_at) / 1000000)) ms after the copy (set: 3000 ms)"

# A logon password on the password tab: the idle lock needs one.
logon=Secret-e2e-7
key ctrl+Tab
key ctrl+Tab  # the password tab; the focus is in its first entry
type_text "$logon"
key Tab
type_text "$logon"
key Tab  # 設定・変更
key space
box=$(wait_window "$p4" '情報') || fail "no message after setting the logon password"
focus "$box"
key Return
wait_no_window "$p4" '情報' || fail "the message box did not close"
# Now nothing is touched: the window must lock itself.
locked=
for _ in $(seq 200); do
    [ "$(window_size "$w4")" = 450x450 ] && { locked=1; break; }
    sleep 0.1
done
[ -n "$locked" ] || fail "the window did not lock itself (size $(window_size "$w4"))"
sleep 0.3
shot idle-locked
focus "$w4"
xdotool type --delay 20 -- "$logon"
key Return
for _ in $(seq 100); do
    [ "$(window_size "$w4")" != 450x450 ] && break
    sleep 0.1
done
[ "$(window_size "$w4")" != 450x450 ] || fail "the logon password did not open the locked window"
shot unlocked-again
back 7  # from the site list to 終了
key space
wait_exit "$p4" || fail "the program did not end after 終了 at the fourth start"

echo "e2e: screenshots in $shots"
echo "e2e: passed in $((SECONDS - started)) s"
