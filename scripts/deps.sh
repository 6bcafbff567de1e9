#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need; does nothing when all are there.
set -euo pipefail
# libcups2-dev: the printer layer asks the print system whether a queue takes jobs and what it said of a job.
# cups-daemon: the print server that the printing tests start in a folder of their own, to hand real jobs to
#   (tests/support/cupsserver); it brings cupsd, its job runner and its MIME types, and nothing else is needed.
# openbox: the window manager that the window test starts on an X server of its own (tests/support/xserver).
# xdotool: that test clicks through the X server as the user's mouse does, so the window manager sees it.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins libqt6printsupport6
          libsqlcipher-dev libcups2-dev libgtest-dev libgmock-dev libbenchmark-dev xauth xvfb
          qt6-translations-l10n fonts-liberation2 cups-daemon openbox xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
