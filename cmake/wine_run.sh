#!/bin/sh
# Runs a Windows program of the tests under wine: in the build tree's own
# prefix, without wine's debug channels, and with no terminal input to wait on.
#   wine_run.sh <wine> <wineserver> <prefix> program.exe args...
#
# The wine server, and the services that the prefix's first program starts,
# keep the standard streams they were started with. Started by a test they
# would hold its output pipes, and CTest would wait for them to go. So they
# are started here first, on the null device: the server to stay 30 seconds
# past its last program, the services by a program of wine's own. Where they
# already run, both steps do nothing.
wine=$1
wineserver=$2
prefix=$3
shift 3
export WINEPREFIX="$prefix" WINEDEBUG=-all
"$wineserver" -p30 </dev/null >/dev/null 2>&1
"$wine" cmd /c exit </dev/null >/dev/null 2>&1
exec "$wine" "$@" </dev/null
