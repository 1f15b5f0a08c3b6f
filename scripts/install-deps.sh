#!/usr/bin/env bash
# Installs the Debian packages KAVO needs; skips what is present.
#   scripts/install-deps.sh           everything: building, running and every test tier
#   scripts/install-deps.sh --viewer  what building and running the viewer and
#                                     kavo-tool need, without the tests (run.sh)
set -euo pipefail

# Building the viewer and kavo-tool, the viewer's fonts and Qt's own translations.
viewer=(
  g++ cmake make ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev qt6-qpa-plugins
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  fonts-ipafont-gothic
)
# The tests on top: their frameworks, the X server they run under, the export
# tests' glTF reader, the fuzzers' compiler.
tests=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libtinygltf-dev
  clang libclang-rt-14-dev
)

case "${1:-}" in
  "") packages=("${viewer[@]}" "${tests[@]}") ;;
  --viewer) packages=("${viewer[@]}") ;;
  *) echo "usage: install-deps.sh [--viewer]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "install-deps: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
