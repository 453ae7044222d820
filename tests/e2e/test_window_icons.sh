#!/usr/bin/env bash
# The window gets its icons (the 16x16 PNG and the scalable SVG, loaded
# while the first screen is painted) and its title.
. "$(dirname "$0")/lib.sh"
e2e_init "$1"
e2e_start_qv

icon_sizes() {
  # _NET_WM_ICON holds, per icon, its width and height, then the pixels.
  xprop -id "$E2E_WINDOW" -notype 32c _NET_WM_ICON 2>/dev/null | tr -d ',' | awk '
    { for (i = 3; i <= NF; ) { w = $i; h = $(i + 1); printf "%sx%s ", w, h; i += 2 + w * h } }'
}
has_both_icons() { [[ "$(icon_sizes)" == *"16x16 "* ]] && [ "$(icon_sizes | wc -w)" -eq 2 ]; }
e2e_wait_until "both window icons" has_both_icons
e2e_wait_until "the window title" eval '[[ "$(xprop -id "$E2E_WINDOW" WM_NAME)" == *"QV/L: $E2E_WORK"* ]]'
e2e_pass
