#!/usr/bin/env bash
# Installs every Debian package that the build and the tests need.
# Idempotent: prints nothing and changes nothing when all are present.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build ccache mold pkg-config python3 locales
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  # user interface, serial ports, CAN, D-Bus
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-tools-dev qt6-l10n-tools
  qt6-serialport-dev qt6-serialbus-dev dbus dbus-daemon
  # the lock keys' states for the status bars
  libxcb1-dev libxcb-xkb-dev
  # pictures and archives
  libjpeg62-turbo-dev libzip-dev zlib1g-dev
  # fuzzing of the readers (tools/fuzz, SUITE_FUZZ=ON with clang)
  clang-14 libclang-rt-14-dev
  # independent checkers used by tests
  srecord unzip zip libglib2.0-bin
  # Qt's own texts (standard buttons, file dialog) in the user's language
  qt6-translations-l10n
  # trying the programs as a user would: a display, a window manager, screenshots
  xvfb xauth openbox x11-apps imagemagick
  # the recording viewer: file links (xdg-mime), table export read-back
  # (dBase through python3-dbfread and dbfdump, Paradox through pxlib)
  xdg-utils shared-mime-info python3-dbfread shapelib pxlib-dev
  # the viewer's printed report read back from PDF (pdftoppm)
  poppler-utils
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "setup: installing ${missing[*]}"
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
