#!/usr/bin/env bash
# Installs what is missing, builds, and shows FILE (or the bundled sample).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh >&2

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S . -B build/main "${generator[@]}" >/dev/null
cmake --build build/main -j "$(nproc)" >&2

file=${1:-samples/sample.LZS}
exec build/main/tools/kavo-tool info "$file"
