#!/bin/sh
# Runs a Windows program under wine on the terminal it is started from, for
# the console test: in the build tree's prefix, without wine's debug channels.
# What the host's libraries print to the Unix standard error (the sound
# system's complaints when there is no sound card, say) goes to `log`, so that
# it does not land on the screen under test.
#   wine_console.sh <wine> <prefix> <log> program.exe
wine=$1
prefix=$2
log=$3
shift 3
WINEPREFIX=$prefix WINEDEBUG=-all exec "$wine" "$@" 2>>"$log"
