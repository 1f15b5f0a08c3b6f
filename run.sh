#!/usr/bin/env bash
# Installs what is missing, builds the viewer and kavo-tool (no tests, no
# benchmarks), and opens the viewer on FILE (or the bundled sample); without a
# display, renders the picture with kavo-tool instead.
set -euo pipefail
file=${1:+$(realpath -m -- "$1")}  # FILE is named from where run.sh was started
cd "$(dirname "$0")"
./scripts/install-deps.sh --viewer >&2

generator=()
command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
cmake -S . -B build/main "${generator[@]}" -DKAVO_TESTS=OFF >/dev/null
cmake --build build/main -j "$(nproc)" --target kavo kavo-tool >&2

file=${file:-samples/sample.LZS}
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    exec build/main/src/app/kavo "$file"
fi
out=build/main/$(basename "${file%.*}").png
echo "run.sh: no display to open the viewer on; rendering $file to $out with kavo-tool render instead" >&2
exec build/main/tools/kavo-tool render "$file" -o "$out"
