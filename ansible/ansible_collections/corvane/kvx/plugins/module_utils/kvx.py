# SPDX-License-Identifier: Apache-2.0
"""What the modules of corvane.kvx share: the command lines of kvxprepw and kvxstore, and how
their exit statuses and output become a module's result. Nothing here checks a store: the
programs do, and their reports are returned as they are."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os

# The reports are read by machines and shown side by side for many hosts: one language, and
# names in UTF-8 whatever the host's own locale.
PROGRAM_LOCALE = {"LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"}

# kvxprepw --check: 0 ready, 1 not ready, 2 a queue manager without a store; the rest fail.
CHECK_RESULTS = (0, 1, 2)
# kvxstore complete: 0 nothing missing (any more), 7 signers still missing; the rest fail.
COMPLETE_RESULTS = (0, 7)


class ProgramFailed(Exception):
    """A program ended in a way that is no result: the message says why, `result` holds what
    is known (status, output, report)."""

    def __init__(self, message, result):
        super(ProgramFailed, self).__init__(message)
        self.result = result


def program(module, name, bin_dir):
    """The path of one of our programs: in `bin_dir` when given, else on the PATH."""
    if bin_dir:
        path = os.path.join(bin_dir, name)
        if not (os.path.isfile(path) and os.access(path, os.X_OK)):
            module.fail_json(msg="%s: no executable %s there (bin_dir)" % (path, name))
        return path
    return module.get_bin_path(name, required=True)


def check_command(kvxprepw, params, dry_run):
    """kvxprepw --check --json with the module's options, choices in a fixed order: the
    queue managers' stores (sorted by name), those not used, clients added, clients removed."""
    command = [kvxprepw, "--check", "--json"]
    for qmgr in sorted(params.get("stores") or {}):
        command += ["--store", "%s=%s" % (qmgr, params["stores"][qmgr])]
    for qmgr in params.get("not_used") or []:
        command += ["--not-used", qmgr]
    for path in params.get("add_clients") or []:
        command += ["--add-client", path]
    for path in params.get("remove_clients") or []:
        command += ["--remove-client", path]
    if params.get("use_proposed"):
        command.append("--use-proposed")
    if params.get("verify"):
        command.append("--verify")
    if params.get("level") is not None:
        command += ["--level", str(params["level"])]
    if params.get("warn_days") is not None:
        command += ["--warn-days", str(params["warn_days"])]
    if params.get("strict"):
        command.append("--strict")
    if dry_run:
        command.append("--dry-run")
    return command


def check_environment(params):
    environment = dict(PROGRAM_LOCALE)
    if params.get("registry"):
        environment["KVX_REGISTRY"] = params["registry"]
    return environment


def said(stderr, stdout=""):
    """What a program said about its failure, for the task's message."""
    text = (stderr or "").strip() or (stdout or "").strip()
    return text or "no message"


def check_outcome(rc, stdout, stderr):
    """The result of one kvxprepw --check --json run: report, status and ready. Raises
    ProgramFailed for statuses 3 and 4, and for anything that gave no report."""
    result = {"status": rc, "stderr": stderr}
    report = None
    if stdout and stdout.strip():
        try:
            report = json.loads(stdout)
        except ValueError:
            report = None
    if rc not in CHECK_RESULTS or not isinstance(report, dict):
        if isinstance(report, dict):
            result["report"] = report
        raise ProgramFailed(
            "kvxprepw --check ended with status %d: %s" % (rc, said(stderr, stdout)), result)
    result["report"] = report
    result["ready"] = rc == 0 and bool(report.get("ready"))
    return result


def complete_command(kvxstore, store, sources, dry_run):
    command = [kvxstore, "complete", store, "--json"]
    for source in sources or []:
        command += ["--from", source]
    if dry_run:
        command.append("--dry-run")
    return command


def _added(certificate):
    """An added certificate of kvxstore complete's report, with the keys the module has always
    returned ("signs" as the program's text says it) and the report's own beside them."""
    signs = certificate.get("signs") or ""
    more = (certificate.get("signedCount") or 1) - 1
    if more > 0:
        signs += " and %d more" % more
    return {"subject": certificate.get("subject"), "issuer": certificate.get("issuer"),
            "sha1": certificate.get("sha1"), "source": certificate.get("source"),
            "signs": "%s (round %s)" % (signs, certificate.get("round")),
            "chosen": certificate.get("chosen"), "round": certificate.get("round"),
            "signed_count": certificate.get("signedCount")}


def _still_missing(missing):
    return {"signer": missing.get("signer"),
            "signer_of": "%s (serial %s)" % (missing.get("signerOf"), missing.get("serial")),
            "not_completed": missing.get("notCompleted"),
            "not_taken": ["%s: %s" % (rejection.get("source"), rejection.get("reason"))
                          for rejection in missing.get("notTaken") or []]}


def complete_outcome(rc, stdout, stderr):
    """The result of one kvxstore complete --json run. Raises ProgramFailed for any status but
    0 and 7, and for a run that gave no report."""
    result = {"status": rc, "stdout": stdout, "stderr": stderr}
    report = None
    if stdout and stdout.strip():
        try:
            report = json.loads(stdout)
        except ValueError:
            report = None
    if isinstance(report, dict):
        result["report"] = report
    if rc not in COMPLETE_RESULTS or not isinstance(report, dict):
        raise ProgramFailed(
            "kvxstore complete ended with status %d: %s" % (rc, said(stderr, stdout)), result)
    result.update(added=[_added(certificate) for certificate in report.get("added") or []],
                  still_missing=[_still_missing(missing)
                                 for missing in report.get("stillMissing") or []],
                  backup=report.get("backup"), complete=rc == 0)
    return result
