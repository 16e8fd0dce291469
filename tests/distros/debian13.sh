#!/usr/bin/env bash
# Runs a command in a Debian 13 (trixie) root: tests/distros/debian_root.sh with the suite trixie.
#   tests/distros/debian13.sh SDL [COMMAND...]
#     SDL      sdl2 (Debian 13's SDL 2.32, libsdl2-dev) or sdl2-compat (SDL 2's interface over SDL 3,
#              libsdl2-compat-dev): the variant KOLU_SDL names to ./setup.sh
#     COMMAND  as debian_root.sh's (by default "./setup.sh test" without the sanitizer pass)
exec bash "$(dirname "$0")/debian_root.sh" trixie "$@"
