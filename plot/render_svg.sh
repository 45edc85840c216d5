#!/bin/sh
# Renders an SVG picture to a PNG in headless Chromium, at 96 pixels to the
# inch (one CSS pixel a pixel), the picture at the top left of a white page:
#
#   render_svg.sh CHROMIUM SVG PNG WIDTH HEIGHT
#
# Each run has a fresh profile of its own and no network use. Exits 1, with
# the browser's messages, when no PNG comes out.
set -eu

if [ $# -ne 5 ]; then
  echo "usage: render_svg.sh CHROMIUM SVG PNG WIDTH HEIGHT" >&2
  exit 2
fi
chromium=$1 svg=$2 png=$3 width=$4 height=$5

svg_path=$(realpath -- "$svg")
png_path=$(realpath -m -- "$png")
profile=$(mktemp -d "${TMPDIR:-/tmp}/boltcircle-chromium.XXXXXX")
trap 'rm -rf "$profile"' EXIT

# The sandbox needs user namespaces that root in a container does not have.
sandbox=
if [ "$(id -u)" = 0 ]; then sandbox=--no-sandbox; fi

rm -f -- "$png_path"
status=0
timeout 120 "$chromium" --headless --disable-gpu --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --disable-quic --disable-extensions --hide-scrollbars --force-device-scale-factor=1 \
  $sandbox --user-data-dir="$profile" \
  --screenshot="$png_path" --window-size="$width,$height" \
  "$svg_path" >"$profile/log" 2>&1 || status=$?
if [ ! -s "$png_path" ]; then
  cat "$profile/log" >&2
  echo "render_svg.sh: $chromium wrote no PNG (status $status)" >&2
  exit 1
fi
