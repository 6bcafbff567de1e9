#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tessaro on its default data folder.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/scripts/deps.sh"
# The program with its templates and help pages, and nothing else: the test command builds the tests.
TARGETS=tessaro "$here/scripts/build.sh" -DTESSARO_TESTS=OFF
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Nessun display disponibile: Tessaro è un programma a finestre."
  echo "Per avviarlo su un display virtuale:  xvfb-run -a $here/build/bin/tessaro"
  exit 1
fi
exec "$here/build/bin/tessaro" "$@"
