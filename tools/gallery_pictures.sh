#!/bin/sh
# The README's pictures of the gallery: each scene the build made of
# data/gallery/N-NAME.script, opened by tumble-sim and drawn as the window
# first shows it, into docs/pictures/gallery/N-NAME.png.
# Usage: tools/gallery_pictures.sh [BUILD-DIR]   (default: build/debug, built)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/debug}
sim=$build/tools/tumble-sim
mkdir -p "$root/docs/pictures/gallery"
for scene in "$build"/data/gallery/*.tumble; do
  name=$(basename "$scene" .tumble)
  echo "shot $root/docs/pictures/gallery/$name.png" | "$sim" --no-times "$scene"
  echo "docs/pictures/gallery/$name.png"
done
