# SPDX-License-Identifier: Apache-2.0
"""The fleet playbook end to end: three hosts made for the run, two installations reached with
ansible_connection=local and one over real SSH (an sshd of the test's own on a free port of
127.0.0.1), plus a host nobody answers for and one whose choice the program refuses. One host is
ready, one misses a signer that kvx_ca_sources holds, one has a queue manager without a store. Then the same run again, which
must change nothing, a run in check mode on fresh copies, which must leave every file as it was,
and the report page in headless Chromium.

Environment: KVX_BIN_DIR (the built programs), KVX_PYTHON (the interpreter for the hosts),
KVX_FLEET_SCREENSHOT (where to keep the page's screenshot, optional). Without ansible the test is
skipped, except in CI (CI=true), where that fails."""

import getpass
import grp
import hashlib
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BIN = os.environ.get("KVX_BIN_DIR", os.path.join(REPO, "build", "bin"))
PYTHON = os.environ.get("KVX_PYTHON", sys.executable)
PLAYBOOK = os.path.join(REPO, "ansible", "playbooks", "fleet-readiness.yml")
CERTS = os.path.join(REPO, "samples", "certs")
IN_CI = os.environ.get("CI") == "true"
HOSTS = ("alpha", "bravo", "charlie")


def may_run_checker():
    """kvxchain serves root and the members of tesseladm only."""
    if os.geteuid() == 0:
        return True
    try:
        group = grp.getgrnam("tesseladm").gr_gid
    except KeyError:
        return False
    return group in os.getgroups()


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs)


def make_installation(root, qmgrs):
    """An installation as scripts/sample-install.sh makes one: a registry with the queue managers
    and a data directory; `qmgrs` maps each queue manager to the certificate files of its store
    (the last one personal), or None for a queue manager without a store file."""
    os.makedirs(os.path.join(root, "data"))
    key = r"HKEY_LOCAL_MACHINE\Software\Vantrel\Norvale\CurrentVersion"
    registry = 'Windows Registry Editor Version 5.00\r\n\r\n[%s]\r\n"WorkPath"="%s"\r\n' % (
        key, os.path.join(root, "data"))
    for qmgr, certificates in qmgrs.items():
        ssl = os.path.join(root, "Qmgrs", qmgr, "ssl")
        os.makedirs(ssl)
        if certificates:
            files = [os.path.join(CERTS, name) for name in certificates]
            run([os.path.join(BIN, "kvxstore"), "create", os.path.join(ssl, "key.sto")] +
                files[:-1] + ["--personal", files[-1]])
        registry += ('\r\n[%s\\Configuration\\QueueManager\\%s]\r\n"Name"="%s"\r\n'
                     '"Prefix"="%s"\r\n"Directory"="%s"\r\n') % (key, qmgr, qmgr, root, qmgr)
    with open(os.path.join(root, "registry.reg"), "w", newline="") as handle:
        handle.write(registry)


def make_fleet(root):
    make_installation(os.path.join(root, "alpha"),
                      {"QM1": ["root-ca.pem", "issuing-ca.pem", "qm1.pem"]})
    # The issuing CA is missing; kvx_ca_sources has it.
    make_installation(os.path.join(root, "bravo"), {"QM1": ["root-ca.pem", "qm1.pem"]})
    make_installation(os.path.join(root, "charlie"),
                      {"QM1": ["root-ca.pem", "issuing-ca.pem", "qm1.pem"], "QM2": None})
    make_installation(os.path.join(root, "echo"), {"QM1": None})


def tree_hashes(*roots):
    """Every file and link below the roots with its content's hash and mode."""
    hashes = {}
    for root in roots:
        for directory, subdirectories, files in os.walk(root):
            for name in subdirectories + files:
                path = os.path.join(directory, name)
                status = os.lstat(path)
                digest = None
                if os.path.isfile(path) and not os.path.islink(path):
                    with open(path, "rb") as handle:
                        digest = hashlib.sha256(handle.read()).hexdigest()
                hashes[path] = (status.st_mode, digest)
    return hashes


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


class Sshd:
    """An sshd on 127.0.0.1 with a host key and a client key made for the run, letting in only
    the user running the test, by key, from 127.0.0.1."""

    def __init__(self, directory):
        self.directory = directory
        os.makedirs(directory, mode=0o700)
        self.port = free_port()
        self.user = getpass.getuser()
        self.host_key = os.path.join(directory, "host_key")
        self.client_key = os.path.join(directory, "client_key")
        for key in (self.host_key, self.client_key):
            run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C", "kvx-fleet-test", "-f", key])
        authorized = os.path.join(directory, "authorized_keys")
        shutil.copyfile(self.client_key + ".pub", authorized)
        self.known_hosts = os.path.join(directory, "known_hosts")
        with open(self.host_key + ".pub") as public, open(self.known_hosts, "w") as known:
            known.write("[127.0.0.1]:%d %s" % (self.port, public.read()))
        config = os.path.join(directory, "sshd_config")
        with open(config, "w") as handle:
            handle.write("\n".join([
                "Port %d" % self.port, "ListenAddress 127.0.0.1", "HostKey " + self.host_key,
                "PidFile " + os.path.join(directory, "sshd.pid"),
                "AuthorizedKeysFile " + authorized, "PubkeyAuthentication yes",
                "PasswordAuthentication no", "KbdInteractiveAuthentication no",
                "PermitRootLogin prohibit-password", "AllowUsers %s@127.0.0.1" % self.user,
                "UsePAM no", "StrictModes no", "X11Forwarding no", "AllowTcpForwarding no",
                "Subsystem sftp internal-sftp", ""]))
        # sshd insists on its privilege separation directory; the package's service makes it at
        # boot, which a container never had.
        if os.geteuid() == 0:
            os.makedirs("/run/sshd", mode=0o755, exist_ok=True)
        self.log = open(os.path.join(directory, "sshd.log"), "w")
        self.process = subprocess.Popen(["/usr/sbin/sshd", "-D", "-e", "-f", config],
                                        stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError("sshd ended: " + open(self.log.name).read())
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=1).close()
                return
            except OSError:
                time.sleep(0.1)
        self.stop()
        raise RuntimeError("sshd did not start listening")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)
        self.log.close()

    def host_line(self, name, registry):
        arguments = "-F /dev/null -o UserKnownHostsFile=%s -o StrictHostKeyChecking=yes " \
                    "-o IdentitiesOnly=yes" % self.known_hosts
        return ("%s ansible_host=127.0.0.1 ansible_port=%d ansible_user=%s "
                "ansible_ssh_private_key_file=%s ansible_ssh_common_args='%s' "
                "kvx_registry=%s") % (name, self.port, self.user, self.client_key, arguments,
                                      registry)


class FleetPlaybook(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.playbook_command = shutil.which("ansible-playbook")
        if cls.playbook_command is None:
            if IN_CI:
                raise AssertionError("ansible-playbook is missing (scripts/install-deps.sh)")
            raise unittest.SkipTest("ansible is not installed")
        if not may_run_checker():
            if IN_CI:
                raise AssertionError("kvxchain does not serve this user")
            raise unittest.SkipTest("kvxchain serves root and the group tesseladm only")
        cls.dir = tempfile.mkdtemp(prefix="kvx-fleet-")
        cls.sshd = Sshd(os.path.join(cls.dir, "ssh"))
        cls.ca_sources = os.path.join(cls.dir, "ca-certs")
        os.makedirs(cls.ca_sources)
        for name in ("root-ca.pem", "issuing-ca.pem"):
            shutil.copy(os.path.join(CERTS, name), cls.ca_sources)
        cls.durations = {}
        cls.closed_port = free_port()
        # No configuration of the machine's or the user's.
        cls.config = os.path.join(cls.dir, "ansible.cfg")
        with open(cls.config, "w") as handle:
            handle.write("[defaults]\n")

    @classmethod
    def tearDownClass(cls):
        cls.sshd.stop()
        shutil.rmtree(cls.dir, ignore_errors=True)
        print("\nfleet playbook runs (s): %s" % ", ".join(
            "%s %.1f" % item for item in cls.durations.items()), file=sys.stderr)

    def inventory(self, root):
        path = root + "-inventory.ini"
        with open(path, "w") as handle:
            handle.write("\n".join([
                "[fleet]",
                "alpha ansible_connection=local kvx_registry=%s/alpha/registry.reg" % root,
                "bravo ansible_connection=local kvx_registry=%s/bravo/registry.reg" % root,
                self.sshd.host_line("charlie", "%s/charlie/registry.reg" % root),
                # A queue manager the installation does not have: kvxprepw refuses the choice.
                "echo ansible_connection=local kvx_registry=%s/echo/registry.reg "
                "kvx_stores='{\"QM9\": \"%s/alpha/Qmgrs/QM1/ssl/key.sto\"}'" % (root, root),
                # Nobody listens there.
                "delta ansible_host=127.0.0.1 ansible_port=%d ansible_user=%s "
                "ansible_ssh_common_args='-F /dev/null -o StrictHostKeyChecking=no "
                "-o UserKnownHostsFile=/dev/null -o ConnectTimeout=5'" % (self.closed_port,
                                                                    getpass.getuser()),
                "", "[all:vars]", "kvx_bin_dir=" + BIN, "ansible_python_interpreter=" + PYTHON,
                ""]))
        return path

    def playbook(self, root, name, *extra):
        """Runs the playbook from `root` (its report goes to root/kvx-report); returns its exit
        status, its output and each host's recap counts."""
        environment = dict(os.environ, ANSIBLE_COLLECTIONS_PATH=os.path.join(REPO, "ansible"),
                           ANSIBLE_LOCAL_TEMP=os.path.join(self.dir, "ansible-local"),
                           ANSIBLE_REMOTE_TMP=os.path.join(self.dir, "ansible-remote"),
                           ANSIBLE_NOCOLOR="1", ANSIBLE_FORCE_COLOR="0",
                           ANSIBLE_RETRY_FILES_ENABLED="0", ANSIBLE_CONFIG=self.config,
                           # No ssh master left behind to outlive the test's sshd.
                           ANSIBLE_SSH_ARGS="-o ControlMaster=no",
                           TMPDIR=os.path.join(self.dir, "host-tmp"))
        os.makedirs(environment["TMPDIR"], exist_ok=True)
        started = time.monotonic()
        done = subprocess.run(
            [self.playbook_command, "-i", self.inventory(root), PLAYBOOK,
             "-e", "kvx_ca_sources=" + self.ca_sources] + list(extra),
            cwd=root, env=environment, capture_output=True, text=True, timeout=600)
        self.durations[name] = time.monotonic() - started
        recap = {}
        for host, counts in re.findall(r"^(\S+)\s+:\s+(ok=.*)$", done.stdout, re.M):
            recap[host] = {key: int(value) for key, value in re.findall(r"(\w+)=(\d+)", counts)}
        return done.returncode, done.stdout + done.stderr, recap

    def test_fleet(self):
        root = os.path.join(self.dir, "fleet")
        make_fleet(root)
        bravo_store = os.path.join(root, "bravo/Qmgrs/QM1/ssl/key.sto")

        status, output, recap = self.playbook(root, "first")
        # delta is unreachable and echo's check fails: they fail last, after every host was
        # reported.
        self.assertEqual(status, 2, output)
        self.assertEqual(set(recap), set(HOSTS) | {"delta", "echo", "localhost"}, output)
        self.assertEqual(recap["delta"]["failed"], 1, output)
        self.assertEqual(recap["echo"]["failed"], 1, output)
        self.assertIn("not reached: Failed to connect to the host via ssh", output)
        for host in HOSTS:
            self.assertEqual(recap[host]["failed"], 0, output)
            self.assertGreater(recap[host]["changed"], 0, output)  # the list files were made

        with open(os.path.join(root, "kvx-report", "fleet.json")) as handle:
            fleet = json.load(handle)
        self.assertEqual(fleet["format"], "kvx-fleet/1")
        hosts = fleet["hosts"]
        self.assertEqual(sorted(hosts), ["alpha", "bravo", "charlie", "delta", "echo"])
        expected = {"alpha": ("ready", True, 0), "bravo": ("ready", True, 0),
                    "charlie": ("not ready", False, 2), "delta": ("unreachable", False, None),
                    "echo": ("failed", False, 3)}
        for host, (host_status, ready, exit_status) in expected.items():
            with self.subTest(host=host):
                self.assertEqual(hosts[host]["status"], host_status)
                self.assertIs(hosts[host]["ready"], ready)
                self.assertEqual(hosts[host]["exitStatus"], exit_status)

        alpha = hosts["alpha"]["report"]
        self.assertEqual(alpha["format"], "kvxprepw-check/1")
        self.assertFalse(alpha["dryRun"])
        self.assertEqual(alpha["listFile"], os.path.join(root, "alpha/data/KVXPREPW.lst"))
        self.assertEqual([(s["queueManager"], s["state"], s["status"]) for s in alpha["stores"]],
                         [("QM1", "PASSED", "Ready for migration")])
        self.assertEqual(hosts["alpha"]["added"], [])
        # Each host's last check changed its list file (bravo's second check, the state).
        for host in HOSTS:
            self.assertIs(hosts[host]["report"]["listFileChanged"], True, host)
        # The playbook verifies by default: a store found ready has its verification.
        self.assertEqual(alpha["stores"][0]["verify"]["errors"], 0)

        # bravo: the issuing CA was added from the copy of kvx_ca_sources, and the check after it
        # found the store ready; the original store is kept beside it.
        bravo = hosts["bravo"]
        self.assertEqual([(a["subject"], a["issuer"], a["store"]) for a in bravo["added"]],
                         [("GB, Example Shipping Ltd, Security, Example Issuing CA",
                           "GB, Example Shipping Ltd, Example Root CA", bravo_store)])
        self.assertRegex(bravo["added"][0]["sha1"], r"^245C20FB8F2E8C2ECA62392347DC310987280178$")
        self.assertTrue(bravo["added"][0]["source"].endswith("/issuing-ca.pem"))
        self.assertEqual(bravo["stillMissing"], [])
        self.assertEqual(bravo["report"]["stores"][0]["state"], "PASSED")
        self.assertTrue(os.path.exists(bravo_store + ".bak"))
        with open(os.path.join(root, "bravo/data/KVXPREPW.lst"), "rb") as handle:
            self.assertEqual(handle.read(), b"PASSED," + bravo_store.encode() + b",QM1\r\n")
        # The copy of the CA certificates is gone from the host.
        self.assertEqual(os.listdir(os.path.join(self.dir, "host-tmp")), [])

        charlie = hosts["charlie"]["report"]
        self.assertFalse(charlie["checked"])
        self.assertEqual(charlie["queueManagersWithoutStore"], ["QM2"])
        self.assertEqual(charlie["host"], socket.gethostname())
        self.assertIn("Connection refused", hosts["delta"]["message"])
        self.assertEqual(hosts["echo"]["message"],
                         "kvxprepw --check ended with status 3: kvxprepw: --store QM9=%s/alpha/"
                         "Qmgrs/QM1/ssl/key.sto: there is no queue manager QM9 on this computer."
                         % root)

        self.assertEqual(fleet["summary"], {
            "hosts": 5, "ready": 2, "notReady": 1, "unreachableOrFailed": 2, "unreachable": 1,
            "failed": 1, "storesByState": {"PASSED": 2, "UNKNOWN": 2}})

        self.page(os.path.join(root, "kvx-report", "index.html"))

        # Nothing changed since: no host reports a change, and the report is the same but for
        # what this run added and changed (nothing).
        status, output, recap = self.playbook(root, "again")
        self.assertEqual(status, 2, output)
        self.assertEqual({host: counts["changed"] for host, counts in recap.items()
                          if host != "localhost"}, dict.fromkeys(HOSTS + ("delta", "echo"), 0),
                         output)
        with open(os.path.join(root, "kvx-report", "fleet.json")) as handle:
            again = json.load(handle)
        self.assertEqual(again["hosts"]["bravo"]["added"], [])
        again["hosts"]["bravo"]["added"] = bravo["added"]
        for host in HOSTS:
            self.assertIs(again["hosts"][host]["report"]["listFileChanged"], False, host)
            again["hosts"][host]["report"]["listFileChanged"] = True
        self.assertEqual(again, fleet)

    def test_check_mode_changes_nothing(self):
        root = os.path.join(self.dir, "fresh")
        make_fleet(root)
        before = tree_hashes(root, self.ca_sources)
        status, output, recap = self.playbook(root, "check mode", "--check")
        self.assertEqual(status, 2, output)
        after = tree_hashes(root, self.ca_sources)
        self.assertEqual(after, before, sorted(set(after.items()) ^ set(before.items())))
        self.assertEqual(os.listdir(os.path.join(self.dir, "host-tmp")), [])
        # A run would write the list files and complete bravo's store, and the dry runs said so;
        # nothing was written to say it.
        for host in HOSTS:
            self.assertEqual(recap[host]["failed"], 0, output)
            self.assertGreater(recap[host]["changed"], 0, output)
        self.assertIn("5 hosts: 1 ready, 2 not ready, 2 unreachable or failed", output)

    def page(self, path):
        """The report page in headless Chromium: it renders, and its DOM holds the hosts and the
        summary."""
        browser = shutil.which("chromium") or shutil.which("chromium-browser")
        self.assertIsNotNone(browser, "chromium is missing (scripts/install-deps.sh)")
        profile = tempfile.mkdtemp(prefix="chromium-", dir=self.dir)
        common = [browser, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
                  "--user-data-dir=" + profile, "--window-size=1280,780"]
        screenshot = os.path.join(self.dir, "fleet-report.png")
        run(common + ["--screenshot=" + screenshot, "file://" + path], timeout=120)
        with open(screenshot, "rb") as handle:
            picture = handle.read()
        self.assertTrue(picture.startswith(b"\x89PNG\r\n\x1a\n"))
        self.assertGreater(len(picture), 10000)
        if os.environ.get("KVX_FLEET_SCREENSHOT"):
            shutil.copyfile(screenshot, os.environ["KVX_FLEET_SCREENSHOT"])
        dom = run(common + ["--dump-dom", "file://" + path], timeout=120).stdout
        for host in HOSTS + ("delta", "echo"):
            self.assertIn("<td>%s</td>" % host, dom)
        summary = re.sub(r"\s+", " ", dom[dom.index('<section class="summary"'):])
        for figure in ("<b>5</b>hosts", "<b>2</b>ready", "<b>1</b>not ready",
                       "<b>2</b>unreachable or failed"):
            self.assertIn(figure, summary)
        self.assertNotIn("<script", dom)
        self.assertNotRegex(dom, r"(src|href)=\"(https?:)?//")


if __name__ == "__main__":
    unittest.main()
