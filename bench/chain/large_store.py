#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes a serialized store of a root, a CA and COUNT personal certificates below the CA, fast:
the personal certificates are one certificate made by openssl with its serial number and the
digits of its common name rewritten in place, so each is distinct (their signatures no longer
verify, which kvxchain never checks). For measuring kvxchain's memory at sizes that
chain_bench takes too long to build (1,000,000).

    large_store.py COUNT OUT.sto
"""
import os
import struct
import subprocess
import sys
import tempfile

DIGITS = 9


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def der(path):
    openssl("x509", "-in", path, "-outform", "DER", "-out", path + ".der")
    with open(path + ".der", "rb") as f:
        return f.read()


def main():
    count, out = int(sys.argv[1]), sys.argv[2]
    with tempfile.TemporaryDirectory() as d:
        p = lambda name: os.path.join(d, name)
        for name in ("root", "ca", "leaf"):
            openssl("ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", p(name + ".key"))
        openssl("req", "-x509", "-new", "-key", p("root.key"), "-subj", "/CN=Bench Root/O=Bench",
                "-days", "3650", "-addext", "basicConstraints=critical,CA:TRUE", "-out", p("root.pem"))
        for name, subject, issuer, ext in (
                ("ca", "/CN=Bench CA/O=Bench", "root", "basicConstraints=critical,CA:TRUE"),
                ("leaf", "/CN=Bench Leaf " + "0" * DIGITS + "/O=Bench", "ca", "basicConstraints=CA:FALSE")):
            openssl("req", "-new", "-key", p(name + ".key"), "-subj", subject, "-out", p(name + ".csr"))
            with open(p(name + ".ext"), "w") as f:
                f.write(ext + "\n")
            openssl("x509", "-req", "-in", p(name + ".csr"), "-CA", p(issuer + ".pem"), "-CAkey",
                    p(issuer + ".key"), "-set_serial", "0x7F" + "00" * 7, "-days", "3650",
                    "-extfile", p(name + ".ext"), "-out", p(name + ".pem"))
        root, ca, leaf = der(p("root.pem")), der(p("ca.pem")), der(p("leaf.pem"))
    serial_at = leaf.index(bytes([0x02, 0x08, 0x7F]) + b"\0" * 7) + 3
    digits_at = leaf.index(b"0" * DIGITS)

    def element(prop_id, data):
        return struct.pack("<III", prop_id, 1, len(data)) + data

    key_provider = element(2, b"\0" * 16)
    template = bytearray(leaf)
    with open(out, "wb") as f:
        f.write(b"\0\0\0\0CERT" + element(32, root) + element(32, ca))
        for i in range(count):
            template[serial_at:serial_at + 7] = i.to_bytes(7, "big")
            template[digits_at:digits_at + DIGITS] = str(i).zfill(DIGITS).encode()
            f.write(key_provider + element(32, bytes(template)))
        f.write(struct.pack("<III", 0, 0, 0))


if __name__ == "__main__":
    main()
