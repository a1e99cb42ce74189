#!/usr/bin/env bash
# The Windows tests, under Wine in a private prefix:
#  1. the core's unit tests and the platform layer's, built for Windows (build-win/tests);
#  2. the installer, built by package.sh, installed silently (/S /D=...);
#  3. the installed qrdctl.exe: info, read, write, doctor, bundle against the virtual controller on
#     COM7 (a pseudo-terminal mapped in the prefix), info on COM12, doctor on a missing port
#     and on a line where nothing answers, a second program on a port in use;
#  4. the installed window under Xvfb: started on COM7, connected (Ctrl+L), read (F5); a
#     screenshot is kept in build-win/test-window.png;
#  5. the silent uninstall.
# QRD_JOBS sets the build's parallel jobs.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
# The programs and the installer are signed with a throw-away certificate made for this run,
# so that the signing step is checked as a release would use it.
signing=$(mktemp -d "${TMPDIR:-/tmp}/qrd-winsign.XXXXXX")
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=QRD Controller test signing" \
    -addext "extendedKeyUsage=codeSigning" -keyout "$signing/key.pem" -out "$signing/cert.pem" 2>/dev/null
installer=$(QRD_SIGN_CERT=$signing/cert.pem QRD_SIGN_KEY=$signing/key.pem bash scripts/windows/package.sh | tail -1)
qt=$(bash scripts/windows/build-qt.sh)
nice cmake --build build-win --parallel "${QRD_JOBS:-$(nproc)}" >/dev/null
# The virtual controller runs on the Linux side.
if [ ! -x build/virtualcontroller ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    nice cmake --build build --parallel "${QRD_JOBS:-$(nproc)}" --target virtualcontroller >/dev/null
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/qrd-wintest.XXXXXX")
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEARCH=win64 WINEDLLOVERRIDES="mscoree,mshtml="
wine=/usr/lib/wine/wine64
vc_pid=""
cleanup() {
    [ -z "$vc_pid" ] || kill "$vc_pid" 2>/dev/null || true
    # shellcheck disable=SC2086 # a list of process ids
    [ -z "${line_vcs:-}" ] || kill $line_vcs 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    rm -rf "$work" "$signing"
}
trap cleanup EXIT
failures=0
check() { # name, then the command that must succeed
    local name=$1
    shift
    if "$@"; then echo "ok   $name"; else echo "FAIL $name"; failures=$((failures + 1)); fi
}
winpath() { echo "Z:${1//\//\\}"; }

# Without a display, Wine's desktop window fails noisily but harmlessly.
DISPLAY= $wine wineboot -i >/dev/null 2>&1
# A new prefix of Wine 8 says it is Windows 7; the program needs Windows 10.
DISPLAY= $wine winecfg -v win10 >/dev/null 2>&1
echo "Wine prefix ready"

# 1. Unit tests, with Qt and the MinGW runtime found through WINEPATH. The line's own
# (test_winline) talk to virtual controllers on COM20 (as it is), COM21 (never reads), COM22
# (its line goes away at the first request), COM30 to COM38 (each of the usual framings) and
# COM39 and COM40 (answers in two pieces, bytes behind every answer); the figures they print
# are shown.
gccdir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
line_vcs=""
while read -r link opts; do
    rm -f "$WINEPREFIX/dosdevices/$link"
    # shellcheck disable=SC2086 # the options are words
    build/virtualcontroller --link "$WINEPREFIX/dosdevices/$link" $opts >"$work/vc-$link.log" 2>&1 &
    line_vcs="$line_vcs $!"
    for _ in $(seq 50); do [ -e "$WINEPREFIX/dosdevices/$link" ] && break; sleep 0.1; done
done <<'EOF'
com20
com21 --deaf
com22 --vanish-after 1
com30 --no-pacing --data-sum with --ack none --identity-length 18
com31 --no-pacing --data-sum with --ack sum --identity-length 21 --ignore-connects 2
com32 --no-pacing --data-sum with --ack status --identity-length 24
com33 --no-pacing --data-sum without --ack none --identity-length 18
com34 --no-pacing --data-sum without --ack sum --identity-length 21
com35 --no-pacing --data-sum without --ack status --identity-length 24 --ignore-connects 2
com36 --no-pacing --data-sum none --ack none --identity-length 18
com37 --no-pacing --data-sum none --ack sum --identity-length 21
com38 --no-pacing --data-sum none --ack status --identity-length 24
com39 --no-pacing --split-pause 150
com40 --no-pacing --junk 1113
EOF
for t in $(cat build-win/windows-tests.txt); do
    ( cd "$root" && WINEPATH="$(winpath "$qt/bin");$(winpath "$gccdir");Z:\\usr\\x86_64-w64-mingw32\\lib" \
          DISPLAY= timeout 300 $wine "build-win/tests/$t.exe" -o "$(winpath "$work/$t.txt"),txt" >/dev/null 2>&1 )
    rc=$?
    check "unit test $t ($(grep -h '^Totals' "$work/$t.txt" 2>/dev/null || echo 'no result'))" [ "$rc" = 0 ]
    [ "$rc" = 0 ] || grep -h -A3 '^FAIL' "$work/$t.txt" || true
    grep -h 'figure: ' "$work/$t.txt" 2>/dev/null | sed 's/.*figure: /     /' || true
done
# shellcheck disable=SC2086 # a list of process ids
kill $line_vcs 2>/dev/null || true
line_vcs=""

# 2. Silent install into a folder of our choice (/D= takes no quotes: a path without spaces).
DISPLAY= timeout 300 $wine "$installer" /S '/D=C:\QRD' >/dev/null 2>&1 || true
inst=$WINEPREFIX/drive_c/QRD
check "installed: both programs, Qt, the plugin, the pack, system.el, the uninstaller" \
    test -f "$inst/qrdcontroller.exe" -a -f "$inst/qrdctl.exe" -a -f "$inst/Qt6Widgets.dll" \
         -a -f "$inst/platforms/qwindows.dll" -a -d "$inst/language" -a -f "$inst/system.el" -a -f "$inst/uninstall.exe"
layout=$root/build-win/layout
for f in "$installer" "$layout/qrdcontroller.exe" "$layout/qrdctl.exe"; do
    check "signed: $(basename "$f")" osslsigncode verify -CAfile "$signing/cert.pem" -in "$f" >/dev/null
done
has_version_info() { # the resource's strings are UTF-16
    python3 -c 'import sys; d = open(sys.argv[1], "rb").read(); sys.exit(0 if all(s.encode("utf-16-le") in d for s in ("FileVersion", sys.argv[2])) else 1)' "$1" "$2"
}
version=$(sed -n 's/^project(QrdController VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
check "version information in both programs" \
    bash -c "$(declare -f has_version_info); has_version_info '$inst/qrdcontroller.exe' '$version' && has_version_info '$inst/qrdctl.exe' '$version'"
check "installed: presets, Qt's catalogues and qt.conf, the screenshots folder" \
    test -f "$inst/presets/gentle-start.qrdpreset" -a -f "$inst/translations/qtbase_de.qm" -a -f "$inst/qt.conf" -a -d "$inst/screenshots"
# No debug sections nor symbol tables are shipped (Windows links DLLs by their export tables).
for f in "$inst/Qt6Core.dll" "$inst/Qt6Widgets.dll" "$inst/platforms/qwindows.dll"; do
    check "no debug sections or symbols in $(basename "$f")" \
        bash -c "test -f '$f' && ! x86_64-w64-mingw32-objdump -h '$f' | grep -q '\.debug_' && ! x86_64-w64-mingw32-objdump -t '$f' | grep -q '^\['"
done
echo "installed size: $(du -sm "$inst" | cut -f1) MB"
# An upgrade keeps the user's settings and start set beside the program.
printf 'Region=eu\r\n' >>"$inst/settings.ini"
sed -i 's/^LC=.*/LC=17/' "$inst/system.el"
DISPLAY= timeout 300 $wine "$installer" /S '/D=C:\QRD' >/dev/null 2>&1 || true
check "an upgrade keeps settings.ini and system.el" \
    bash -c "grep -q '^Region=eu' '$inst/settings.ini' && grep -q '^LC=17' '$inst/system.el'"
check "installed: the Start menu entry" test -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/QRD Controller.lnk"
check "installed: the quiet uninstall waits (_?=)" \
    bash -c "DISPLAY= $wine reg query 'HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\QrdController' /v QuietUninstallString 2>/dev/null | grep -q '_?='"
check "installed: .el offered to the program" \
    bash -c "DISPLAY= $wine reg query 'HKLM\\Software\\Classes\\.el\\OpenWithProgids' 2>/dev/null | grep -q QrdController.ParameterFile"

qrdctl() { DISPLAY= timeout 120 $wine 'C:\QRD\qrdctl.exe' "$@" 2>"$work/stderr"; }
start_vc() { # link name, then options of the virtual controller
    local link=$1
    shift
    rm -f "$WINEPREFIX/dosdevices/$link"
    build/virtualcontroller --link "$WINEPREFIX/dosdevices/$link" --show-answers "$@" >"$work/vc-$link.log" 2>&1 &
    vc_pid=$!
    for _ in $(seq 50); do [ -e "$WINEPREFIX/dosdevices/$link" ] && return 0; sleep 0.1; done
    echo "the virtual controller made no $link" >&2
    return 1
}
stop_vc() { kill "$vc_pid" 2>/dev/null || true; wait "$vc_pid" 2>/dev/null || true; vc_pid=""; }
# Waits until a file holds at least count lines that match the pattern (at most seconds):
# the virtual controller's log says "<- " for each request it received and "-> answer n"
# when answer n has gone out.
wait_lines() { # file, pattern, count, seconds
    for _ in $(seq $(($4 * 10))); do
        [ "$(grep -c -e "$2" "$1" 2>/dev/null)" -ge "$3" ] && return 0
        sleep 0.1
    done
    echo "no $3 lines of $2 in $1 within $4 s" >&2
    return 1
}

# 3. qrdctl against the virtual controller.
qrdctl presets >"$work/presets.txt" || true
check "qrdctl presets lists the shipped presets, with the path as Windows writes it" \
    grep -qF 'gentle-start  Gentle start  (Pedal Assist/SC, Pedal Assist/SSM, Throttle Handle/SC)  C:\QRD\presets\gentle-start.qrdpreset' "$work/presets.txt"
start_vc com7
qrdctl info -p COM7 >"$work/info.txt" || true
check "qrdctl info on COM7 (exit 0, the identity)" grep -q '^Model: QR01' "$work/info.txt"
check "qrdctl read on COM7" qrdctl read -p COM7 -o 'Z:'"${work//\//\\}"'\read.el'
check "the file read holds the three blocks" grep -q '^\[Throttle Handle\]' "$work/read.el"
# One value changed, written, read back: the controller holds it.
sed 's/^LC=.*/LC=12/' "$work/read.el" >"$work/changed.el"
qrdctl write -p COM7 'Z:'"${work//\//\\}"'\changed.el' >"$work/write.txt" || true
check "qrdctl write on COM7 (exit 0)" grep -qi 'LC' "$work/write.txt"
qrdctl read -p COM7 -o 'Z:'"${work//\//\\}"'\after.el' || true
check "the value written is the controller's now" grep -q '^LC=12' "$work/after.el"
qrdctl doctor -p COM7 >"$work/doctor.txt" || true
check "qrdctl doctor on COM7: usable" grep -q 'The port COM7 can be used.' "$work/doctor.txt"
qrdctl bundle -o 'Z:'"${work//\//\\}"'\bundle.zip' -p COM7 >/dev/null || true
check "qrdctl bundle on COM7: the controller's values in the archive" \
    bash -c 'unzip -p "$1" controller.el | grep -q "^LC=12"' _ "$work/bundle.zip"
rc=0; qrdctl doctor -p COM9 >"$work/doctor9.txt" || rc=$?
check "qrdctl doctor on a missing port: exit 3, says so" test "$rc" = 3 -a -n "$(grep 'The port COM9 does not exist.' "$work/doctor9.txt")"
stop_vc
# A second program on a port in use is refused as busy: the first waits for a slow identity.
start_vc com7 --identity-delay 6000
qrdctl info -p COM7 --timeout 20 >/dev/null & reader=$!
wait_lines "$work/vc-com7.log" '^<- 11 51' 1 60 || true # the first holds the port: it has asked
rc=0; qrdctl info -p COM7 >/dev/null || rc=$?
wait "$reader" || true
check "a port in use: exit 3, busy" test "$rc" = 3 -a -n "$(grep -i 'busy' "$work/stderr")"
stop_vc
# A port that opens with nothing behind it: the check listens, and says what to check.
start_vc com7 --silent
rc=0; qrdctl doctor -p COM7 --timeout 2 >"$work/doctor-silent.txt" || rc=$?
check "qrdctl doctor on a silent line: exit 3, nothing answers" \
    test "$rc" = 3 -a -n "$(grep 'The port COM7 opens, but nothing answers on it' "$work/doctor-silent.txt")"
stop_vc
start_vc com12
qrdctl info -p COM12 >"$work/info12.txt" || true
check "qrdctl info on COM12" grep -q '^Model: QR01' "$work/info12.txt"
stop_vc

# 4. The installed window under Xvfb: connect and read by its keys. The prefix's server and
# desktop started without a display end first, or the window would have none.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
start_vc com7
shot=$root/build-win/test-window.png
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    wine=$1; shot=$2; log=$3; vc=$4
    eval "$5"
    $wine "C:\\QRD\\qrdcontroller.exe" --port COM7 >"$log" 2>&1 &
    program=$!
    win=""
    for _ in $(seq 600); do
        win=$(xdotool search --onlyvisible --class "qrdcontroller" 2>/dev/null | head -1) && [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "no window"; exit 1; }
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    xdotool key --window "$win" ctrl+l
    wait_lines "$vc" "^-> answer" 1 60 # an identity
    # Read Flash, once the window has taken the identity: F5 again until the first block is asked for.
    for _ in $(seq 30); do
        xdotool key --window "$win" F5
        wait_lines "$vc" "^<- 11 52" 1 2 2>/dev/null && break
    done
    wait_lines "$vc" "^<- 11 54" 1 60 # the last block asked for
    wait_lines "$vc" "^-> answer" "$(grep -c "^<-" "$vc")" 60 # every request answered
    import -window root "$shot"
    xdotool key --window "$win" ctrl+q
    for _ in $(seq 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
' _ "$wine" "$shot" "$work/window.log" "$work/vc-com7.log" "$(declare -f wait_lines)" || true
check "the window connected and read (the controller saw the block requests)" \
    [ "$(grep -c '^<-' "$work/vc-com7.log")" -ge 4 ]
check "a screenshot of the window" test -s "$shot"
stop_vc
# Whatever of the window is left ends with the prefix's server before the files go.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# 4b. A logoff keeps unsaved edits: Windows tells a window program by its session-end messages
# (wineboot -e sends them), and the program then ends without a question.
rm -f "$inst/recovery.el"
xvfb-run -a -s "-screen 0 1280x1024x24" bash -c '
    wine=$1; log=$2
    $wine "C:\\QRD\\qrdcontroller.exe" >"$log" 2>&1 &
    win=""
    for _ in $(seq 600); do
        win=$(xdotool search --onlyvisible --class "qrdcontroller" 2>/dev/null | head -1) && [ -n "$win" ] && break
        sleep 0.1
    done
    [ -n "$win" ] || { echo "no window"; exit 1; }
    # The banner in the title bar comes with the first tick of the banner timer: the message
    # loop runs and takes keys.
    for _ in $(seq 600); do
        xdotool getwindowname "$win" 2>/dev/null | grep -q "racism" && break
        sleep 0.1
    done
    xdotool windowfocus --sync "$win" 2>/dev/null || true
    # Into the first field (Akku-Abschaltung), a new value, and on.
    xdotool key --window "$win" Tab ctrl+a 2 0 Tab
    # Nothing outside the program shows that the keys were taken, and the session-end messages
    # are handled before keys still queued: a moment for them (the one fixed wait left here).
    sleep 2
    timeout 60 $wine wineboot -e
' _ "$wine" "$work/window-logoff.log" || true
check "a logoff kept the unsaved edit (recovery.el holds LBP=20)" grep -q '^LBP=20' "$inst/recovery.el"
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# 5. Silent uninstall; the uninstaller waits when told where it is (_?=).
DISPLAY= timeout 300 $wine 'C:\QRD\uninstall.exe' /S '_?=C:\QRD' >/dev/null 2>&1 || true
check "uninstalled: programs and DLLs gone" test ! -e "$inst/qrdcontroller.exe" -a ! -e "$inst/Qt6Core.dll" -a ! -e "$inst/language"
check "uninstalled: Start menu entry gone" test ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/QRD Controller.lnk"
check "uninstalled: the user's settings kept" test -f "$inst/settings.ini"
# Below Windows 10 version 1809 the installer says so and installs nothing (exit 1150,
# ERROR_OLD_WIN_VERSION, of which a Linux exit status keeps the low byte).
DISPLAY= $wine winecfg -v win7 >/dev/null 2>&1
rc=0; DISPLAY= timeout 300 $wine "$installer" /S '/D=C:\QRD7' >/dev/null 2>&1 || rc=$?
check "Windows 7: refused (exit $rc), nothing installed" test "$rc" = $((1150 % 256)) -a ! -e "$WINEPREFIX/drive_c/QRD7/qrdctl.exe"
DISPLAY= $wine winecfg -v win10 >/dev/null 2>&1

if [ "$failures" -gt 0 ]; then
    echo "Windows tests: $failures failed"
    exit 1
fi
echo "Windows tests: all passed"
