#!/usr/bin/env bash
# Checks the layers, installs what is missing, builds the tests in unity batches with AddressSanitizer and
# UndefinedBehaviorSanitizer into their own folder, build-test/ (or $BUILD_DIR), with the benchmarks (built,
# not run: they only time), and runs every test: a memory error or undefined behaviour fails the test that
# meets it.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$here/build-test}
"$here/scripts/check_layers.sh"
"$here/scripts/deps.sh"
BUILD_DIR=$build "$here/scripts/build.sh" -DTESSARO_SANITIZE=ON -DTESSARO_UNITY=ON -DTESSARO_BENCH=ON
cd "$build"
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${JOBS:-$(nproc)}"
