#!/bin/sh
# Runs a Windows program of the tests under wine: in the build tree's own
# prefix, without wine's debug channels, and with no terminal input to wait on.
#   wine_run.sh <wine> <prefix> program.exe args...
wine=$1
prefix=$2
shift 2
WINEPREFIX=$prefix WINEDEBUG=-all exec "$wine" "$@" </dev/null
