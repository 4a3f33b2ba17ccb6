# SPDX-License-Identifier: Apache-2.0
"""The logic of the corvane.kvx modules and of the fleet report, with the programs replaced by a
recording stand-in: option -> command line, exit status -> result, changed, check mode."""

import json
import os
import re
import sys
import tempfile
import unittest

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(REPO, "ansible"))

from ansible_collections.corvane.kvx.plugins.filter import fleet  # noqa: E402
from ansible_collections.corvane.kvx.plugins.module_utils import kvx  # noqa: E402

try:
    from ansible_collections.corvane.kvx.plugins.modules import check as check_module
    from ansible_collections.corvane.kvx.plugins.modules import complete as complete_module
except ImportError:  # ansible itself is not installed
    check_module = complete_module = None

needs_ansible = unittest.skipIf(check_module is None, "ansible is not installed")

CHECK_DEFAULTS = {"registry": None, "bin_dir": None, "stores": {}, "not_used": [],
                  "add_clients": [], "remove_clients": [], "use_proposed": False,
                  "verify": False, "level": None, "warn_days": None, "strict": False}


def report(ready, list_file, stores=(), without=(), would_change=None, changed=False):
    return json.dumps({"format": "kvxprepw-check/1", "checked": not without, "ready": ready,
                       "dryRun": would_change is not None, "listFile": list_file,
                       "listFileWouldChange": would_change, "listFileChanged": changed,
                       "stores": list(stores), "queueManagersWithoutStore": list(without)})


class FakeModule:
    """Stands in for AnsibleModule: records the commands and answers each with `answer`, a
    function of the command that may also write files as the program would."""

    def __init__(self, params, answer, check_mode=False):
        self.params = params
        self.check_mode = check_mode
        self.answer = answer
        self.commands = []
        self.environments = []
        self.warnings = []

    def run_command(self, command, environ_update=None):
        assert isinstance(command, list), "commands are lists, never shell strings"
        self.commands.append(command)
        self.environments.append(environ_update)
        return self.answer(command)

    def get_bin_path(self, name, required=False):
        return "/usr/bin/" + name

    def fail_json(self, **kwargs):
        raise AssertionError("fail_json: %r" % kwargs)

    def warn(self, text):
        self.warnings.append(text)


class CheckCommandLine(unittest.TestCase):
    def test_options_become_arguments(self):
        cases = [
            ({}, False, []),
            ({}, True, ["--dry-run"]),
            ({"use_proposed": True, "verify": True, "level": 0, "warn_days": 30, "strict": True},
             False, ["--use-proposed", "--verify", "--level", "0", "--warn-days", "30", "--strict"]),
            # Queue managers' choices first, in a fixed order, then the clients'.
            ({"stores": {"QM2": "/s/b.sto", "QM1": "/s/a b.sto"}, "not_used": ["QM3"],
              "add_clients": ["/c/x.sto"], "remove_clients": ["/c/y.sto"]}, False,
             ["--store", "QM1=/s/a b.sto", "--store", "QM2=/s/b.sto", "--not-used", "QM3",
              "--add-client", "/c/x.sto", "--remove-client", "/c/y.sto"]),
        ]
        for options, dry_run, expected in cases:
            with self.subTest(options=options, dry_run=dry_run):
                params = dict(CHECK_DEFAULTS, **options)
                self.assertEqual(kvx.check_command("/b/kvxprepw", params, dry_run),
                                 ["/b/kvxprepw", "--check", "--json"] + expected)

    def test_environment_names_the_registry_and_a_utf8_locale(self):
        self.assertEqual(kvx.check_environment(dict(CHECK_DEFAULTS, registry="/r.reg")),
                         {"KVX_REGISTRY": "/r.reg", "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"})
        self.assertNotIn("KVX_REGISTRY", kvx.check_environment(CHECK_DEFAULTS))


class CheckOutcome(unittest.TestCase):
    def test_statuses_0_to_2_are_results(self):
        for rc, ready_in_report, ready in [(0, True, True), (1, False, False), (2, False, False)]:
            with self.subTest(rc=rc):
                result = kvx.check_outcome(rc, report(ready_in_report, "/d/KVXPREPW.lst"), "")
                self.assertEqual(result["status"], rc)
                self.assertIs(result["ready"], ready)
                self.assertEqual(result["report"]["listFile"], "/d/KVXPREPW.lst")

    def test_other_statuses_and_missing_reports_fail_with_the_programs_message(self):
        cases = [
            (3, "", "kvxprepw: --store QM9=/x: there is no queue manager QM9 on this computer.\n",
             "status 3: kvxprepw: --store QM9=/x: there is no queue manager QM9"),
            (4, report(False, "/d/l"), "kvxprepw: another kvxprepw is running\n",
             "status 4: kvxprepw: another kvxprepw is running"),
            # Status 1 is also kvxprepw's status after an unexpected error: no report then.
            (1, "", "kvxprepw: unexpected error\n", "status 1: kvxprepw: unexpected error"),
            (0, "not json", "", "status 0: not json"),
            (139, "", "", "status 139: no message"),
        ]
        for rc, stdout, stderr, message in cases:
            with self.subTest(rc=rc, stdout=stdout):
                with self.assertRaises(kvx.ProgramFailed) as failure:
                    kvx.check_outcome(rc, stdout, stderr)
                self.assertIn(message, str(failure.exception))
                self.assertEqual(failure.exception.result["status"], rc)


@needs_ansible
class CheckModule(unittest.TestCase):
    """One run: changed is what the program says its run did to the list file; check mode is
    one dry run and changed what it says a run would do."""

    def run_module(self, answer, check_mode=False, **options):
        module = FakeModule(dict(CHECK_DEFAULTS, **options), answer, check_mode)
        return module, check_module.run(module)

    def test_one_run_and_changed_as_the_program_reports_it(self):
        cases = [
            # check mode, the report's listFileChanged / listFileWouldChange, changed
            (False, {"listFileChanged": True, "listFileWouldChange": None}, True),
            (False, {"listFileChanged": False, "listFileWouldChange": None}, False),
            (True, {"listFileChanged": False, "listFileWouldChange": True}, True),
            (True, {"listFileChanged": False, "listFileWouldChange": False}, False),
        ]
        for check_mode, keys, changed in cases:
            with self.subTest(check_mode=check_mode, keys=keys):
                said = dict(json.loads(report(False, "/d/KVXPREPW.lst")), **keys)
                module, result = self.run_module(lambda command: (1, json.dumps(said), ""),
                                                 check_mode, use_proposed=True,
                                                 registry="/r.reg")
                self.assertEqual(len(module.commands), 1)
                self.assertEqual("--dry-run" in module.commands[0], check_mode)
                self.assertIn("--use-proposed", module.commands[0])
                self.assertEqual(module.environments[0]["KVX_REGISTRY"], "/r.reg")
                self.assertIs(result["changed"], changed)
                self.assertIs(result["dry_run"], check_mode)
                self.assertEqual(result["list_file"], "/d/KVXPREPW.lst")
                self.assertEqual(result["status"], 1)
                self.assertEqual(module.warnings, [])

    def test_a_program_that_does_not_say_reports_no_change_and_a_warning(self):
        said = json.loads(report(True, "/d/KVXPREPW.lst"))
        del said["listFileChanged"]
        module, result = self.run_module(lambda command: (0, json.dumps(said), ""))
        self.assertFalse(result["changed"])
        self.assertTrue(result["ready"])
        self.assertIn("listFileChanged", module.warnings[0])

    def test_a_refused_choice_fails_the_task(self):
        with self.assertRaises(kvx.ProgramFailed) as failure:
            self.run_module(lambda command: (3, "", "kvxprepw: --not-used QM9: no such\n"))
        self.assertIn("--not-used QM9: no such", str(failure.exception))

    def test_client_choices_are_rehearsed_so_a_refused_one_writes_nothing(self):
        refused = (3, "", "kvxprepw: --add-client /c/x.sto: not a store file\n")
        ready = (0, report(True, "/d/KVXPREPW.lst"), "")
        for check_mode, outcome, runs in [(False, refused, ["--dry-run"]),
                                          (False, ready, ["--dry-run", None]),
                                          (True, ready, ["--dry-run"])]:
            with self.subTest(check_mode=check_mode, status=outcome[0]):
                module = FakeModule(dict(CHECK_DEFAULTS, add_clients=["/c/x.sto"]),
                                    lambda command, answer=outcome: answer, check_mode)
                try:
                    check_module.run(module)
                except kvx.ProgramFailed as failure:
                    self.assertIn("not a store file", str(failure))
                self.assertEqual(len(module.commands), len(runs))
                for command, dry_run in zip(module.commands, runs):
                    self.assertEqual("--dry-run" in command, dry_run is not None)


def complete_report(added=(), still_missing=(), dry_run=False, backup=None, status=0):
    return json.dumps({"format": "kvxstore-complete/1", "store": "/q/key.sto",
                       "certificates": 1, "missingAtStart": 1, "added": list(added),
                       "stillMissing": list(still_missing), "dryRun": dry_run,
                       "written": None if dry_run or not added else "/q/key.sto",
                       "backup": backup, "status": status})


ISSUING = {"subject": "Demo Issuing CA, Example", "issuer": "Demo Root, Example",
           "sha1": "ADD9B0E8A1D23C90D0F8E827DAF87DB7C4BE3977", "source": "ca/issuing-ca.pem",
           "signs": "QM1", "signedCount": 1, "round": 1,
           "chosen": "the only certificate of that name in the sources; its key verifies the "
                     "signature"}
ROOT = dict(ISSUING, subject="Demo Root, Example", source="ca/root.pem", signs="Demo Issuing CA",
            signedCount=3, round=2)
PARTNER = {"signer": "Partner CA, Example", "signerOf": "Server", "serial": "03",
           "notCompleted": None,
           "notTaken": [{"source": "ca/old.pem", "reason": "its key does not verify the signature"},
                        {"source": "ca/2019.pem", "reason": "not valid now"}]}
# A name that reads like the text report's field stays the name.
ODD = {"signer": "Added:  \"odd\"", "signerOf": "Other", "serial": "04",
       "notCompleted": "its signature algorithm fields differ", "notTaken": []}


class CompleteOutcome(unittest.TestCase):
    def test_the_json_report_becomes_added_and_still_missing(self):
        result = kvx.complete_outcome(7, complete_report([ISSUING, ROOT], [PARTNER, ODD],
                                                         backup="/q/key.sto.bak.1", status=7), "")
        self.assertFalse(result["complete"])
        self.assertEqual(result["report"]["format"], "kvxstore-complete/1")
        self.assertEqual(result["added"], [
            {"subject": "Demo Issuing CA, Example", "issuer": "Demo Root, Example",
             "sha1": "ADD9B0E8A1D23C90D0F8E827DAF87DB7C4BE3977",
             "source": "ca/issuing-ca.pem", "signs": "QM1 (round 1)",
             "chosen": "the only certificate of that name in the sources; its key verifies the "
                       "signature", "round": 1, "signed_count": 1},
            {"subject": "Demo Root, Example", "issuer": "Demo Root, Example",
             "sha1": "ADD9B0E8A1D23C90D0F8E827DAF87DB7C4BE3977", "source": "ca/root.pem",
             "signs": "Demo Issuing CA and 2 more (round 2)", "chosen": ISSUING["chosen"],
             "round": 2, "signed_count": 3}])
        self.assertEqual(result["still_missing"], [
            {"signer": "Partner CA, Example", "signer_of": "Server (serial 03)",
             "not_completed": None,
             "not_taken": ["ca/old.pem: its key does not verify the signature",
                           "ca/2019.pem: not valid now"]},
            {"signer": "Added:  \"odd\"", "signer_of": "Other (serial 04)",
             "not_completed": "its signature algorithm fields differ", "not_taken": []}])
        self.assertEqual(result["backup"], "/q/key.sto.bak.1")

    def test_statuses(self):
        done = kvx.complete_outcome(0, complete_report(), "")
        self.assertTrue(done["complete"])
        self.assertEqual((done["added"], done["still_missing"], done["backup"]), ([], [], None))
        for rc, stdout, stderr in [
                (1, "", "kvxstore complete: --from /x: No such file or directory"),
                (3, "", "kvxstore complete: s.sto: no such store file"),
                # The report of a run whose write failed is kept for the task's result.
                (8, complete_report([ISSUING], status=8),
                 "kvxstore complete: cannot write s.sto: No space left"),
                # A kvxstore older than --json: its usage message, and no report.
                (1, "", "kvxstore complete: unknown option --json"),
                (0, "Store s.sto: 1 certificate; no signer is missing.\n", "")]:
            with self.subTest(rc=rc, stderr=stderr):
                with self.assertRaises(kvx.ProgramFailed) as failure:
                    kvx.complete_outcome(rc, stdout, stderr + "\n")
                self.assertIn("status %d: " % rc, str(failure.exception))
                self.assertIn(stderr or stdout.strip(), str(failure.exception))
                self.assertEqual("report" in failure.exception.result, rc == 8)

    def test_command_line(self):
        self.assertEqual(kvx.complete_command("/b/kvxstore", "/s.sto", ["/a", "/b c"], True),
                         ["/b/kvxstore", "complete", "/s.sto", "--json", "--from", "/a",
                          "--from", "/b c", "--dry-run"])
        self.assertEqual(kvx.complete_command("kvxstore", "/s.sto", [], False),
                         ["kvxstore", "complete", "/s.sto", "--json"])


@needs_ansible
class CompleteModule(unittest.TestCase):
    def run_module(self, rc, stdout, check_mode, stderr=""):
        module = FakeModule({"store": "/q/key.sto", "sources": ["/tmp/ca"], "bin_dir": None},
                            lambda command: (rc, stdout, stderr), check_mode)
        return module, complete_module.run(module)

    def test_changed_when_a_certificate_is_added_and_check_mode_is_a_dry_run(self):
        for check_mode in (False, True):
            with self.subTest(check_mode=check_mode):
                module, result = self.run_module(
                    7, complete_report([ISSUING], [PARTNER], dry_run=check_mode, status=7),
                    check_mode)
                self.assertTrue(result["changed"])
                self.assertEqual("--dry-run" in module.commands[0], check_mode)
                self.assertIn("--json", module.commands[0])
        module, result = self.run_module(
            0, complete_report(), False,
            stderr="kvxstore complete: warning: /tmp/ca/README: not a certificate; passed over\n")
        self.assertFalse(result["changed"])
        self.assertEqual(len(module.warnings), 1)


def check_result(status, stores, without=()):
    return {"status": status, "ready": status == 0, "changed": False,
            "report": {"stores": stores, "queueManagersWithoutStore": list(without)}}


def store(qmgr, path, state, ready, status, output=None, uses_ssl=True):
    return {"queueManager": qmgr, "path": path, "state": state, "ready": ready,
            "status": status, "usesSsl": uses_ssl, "checkerOutput": output}


PASSED = store("QM1", "/a/QM1.sto", "PASSED", True, "Ready for migration")
BROKEN = store("QM2", "/a/QM2.sto", "SOME_FAILURES", False, "Chain incomplete",
               "The signer certificate 'CA' is missing")
SKIPPED = {"skipped": True, "changed": False}


class FleetReport(unittest.TestCase):
    HOSTVARS = {
        "ready": {"kvx_first_check": check_result(0, [PASSED, store("QM3", None, "UNKNOWN", True,
                                                                    "Untested", uses_ssl=False)]),
                  "kvx_second_check": SKIPPED},
        "mended": {"kvx_first_check": check_result(1, [BROKEN]),
                   "kvx_completed": {"results": [{"item": "/a/QM2.sto", "status": 0,
                                                  "added": [{"subject": "CA"}],
                                                  "still_missing": []}]},
                   "kvx_second_check": check_result(0, [dict(BROKEN, state="PASSED", ready=True,
                                                             status="Ready for migration")])},
        "nostore": {"kvx_first_check": check_result(
            2, [PASSED, store("QM2", None, "UNKNOWN", False, "Untested")], ["QM2"])},
        "down": {"kvx_first_check": {"unreachable": True, "msg": "ssh: connect refused"}},
        "never": {"kvx_in_run": True},
        "elsewhere": {"kvx_first_check": check_result(0, [PASSED])},
        "broken": {"kvx_first_check": {"failed": True, "status": 4, "msg": "status 4: locked"},
                   "kvx_failure": "status 4: locked"},
    }

    def setUp(self):
        # Every host but "elsewhere" (left out by --limit) was in the run.
        for name, variables in self.HOSTVARS.items():
            if name != "elsewhere":
                variables["kvx_in_run"] = True

    def test_hosts_and_summary(self):
        document = fleet.fleet_report(list(self.HOSTVARS), self.HOSTVARS)
        self.assertEqual(document["format"], "kvx-fleet/1")
        hosts = document["hosts"]
        self.assertEqual({name: entry["status"] for name, entry in hosts.items()},
                         {"ready": "ready", "mended": "ready", "nostore": "not ready",
                          "down": "unreachable", "never": "unreachable", "broken": "failed"})
        self.assertEqual(hosts["mended"]["added"], [{"subject": "CA", "store": "/a/QM2.sto"}])
        # The report is the last check's.
        self.assertEqual(hosts["mended"]["report"]["stores"][0]["state"], "PASSED")
        self.assertEqual(hosts["nostore"]["exitStatus"], 2)
        self.assertEqual(hosts["down"]["message"], "ssh: connect refused")
        self.assertEqual(hosts["broken"]["message"], "status 4: locked")
        self.assertEqual(document["summary"], {
            "hosts": 6, "ready": 2, "notReady": 1, "unreachableOrFailed": 3, "unreachable": 2,
            "failed": 1, "storesByState": {"PASSED": 3, "UNKNOWN": 1}})

    def test_rows_put_what_needs_work_first(self):
        document = fleet.fleet_report(list(self.HOSTVARS), self.HOSTVARS)
        rows = fleet.fleet_rows(document)
        self.assertEqual([(row["host"], row["queueManager"], row["status"]) for row in rows], [
            ("down", None, "Unreachable"), ("never", None, "Unreachable"),
            ("broken", None, "Failed"),
            ("nostore", "QM2", "Untested"), ("nostore", "QM1", "Ready for migration"),
            ("mended", "QM2", "Ready for migration"), ("ready", "QM1", "Ready for migration")])
        self.assertIn("No store file chosen", rows[3]["findings"])
        self.assertEqual(rows[4]["findings"], "Not checked: QM2 without a store file stopped the "
                                              "check.")
        self.assertIsNone(rows[5]["findings"])
        self.assertEqual(rows[5]["added"], [{"subject": "CA", "store": "/a/QM2.sto"}])

    def test_verification_findings_of_a_ready_store_are_shown(self):
        verified = dict(PASSED, verify={"errors": 0, "warnings": 1, "findings": [
            {"severity": "warning", "code": "expires-soon", "sentence": "It expires in 9 days.",
             "certificate": {"subject": "QM1", "personal": True}}]})
        hostvars = {"v": {"kvx_in_run": True, "kvx_first_check": check_result(0, [verified])}}
        rows = fleet.fleet_rows(fleet.fleet_report(["v"], hostvars))
        self.assertEqual(rows[0]["findings"], "warning expires-soon: It expires in 9 days. (QM1)")


class ReportPage(unittest.TestCase):
    def test_the_page_shows_the_wizards_own_status_pictures(self):
        with open(os.path.join(REPO, "ansible/playbooks/templates/fleet-report.html.j2")) as f:
            page = f.read()
        for name in ("status_ready", "status_failed"):
            with open(os.path.join(REPO, "wizard/ui/pictures/%s.svg" % name)) as f:
                picture = f.read()
            drawing = picture[picture.index(">", picture.index("<svg")) + 1:
                              picture.index("</svg>")]
            with self.subTest(name=name):
                self.assertIn(re.sub(r"\s+", " ", drawing).strip(),
                              re.sub(r"\s+", " ", page))


if __name__ == "__main__":
    unittest.main()
