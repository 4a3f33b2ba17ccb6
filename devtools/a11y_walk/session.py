"""The processes and buses of the walk's session: whether the X server answers, what the session bus
holds, and the end of a process the walk started."""

import os
import signal
import socket
import struct
import subprocess

from .common import say

LAUNCHER_CANDIDATES = (
    "/usr/libexec/at-spi-bus-launcher",
    "/usr/lib/at-spi2-core/at-spi-bus-launcher",
    "/usr/lib/at-spi2/at-spi-bus-launcher",
)

# The exit status that asks the caller for a new session: the virtual display does not answer,
# as when another X server started on the same display number at the same moment.
EXIT_NO_DISPLAY = 75


def end_process(proc, name, grace=5.0):
    """Ends a process this program started: TERM (the wizard treats it as Cancel), then KILL."""
    if proc is None or proc.poll() is not None:
        return
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        say(f"  {name} (pid {proc.pid}) ignored SIGTERM; killing it")
        proc.kill()
        proc.wait()


def display_answers():
    """Whether the X server of DISPLAY accepts this session's cookie, tried as the wizard's own
    connection would: the abstract socket, then the socket file."""
    display = os.environ.get("DISPLAY", "")
    number = display.rpartition(":")[2].split(".")[0]
    if not number.isdigit():
        return False
    cookie = b""
    listing = subprocess.run(["xauth", "list", display], capture_output=True, text=True,
                             check=False).stdout
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) == 3 and fields[1] == "MIT-MAGIC-COOKIE-1":
            cookie = bytes.fromhex(fields[2])
            break
    method = b"MIT-MAGIC-COOKIE-1" if cookie else b""

    def pad(data):
        return data + b"\0" * (-len(data) % 4)

    setup = struct.pack("<BxHHHHxx", ord("l"), 11, 0, len(method), len(cookie)) \
        + pad(method) + pad(cookie)
    path = f"/tmp/.X11-unix/X{number}"
    for address in ("\0" + path, path):
        try:
            with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
                connection.settimeout(5)
                connection.connect(address)
                connection.sendall(setup)
                reply = connection.recv(8)
        except OSError:
            continue
        return bool(reply) and reply[0] == 1  # 1: connection accepted
    return False


def session_bus_has(name):
    from gi.repository import Gio, GLib
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    reply = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                          "NameHasOwner", GLib.Variant("(s)", (name,)), GLib.VariantType("(b)"),
                          Gio.DBusCallFlags.NONE, 2000, None)
    return reply.unpack()[0]
