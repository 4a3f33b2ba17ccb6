#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes a serialized store of a root, a CA and COUNT personal certificates below the CA, fast:
the personal certificates are one certificate made by openssl with its serial number and the
digits of its common name rewritten in place, so each is distinct (their signatures no longer
verify, which kvxchain never checks). For measuring kvxchain's memory at sizes that
chain_bench takes too long to build (1,000,000).

    large_store.py [--small] COUNT OUT.sto

By default the personal certificates are version 3 with P-256 keys and two-attribute names
(about 410 bytes each). With --small they are as small as a real certificate gets: version 1,
an Ed25519 key and a one-attribute name (209 bytes each), so the reader's cost per certificate
weighs the most against the file's size.
"""
import argparse
import os
import struct
import subprocess
import tempfile

DIGITS = 9


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, capture_output=True)


def der(path):
    openssl("x509", "-in", path, "-outform", "DER", "-out", path + ".der")
    with open(path + ".der", "rb") as f:
        return f.read()


def make_certificates(d, small):
    """The root's, the CA's and the template personal certificate's encodings."""
    p = lambda name: os.path.join(d, name)
    for name in ("root", "ca", "leaf"):
        if small:
            openssl("genpkey", "-algorithm", "ed25519", "-out", p(name + ".key"))
        else:
            openssl("ecparam", "-name", "prime256v1", "-genkey", "-noout", "-out", p(name + ".key"))
    root_subject, ca_subject = ("/CN=R", "/CN=C") if small else ("/CN=Bench Root/O=Bench",
                                                                "/CN=Bench CA/O=Bench")
    leaf_subject = "/CN=" + "0" * DIGITS if small else "/CN=Bench Leaf " + "0" * DIGITS + "/O=Bench"
    openssl("req", "-x509", "-new", "-key", p("root.key"), "-subj", root_subject, "-days", "3650",
            "-addext", "basicConstraints=critical,CA:TRUE", "-out", p("root.pem"))
    for name, subject, issuer, ext in (
            ("ca", ca_subject, "root", "basicConstraints=critical,CA:TRUE"),
            ("leaf", leaf_subject, "ca", None if small else "basicConstraints=CA:FALSE")):
        openssl("req", "-new", "-key", p(name + ".key"), "-subj", subject, "-out", p(name + ".csr"))
        extension_args = []
        if ext:
            with open(p(name + ".ext"), "w") as f:
                f.write(ext + "\n")
            extension_args = ["-extfile", p(name + ".ext")]
        openssl("x509", "-req", "-in", p(name + ".csr"), "-CA", p(issuer + ".pem"), "-CAkey",
                p(issuer + ".key"), "-set_serial", "0x7F" + "00" * 7, "-days", "3650",
                *extension_args, "-out", p(name + ".pem"))
    return der(p("root.pem")), der(p("ca.pem")), der(p("leaf.pem"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--small", action="store_true",
                        help="personal certificates of 209 bytes rather than about 410")
    parser.add_argument("count", type=int)
    parser.add_argument("out")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as d:
        root, ca, leaf = make_certificates(d, args.small)
    serial_at = leaf.index(bytes([0x02, 0x08, 0x7F]) + b"\0" * 7) + 3
    digits_at = leaf.index(b"0" * DIGITS)

    def element(prop_id, data):
        return struct.pack("<III", prop_id, 1, len(data)) + data

    key_provider = element(2, b"\0" * 16)
    template = bytearray(leaf)
    with open(args.out, "wb") as f:
        f.write(b"\0\0\0\0CERT" + element(32, root) + element(32, ca))
        for i in range(args.count):
            template[serial_at:serial_at + 7] = i.to_bytes(7, "big")
            template[digits_at:digits_at + DIGITS] = str(i).zfill(DIGITS).encode()
            f.write(key_provider + element(32, bytes(template)))
        f.write(struct.pack("<III", 0, 0, 0))


if __name__ == "__main__":
    main()
