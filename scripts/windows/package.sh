#!/usr/bin/env bash
# Builds the Windows installer on Debian 12 (as root, or with sudo for the packages):
#  1. installs MinGW-w64, Wine, NSIS and a deb-src entry (scripts/windows/setup.sh);
#  2. builds qtbase for Windows from Debian's qt6-base source into a cache outside the
#     checkout, reused while its version matches (scripts/windows/build-qt.sh);
#  3. builds qrdcontroller.exe and qrdctl.exe in build-win/;
#  4. lays out the program folder in build-win/layout/ with the Qt and MinGW DLLs (without their
#     debug sections), the Qt plugins, Qt's own catalogues for the program's languages, the
#     language pack, pictures, presets, settings and the default system.el;
#  5. signs both programs when given a certificate (below);
#  6. makes the 64-bit NSIS installer, signed the same way. The last line printed is its path.
# QRD_JOBS sets the parallel jobs (default: all cores).
# Signing (Authenticode, with osslsigncode): QRD_SIGN_CERT names the certificate (PEM or DER,
# with its chain), QRD_SIGN_KEY its private key, QRD_SIGN_PASS_FILE a file holding the key's
# password if it has one, QRD_SIGN_TIMESTAMP a time-stamping server's address if one is to be
# asked. Without QRD_SIGN_CERT nothing is signed.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
jobs=${QRD_JOBS:-$(nproc)}
# Always: CI skips the Linux setup after its first stage, and this one asks dpkg first.
bash scripts/windows/setup.sh >&2
qt=$(QRD_JOBS=$jobs bash scripts/windows/build-qt.sh)
echo "Qt for Windows: $qt" >&2

bash scripts/windows/configure.sh "$qt" >&2
nice cmake --build build-win --parallel "$jobs" --target qrdcontroller qrdctl programdata >&2

version=$(sed -n 's/^project(QrdController VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
layout=$root/build-win/layout
rm -rf "$layout"
mkdir -p "$layout"/{platforms,styles,imageformats}
cp build-win/qrdcontroller.exe build-win/qrdctl.exe "$layout/"
for dll in Qt6Core Qt6Gui Qt6Widgets Qt6PrintSupport; do
    cp "$qt/bin/$dll.dll" "$layout/"
done
cp "$qt/plugins/platforms/qwindows.dll" "$layout/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$layout/styles/"
cp "$qt/plugins/imageformats/"{qjpeg,qico,qgif}.dll "$layout/imageformats/"
# The MinGW runtime of the posix thread model, which the programs and Qt were built with.
gccdir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-libgcc-file-name)")
for dll in "$gccdir/libstdc++-6.dll" "$gccdir/libgcc_s_seh-1.dll" /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll; do
    cp "$dll" "$layout/"
done
# Every DLL the programs and plugins load must be in the folder or be the system's own (a DLL
# Wine brings, or one of Windows' API sets).
missing=$(for f in "$layout"/*.exe "$layout"/*.dll "$layout"/*/*.dll; do
              x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/^\s*DLL Name: //p'
          done | sort -u | while read -r dll; do
              case ${dll,,} in api-ms-win-*|ext-ms-win-*) continue ;; esac
              [ -e "$layout/$dll" ] || [ -e "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/${dll,,}" ] || echo "$dll"
          done)
if [ -n "$missing" ]; then
    echo "DLLs neither laid out nor part of Windows: $missing" >&2
    exit 1
fi
# Symbol tables and debug sections are for a debugger on the build machine, not for Windows,
# which links DLLs through their export tables: about a third of the DLLs' size.
x86_64-w64-mingw32-strip "$layout"/*.exe
x86_64-w64-mingw32-strip --strip-all "$layout"/*.dll "$layout"/*/*.dll
cp -r data/language data/pictures data/presets data/settings.ini "$layout/"
cp defaults/system.el "$layout/system.el"
cp LICENSE "$layout/LICENSE.txt"
# Qt's own texts (its dialogs' buttons, a field's context menu) in the program's languages:
# Debian's catalogues, which are the same files on every system; Portuguese and Swedish, which
# Debian lacks, are built into the program. qt.conf tells Qt where they are.
mkdir -p "$layout/translations"
for lang in de es fr it tr; do
    cp "/usr/share/qt6/translations/qtbase_$lang.qm" "$layout/translations/"
done
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$layout/qt.conf"

sign() { # file
    [ -n "${QRD_SIGN_CERT:-}" ] || return 0
    local args=(sign -certs "$QRD_SIGN_CERT" -key "$QRD_SIGN_KEY" -h sha256 -n "QRD Controller"
                -in "$1" -out "$1.signed")
    [ -z "${QRD_SIGN_PASS_FILE:-}" ] || args+=(-readpass "$QRD_SIGN_PASS_FILE")
    [ -z "${QRD_SIGN_TIMESTAMP:-}" ] || args+=(-ts "$QRD_SIGN_TIMESTAMP")
    osslsigncode "${args[@]}" >&2
    mv "$1.signed" "$1"
    echo "signed $(basename "$1")" >&2
}
sign "$layout/qrdcontroller.exe"
sign "$layout/qrdctl.exe"

# The uninstaller removes what was laid out, deepest first; system.el and settings.ini stay,
# as a portable install may have the user's own there, and so do the screenshots folder and
# whatever the user put into it.
files=$root/build-win/uninstall-files.nsh
( cd "$layout"
  find . -type f ! -path ./system.el ! -path ./settings.ini | sed 's|^\./||' | sort -r |
      while read -r f; do printf 'Delete "$INSTDIR\\%s"\n' "${f//\//\\}"; done
  find . -mindepth 1 -type d | sed 's|^\./||' | sort -r |
      while read -r d; do printf 'RMDir "$INSTDIR\\%s"\n' "${d//\//\\}"; done ) >"$files"

installer=$root/build-win/qrdcontroller-$version-windows-x64-setup.exe
rm -f "$installer"
makensis -V2 -DVERSION="$version" -DLAYOUT="$layout" -DFILES="$files" -DOUTFILE="$installer" \
    packaging/windows/qrdcontroller.nsi >&2
sign "$installer"
echo "$installer"
