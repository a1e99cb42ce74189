#!/usr/bin/env bash
# Checks what installing gives: builds the Debian package (scripts/package.sh: dpkg-buildpackage
# with CMake's default generator, the tests included, in build-package/), unpacks it and checks the programs, the data folder, the desktop file, the
# metainfo, the icons, the copyright file, changelog, manual pages, bash completion, lintian
# overrides and the udev rule, the hardening of the programs and the package's Depends line, and
# runs lintian (no error, no warning, no hardening tag: its output is printed); then installs the
# package's build folder with cmake --install to another prefix under an empty DESTDIR and checks that every file landed
# under that prefix. Exits non-zero, naming each fault, when anything is wrong.
set -euo pipefail
cd "$(dirname "$0")/.."
src=$PWD
app_id=org.ostrel.qrdcontroller

failures=0
fail() { echo "check-install: FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "check-install: ok: $*"; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

deb=$(bash scripts/package.sh | tail -n 1)
[ -f "$deb" ] || { echo "check-install: FAIL: scripts/package.sh made no .deb" >&2; exit 1; }
ok "package $deb"
# The package's build folder, made by debhelper with CMake's default generator.
builddir=$(ls -d "$src"/build-package/src/obj-*/ | head -n 1)
builddir=${builddir%/}
generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$builddir/CMakeCache.txt")
[ "$generator" = "Unix Makefiles" ] && ok "package built with CMake's default generator" \
    || fail "the package was built with '$generator', not CMake's default generator"
version=$(sed -n 's/^project(.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# --- the package's control fields
info=$(dpkg-deb -I "$deb")
grep -q '^ Package: qrdcontroller$' <<<"$info" || fail "package name is not qrdcontroller"
grep -Eq '^ Depends: .*libqt6core6' <<<"$info" && grep -Eq '^ Depends: .*libqt6widgets6' <<<"$info" \
    && grep -Eq '^ Depends: .*libqt6serialport6' <<<"$info" \
    || fail "Depends line lacks the libqt6 packages: $(grep '^ Depends:' <<<"$info" || echo none)"

# --- the package's contents
root=$tmp/root
dpkg -x "$deb" "$root"
outside=$(cd "$root" && find . ! -type d ! -path './usr/*')
[ -z "$outside" ] || fail "package files outside /usr: $outside"
usr=$root/usr

for p in qrdcontroller qrdctl; do
    [ -x "$usr/bin/$p" ] && file -b "$usr/bin/$p" | grep -q '^ELF' || fail "usr/bin/$p missing or not a program"
done
for p in virtualcontroller bench_flash bench_startup bench_bare test_frames; do
    [ ! -e "$usr/bin/$p" ] || fail "usr/bin/$p must not be installed"
done
extra=$(cd "$usr/bin" && ls | grep -Ev '^(qrdcontroller|qrdctl)$' || true)
[ -z "$extra" ] || fail "unexpected programs in usr/bin: $extra"

data=$usr/share/qrdcontroller
diff -r "$src/data/language" "$data/language" >/dev/null || fail "language pack in $data/language differs from data/language"
diff -r -x README.md "$src/data/pictures" "$data/pictures" >/dev/null || fail "pictures in $data/pictures differ from data/pictures"
cmp -s "$src/data/settings.ini" "$data/settings.ini" || fail "settings.ini missing or different"
cmp -s "$src/defaults/system.el" "$data/system.el" || fail "system.el missing or different"

desktop=$usr/share/applications/$app_id.desktop
if [ -f "$desktop" ]; then
    if out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ]; then ok "desktop-file-validate"
    else fail "desktop-file-validate: $out"; fi
    for line in 'Type=Application' 'Exec=qrdcontroller' 'Icon=qrdcontroller' 'Terminal=false' \
                'Categories=Utility;Electronics;' 'StartupWMClass=qrdcontroller'; do
        grep -qx "$line" "$desktop" || fail "desktop file lacks '$line'"
    done
    for key in Name GenericName Comment; do
        grep -q "^$key=." "$desktop" && grep -q "^$key\[de\]=." "$desktop" \
            || fail "desktop file lacks $key in English and German"
    done
else
    fail "desktop file $desktop missing"
fi

metainfo=$usr/share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
    if out=$(appstreamcli validate --no-net "$metainfo" 2>&1); then ok "appstreamcli validate"
    else fail "appstreamcli validate: $out"; fi
    grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" \
        || fail "metainfo does not launch $app_id.desktop"
else
    fail "metainfo $metainfo missing"
fi

sizes=0
for icon in "$src"/data/pictures/app_icon_*.png; do
    n=$(basename "$icon" .png); n=${n#app_icon_}
    cmp -s "$icon" "$usr/share/icons/hicolor/${n}x${n}/apps/qrdcontroller.png" \
        || fail "icon ${n}x${n} missing or different"
    sizes=$((sizes + 1))
done
[ "$sizes" -gt 0 ] || fail "no app_icon_<N>.png in data/pictures"

# --- documentation, completion and lintian's overrides
doc=$usr/share/doc/qrdcontroller
cmp -s "$src/debian/copyright" "$doc/copyright" || fail "$doc/copyright missing or different"
if [ -f "$doc/changelog.gz" ]; then
    newest=$(gzip -dc "$doc/changelog.gz" | dpkg-parsechangelog -l - -S Version 2>/dev/null || true)
    [ "$newest" = "$version" ] || fail "changelog.gz: newest version '$newest', not $version"
else
    fail "$doc/changelog.gz missing"
fi
for page in qrdctl qrdcontroller; do
    gzip -dc "$usr/share/man/man1/$page.1.gz" 2>/dev/null | cmp -s - "$src/packaging/man/$page.1" \
        || fail "manual page usr/share/man/man1/$page.1.gz missing or different"
done
cmp -s "$src/packaging/completion/qrdctl.bash" "$usr/share/bash-completion/completions/qrdctl" \
    || fail "bash completion usr/share/bash-completion/completions/qrdctl missing or different"
cmp -s "$src/packaging/lintian-overrides" "$usr/share/lintian/overrides/qrdcontroller" \
    || fail "usr/share/lintian/overrides/qrdcontroller missing or different"
cmp -s "$src/packaging/udev/60-qrdcontroller.rules" "$usr/lib/udev/rules.d/60-qrdcontroller.rules" \
    || fail "udev rule usr/lib/udev/rules.d/60-qrdcontroller.rules missing or different"

# --- hardening: what lintian cannot see. Its fortification tag is overridden (the programs'
# few checkable calls are all resolved at compile time), so the flags of the package build are
# checked here; the stack protector shows as __stack_chk_fail; relro and bindnow lintian checks.
# The compile statements of the package build, one a line (its compile_commands.json).
flags=$(python3 -c 'import json, sys; [print(e["command"]) for e in json.load(open(sys.argv[1]))]' \
        "$builddir/compile_commands.json" 2>/dev/null || true)
[ -n "$flags" ] || fail "no compile statements found in $builddir/compile_commands.json"
unhardened=$(grep -v -e '-D_FORTIFY_SOURCE=2' <<<"$flags" || true)
[ -z "$flags" ] || [ -z "$unhardened" ] || fail "compiled without -D_FORTIFY_SOURCE=2: $(head -n 1 <<<"$unhardened")"
unprotected=$(grep -v -e '-fstack-protector-strong' <<<"$flags" || true)
[ -z "$flags" ] || [ -z "$unprotected" ] || fail "compiled without -fstack-protector-strong: $(head -n 1 <<<"$unprotected")"
for p in qrdcontroller qrdctl; do
    # Not grep -q on a pipe: with pipefail, readelf's SIGPIPE would fail the check.
    syms=$(readelf --dyn-syms -W "$usr/bin/$p" 2>/dev/null || true)
    [[ "$syms" == *" UND __stack_chk_fail"* ]] || fail "usr/bin/$p has no stack protector (no __stack_chk_fail)"
done

# --- lintian: no error, no warning, no hardening tag and no override that is no longer needed
if lintian_out=$(lintian -I --fail-on error,warning "$deb" 2>&1); then lintian_failed=0; else lintian_failed=1; fi
echo "check-install: lintian -I --fail-on error,warning:"
[ -n "$lintian_out" ] && sed 's/^/    /' <<<"$lintian_out" || echo "    (nothing to report)"
[ "$lintian_failed" = 0 ] || fail "lintian reports errors or warnings (above)"
if grep -Eq 'hardening-|unused-override' <<<"$lintian_out"; then
    fail "lintian: $(grep -E 'hardening-|unused-override' <<<"$lintian_out" | head -n 3 | tr '\n' ' ')"
fi
[ "$lintian_failed" = 0 ] && ! grep -Eq 'hardening-|unused-override' <<<"$lintian_out" && ok "lintian"

# --- the installed program as an ordinary user: from the read-only prefix, with an empty
# home, under a virtual display. Its files must land in the user's folders, none under the prefix.
if [ "$(id -u)" = 0 ]; then
    chmod 755 "$tmp"
    home=$tmp/home
    install -d -o 65534 -g 65534 "$home" "$home/.config" "$home/.config/qrdcontroller"
    printf '0\r\n' > "$home/.config/qrdcontroller/language.txt" # English
    chown 65534:65534 "$home/.config/qrdcontroller/language.txt"
    # Older by a second than anything the program may write, whatever the file system's
    # clock step; what dpkg unpacked carries the package's own times.
    marker=$tmp/marker
    touch -d "@$(($(date +%s) - 1))" "$marker"
    cat > "$tmp/use.sh" <<'USE'
#!/usr/bin/env bash
# Starts the program, waits for its window, takes a screenshot with the camera of the first
# page (the window sits where it asks to be: no window manager) and ends it. Each step waits
# (at most 10 s) for what shows that the one before has happened.
"$1" > "$HOME/program.log" 2>&1 &
program=$!
title="Ostrel QRDxx Controller System"
# The windows of that title on the screen, each as its height: the main window is the tall one
# (546 pixels), the message the short one (84).
heights() {
    for w in $(xdotool search --onlyvisible --name "$title" 2>/dev/null); do
        xdotool getwindowgeometry --shell "$w" 2>/dev/null | sed -n 's/^HEIGHT=//p'
    done
}
message_up() { heights | awk '$1 < 300 { found = 1 } END { exit !found }'; }
window_alone() { heights | awk '$1 < 300 { m = 1 } $1 >= 300 { w = 1 } END { exit !(w && !m) }'; }
until_true() { for _ in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }
xdotool search --sync --onlyvisible --name "$title" >/dev/null
# An ordinary user without the serial group is told so first, in a message of the same title,
# before the main window shows; OK closes the message and the main window comes.
until_true message_up || true
import -window root "$HOME/start.png" 2>/dev/null || true
xdotool key Return
until_true window_alone || true
xdotool mousemove 226 600 click 1
until_true compgen -G "$HOME/Pictures/qrdcontroller/*.jpg" || true
import -window root "$HOME/screen.png" 2>/dev/null || true
kill "$program"
wait "$program" 2>/dev/null || true
USE
    chmod 755 "$tmp/use.sh"
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
        timeout 120 xvfb-run -a -s "-screen 0 1280x1024x24" "$tmp/use.sh" "$usr/bin/qrdcontroller" \
        || fail "the installed program did not run as an ordinary user"
    written=$(find "$root" -newer "$marker" | head -5)
    [ -z "$written" ] && ok "nothing written under the prefix" || fail "written under the prefix: $written"
    [ "$(cat "$home/.config/qrdcontroller/language.txt" 2>/dev/null)" = $'0\r' ] \
        && ok "language choice kept in ~/.config/qrdcontroller" || fail "language.txt not in the config folder"
    shots=$( (find "$home/Pictures/qrdcontroller" -name 'QRD01_1__*.jpg' 2>/dev/null || true) | wc -l)
    if [ "$shots" = 1 ]; then ok "screenshot in ~/Pictures/qrdcontroller"
    else
        fail "no screenshot in the pictures folder (the screen is kept as ${TMPDIR:-/tmp}/check-install-screen.png)"
        cp "$home/screen.png" "${TMPDIR:-/tmp}/check-install-screen.png" 2>/dev/null || true
        cat "$home/program.log" >&2 2>/dev/null || true
    fi
    [ ! -e "$usr/bin/screenshots" ] && [ ! -e "$usr/bin/language.txt" ] || fail "files beside the installed program"
else
    echo "check-install: skipped running the installed program as another user (needs root)"
fi

# --- cmake --install to another prefix: every file under DESTDIR must be under that prefix
prefix=$tmp/prefix
DESTDIR=$tmp/destdir cmake --install "$builddir" --prefix "$prefix" >/dev/null
[ -x "$tmp/destdir$prefix/bin/qrdctl" ] || fail "cmake --install --prefix did not put bin/qrdctl under the prefix"
outside=$(cd "$tmp/destdir" && find . ! -type d ! -path ".$prefix/*")
[ -z "$outside" ] || fail "cmake --install wrote outside the prefix: $outside"
count=$(find "$tmp/destdir" ! -type d | wc -l)
expected=$(cd "$root/usr" && find . ! -type d | wc -l)
[ "$count" = "$expected" ] || fail "cmake --install gave $count files, the package $expected"

if [ "$failures" -gt 0 ]; then
    echo "check-install: $failures fault(s)" >&2
    exit 1
fi
ok "everything installed as it should be"
