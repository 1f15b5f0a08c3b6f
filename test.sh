#!/usr/bin/env bash
# Installs what is missing, builds every tier and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc)
generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)

echo "== core tier under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize "${generator[@]}" -DKAVO_SANITIZE=ON >/dev/null
cmake --build build/sanitize -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir build/sanitize --output-on-failure -j "$jobs"

echo "== full build: render, kavo-tool and viewer tests"
cmake -S . -B build/main "${generator[@]}" -DKAVO_TESTS=ON >/dev/null
cmake --build build/main -j "$jobs"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir build/main --output-on-failure -j "$jobs" -LE core

if command -v clang++ >/dev/null 2>&1; then
    echo "== fuzzers (libFuzzer, short runs)"
    CC=clang CXX=clang++ cmake -S . -B build/fuzz "${generator[@]}" -DKAVO_FUZZ=ON >/dev/null
    cmake --build build/fuzz -j "$jobs"
    ctest --test-dir build/fuzz --output-on-failure -j "$jobs" -L fuzz
fi
