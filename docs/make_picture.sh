#!/bin/sh
# Remakes docs/boltcircle-plot.png, the README's picture: the README's session
# through the built boltcircle and boltcircle-plot, rendered by headless
# Chromium through plot/render_svg.sh, as the tests render their drawings.
#
#   docs/make_picture.sh [BUILD_DIR]     default build/dev
#
# BOLTCIRCLE_CHROMIUM names the browser; else chromium on the PATH.
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build/dev}" && pwd)
chromium=${BOLTCIRCLE_CHROMIUM:-$(command -v chromium || command -v chromium-browser || true)}
if [ -z "$chromium" ]; then
  echo "make_picture.sh: no chromium on the PATH; set BOLTCIRCLE_CHROMIUM" >&2
  exit 1
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/boltcircle-picture.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work"
# Eight holes on radius 2.5, the first at 22.5 degrees, the centre at x = -1.
printf '8\n2.5\n\n22.5\n-1\n\n' | "$build/calc/boltcircle" >/dev/null
"$build/plot/boltcircle-plot"
# The drawing is 180 mm (680 pixels) wide, with its table, and 161.1 mm (609
# pixels) tall at 96 pixels to the inch.
sh "$root/plot/render_svg.sh" "$chromium" KESTRAMO.SVG "$root/docs/boltcircle-plot.png" 681 609
echo "docs/boltcircle-plot.png"
