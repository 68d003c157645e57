#!/usr/bin/env bash
# session.sh PROGRAM [ARGUMENT...]: runs PROGRAM as on a desktop of its own, whatever machine it is on (CI runs
# as root without one): a virtual screen (Xvfb, on a display number it finds free itself, so that several
# sessions can run side by side), a window manager (openbox) and a D-Bus session bus, on which the
# accessibility bus and its registry start when first asked for. SCREEN sets the screen's size (1024x768x24).
# Exit status: PROGRAM's; 125 when the desktop cannot be made.
set -u
coproc XVFB { exec Xvfb -displayfd 1 -screen 0 "${SCREEN:-1024x768x24}" -nolisten tcp 2>/dev/null; }
xvfb=$XVFB_PID
if ! read -r -t 30 number <&"${XVFB[0]}"; then
    echo "session.sh: Xvfb did not start" >&2
    kill "$xvfb" 2>/dev/null
    exit 125
fi
export DISPLAY=":$number"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS
# openbox signals once it manages windows.
trap : USR1
openbox --startup "kill -USR1 $$" >/dev/null 2>&1 &
wm=$!
wait "$wm"
trap - USR1
dbus-run-session -- "$@"
status=$?
kill "$wm" "$xvfb" 2>/dev/null
wait 2>/dev/null
exit "$status"
