# SPDX-License-Identifier: Apache-2.0
"""Filters that turn what corvane.kvx.check and corvane.kvx.complete returned on each host into
the fleet's report (fleet_report) and the rows of its page (fleet_rows)."""

from __future__ import absolute_import, division, print_function

__metaclass__ = type

FLEET_FORMAT = "kvx-fleet/1"

# Host statuses, in the order the page shows them: what needs work first.
UNREACHABLE = "unreachable"
FAILED = "failed"
NOT_READY = "not ready"
READY = "ready"
_HOST_ORDER = {UNREACHABLE: 0, FAILED: 1, NOT_READY: 2, READY: 3}


def _ran(result):
    """A registered result of a task that ran (not skipped, not missing)."""
    return isinstance(result, dict) and not result.get("skipped") and "status" in result


def host_outcome(variables):
    """One host's entry of the fleet report from its variables: the registered results
    kvx_first_check, kvx_second_check and kvx_completed, and kvx_failure when the play's rescue
    recorded one."""
    first = variables.get("kvx_first_check")
    second = variables.get("kvx_second_check")
    completed = variables.get("kvx_completed")
    outcome = {"status": None, "ready": False, "exitStatus": None, "message": None,
               "report": None, "added": [], "stillMissing": []}
    if isinstance(completed, dict):
        for item in completed.get("results") or []:
            if not _ran(item):
                continue
            store = item.get("item")
            outcome["added"] += [dict(certificate, store=store) for certificate in item.get("added") or []]
            outcome["stillMissing"] += [dict(missing, store=store)
                                        for missing in item.get("still_missing") or []]
    if not isinstance(first, dict) or first.get("unreachable"):
        outcome["status"] = UNREACHABLE
        outcome["message"] = (first or {}).get("msg") or "the host was not reached"
        return outcome
    final = second if _ran(second) else first
    if variables.get("kvx_failure") is not None or not _ran(final):
        outcome["status"] = FAILED
        outcome["message"] = variables.get("kvx_failure") or final.get("msg") or "the check failed"
        outcome["exitStatus"] = final.get("status")
        outcome["report"] = final.get("report")
        return outcome
    outcome["exitStatus"] = final["status"]
    outcome["report"] = final.get("report")
    outcome["ready"] = bool(final.get("ready"))
    outcome["status"] = READY if outcome["ready"] else NOT_READY
    return outcome


def fleet_report(hosts, hostvars):
    """The fleet's report ("format": "kvx-fleet/1") for the hosts of the run, in the order of
    `hosts`. The run's hosts carry kvx_in_run; the others (left out by --limit) are passed over."""
    entries = {}
    summary = {"hosts": 0, "ready": 0, "notReady": 0, "unreachableOrFailed": 0,
               "unreachable": 0, "failed": 0, "storesByState": {}}
    for host in hosts:
        if not hostvars[host].get("kvx_in_run"):
            continue
        outcome = host_outcome(hostvars[host])
        entries[host] = outcome
        summary["hosts"] += 1
        status = outcome["status"]
        if status == READY:
            summary["ready"] += 1
        elif status == NOT_READY:
            summary["notReady"] += 1
        else:
            summary["unreachableOrFailed"] += 1
            summary["unreachable" if status == UNREACHABLE else "failed"] += 1
        for store in (outcome["report"] or {}).get("stores") or []:
            if store.get("usesSsl"):
                state = store.get("state")
                summary["storesByState"][state] = summary["storesByState"].get(state, 0) + 1
    return {"format": FLEET_FORMAT, "hosts": entries, "summary": summary}


def _findings(store, without_store):
    if store.get("queueManager") in without_store:
        return "No store file chosen for this queue manager: nothing was checked. Name its " \
               "store (kvx_stores), mark it as not using SSL (kvx_not_used) or place its " \
               "proposed store."
    if without_store and store.get("checkerExitStatus") is None:
        return "Not checked: %s without a store file stopped the check." % ", ".join(without_store)
    parts = []
    if not store.get("ready"):
        parts.append((store.get("checkerOutput") or "").strip())
    # With --verify, a store found ready has the verification's findings too.
    verify = store.get("verify")
    findings = verify.get("findings") if isinstance(verify, dict) else None
    for finding in findings or []:
        if isinstance(finding, dict):
            head = " ".join(str(finding[key]) for key in ("severity", "code") if finding.get(key))
            line = ": ".join(text for text in (head, finding.get("sentence")) if text)
            certificate = finding.get("certificate")
            if isinstance(certificate, dict):
                certificate = certificate.get("subject")
            if certificate:
                line += " (%s)" % certificate
            parts.append(line)
        else:
            parts.append(str(finding))
    return "\n".join(part for part in parts if part) or None


def fleet_rows(fleet):
    """The page's rows, one per host and store file: what needs work first (hosts unreachable or
    failed, then not ready, then ready; within a host the stores not ready first), then by host
    name and the program's order."""
    rows = []
    for host, outcome in fleet["hosts"].items():
        status = outcome["status"]
        rank = _HOST_ORDER[status]
        added = outcome["added"]
        if status in (UNREACHABLE, FAILED):
            rows.append({"host": host, "hostStatus": status, "ready": False,
                         "status": "Unreachable" if status == UNREACHABLE else "Failed",
                         "queueManager": None, "path": None, "findings": outcome["message"],
                         "added": added, "sort": (rank, host, 0, 0)})
            continue
        report = outcome["report"] or {}
        without_store = report.get("queueManagersWithoutStore") or []
        for index, store in enumerate(report.get("stores") or []):
            if not store.get("usesSsl"):
                continue
            path = store.get("path")
            rows.append({
                "host": host, "hostStatus": status, "ready": bool(store.get("ready")),
                "status": store.get("status") or store.get("state"),
                "queueManager": store.get("queueManager"), "path": path,
                "findings": _findings(store, without_store),
                "added": [certificate for certificate in added if certificate.get("store") == path],
                "sort": (rank, host, 0 if not store.get("ready") else 1, index)})
    rows.sort(key=lambda row: row["sort"])
    for row in rows:
        del row["sort"]
    return rows


class FilterModule(object):
    def filters(self):
        return {"fleet_report": fleet_report, "fleet_rows": fleet_rows}
