#!/usr/bin/python
# SPDX-License-Identifier: Apache-2.0

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: check
short_description: Checks the certificate store files of a Corvane Tessel host
version_added: 1.0.0
description:
  - Runs C(kvxprepw --check --json) on the host, which takes the wizard's walk without a window
    (queue managers from the registry, the list file, the choices given), checks every store
    file with C(kvxchain) and records each store's state in the list file C(KVXPREPW.lst).
  - Returns the program's JSON report as it is. The module checks nothing itself.
  - Exit statuses 0 (every store ready), 1 (a store is not ready) and 2 (a queue manager has
    no store and is not marked; nothing was checked) are results, told apart by C(ready) and
    the report. Statuses 3 (usage or a refused choice) and 4 (the list file could not be
    written, or another kvxprepw holds the data directory) fail the task with the program's
    message.
  - The module makes one run of the program; C(changed) is the report's C(listFileChanged).
    A choice the program refuses fails the task with nothing written. The program records the
    queue managers' choices before it takes the client stores' (as the wizard's Next does), so
    when C(add_clients) or C(remove_clients) is given the module first makes the same run with
    C(--dry-run), which writes nothing, and makes the real run only when that one was not
    refused.
  - The reports are in English and names in UTF-8 (the programs run with C(LC_ALL=C.UTF-8)).
options:
  registry:
    description:
      - The registry file of the installation; sets C(KVX_REGISTRY) for the run.
      - Default the system's registry file.
    type: path
  bin_dir:
    description:
      - The directory of C(kvxprepw). Default the C(PATH).
    type: path
  stores:
    description:
      - The store file of each queue manager, as Locate Store... in the wizard
        (C(--store QM=PATH)). Each file must exist.
    type: dict
    default: {}
  not_used:
    description:
      - Queue managers that do not use SSL (C(--not-used QM)).
    type: list
    elements: str
    default: []
  add_clients:
    description:
      - Client store files to add to the list (C(--add-client PATH)).
    type: list
    elements: path
    default: []
  remove_clients:
    description:
      - Client store files to remove from the list (C(--remove-client PATH)).
    type: list
    elements: path
    default: []
  use_proposed:
    description:
      - Each queue manager without a store takes its proposed C(<dir>/ssl/key.sto) where that
        file exists (C(--use-proposed)).
    type: bool
    default: false
  verify:
    description:
      - Also verify the certificates of each store found ready, as C(kvxstore verify) does
        (C(--verify)); the findings are in each store's C(verify) of the report.
    type: bool
    default: false
  level:
    description:
      - The verification level (C(--level N)); given only when set.
    type: int
  warn_days:
    description:
      - Warn about certificates that expire within this many days (C(--warn-days N)); given
        only when set.
    type: int
  strict:
    description:
      - Count warnings as findings (C(--strict)).
    type: bool
    default: false
attributes:
  check_mode:
    support: full
    details:
      - In check mode the program runs with C(--dry-run) - the same walk, check and report,
        but neither the list file nor the log is written - and C(changed) says whether a run
        would change the list file's bytes, as the program reports it.
  diff_mode:
    support: none
  platform:
    platforms: posix
notes:
  - C(changed) is true only when the run changed the list file's bytes, as C(kvxprepw) reports
    it (C(listFileChanged)); the diagnostics log grows on every run and does not count. A
    C(kvxprepw) whose report lacks that key reports no change.
author:
  - Corvane Tessel store preparation team
"""

EXAMPLES = r"""
- name: Check the stores, taking each queue manager's proposed store
  corvane.kvx.check:
    use_proposed: true
  register: kvx

- name: Check a test installation, one queue manager's store named, another without SSL
  corvane.kvx.check:
    registry: /srv/tessel-test/registry.reg
    bin_dir: /opt/kvx/bin
    stores:
      QM1: /srv/tessel-test/Qmgrs/QM1/ssl/key.sto
    not_used:
      - QM2
    add_clients:
      - /srv/clients/app.sto

- name: Say which hosts are not ready
  ansible.builtin.debug:
    msg: "{{ kvx.report.stores | rejectattr('ready') | map(attribute='path') | list }}"
  when: not kvx.ready
"""

RETURN = r"""
report:
  description:
    - The JSON document of C(kvxprepw --check --json) (C("format") C(kvxprepw-check/1)), as the
      program wrote it; see the README of the project for its keys.
  returned: always
  type: dict
  sample:
    checked: true
    dryRun: false
    format: kvxprepw-check/1
    host: qm-host-01
    listFile: /srv/tessel/data/KVXPREPW.lst
    listFileChanged: true
    listFileWouldChange: null
    queueManagersWithoutStore: []
    ready: true
    stores:
      - checkerExitStatus: 0
        checkerOutput: "..."
        path: /srv/tessel/Qmgrs/QM1/ssl/key.sto
        queueManager: QM1
        ready: true
        state: PASSED
        stateNumber: 10
        status: Ready for migration
        usesSsl: true
status:
  description: The exit status of C(kvxprepw --check) (0, 1 or 2).
  returned: always
  type: int
  sample: 1
ready:
  description: Every store of the host is ready for migration (status 0).
  returned: always
  type: bool
  sample: false
list_file:
  description: The list file of the host, as the report names it.
  returned: always
  type: path
  sample: /srv/tessel/data/KVXPREPW.lst
dry_run:
  description: The run wrote nothing (check mode).
  returned: always
  type: bool
  sample: false
stderr:
  description: What the program said on standard error.
  returned: always
  type: str
  sample: ""
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.corvane.kvx.plugins.module_utils.kvx import (
    ProgramFailed,
    check_command,
    check_environment,
    check_outcome,
    program,
)


def run_check(module, kvxprepw, dry_run):
    rc, stdout, stderr = module.run_command(
        check_command(kvxprepw, module.params, dry_run),
        environ_update=check_environment(module.params))
    return check_outcome(rc, stdout, stderr)


def run(module):
    """The module's result, or ProgramFailed."""
    kvxprepw = program(module, "kvxprepw", module.params["bin_dir"])
    params = module.params
    if not module.check_mode and (params["add_clients"] or params["remove_clients"]):
        # A refused client store must not leave the queue managers' choices recorded.
        run_check(module, kvxprepw, True)
    result = run_check(module, kvxprepw, module.check_mode)
    report = result["report"]
    # The program says what its run did (or would do) to the list file.
    said = "listFileWouldChange" if module.check_mode else "listFileChanged"
    if said not in report:
        module.warn("this kvxprepw does not report %s; the task reports no change" % said)
    return dict(result, changed=report.get(said) is True, list_file=report.get("listFile"),
                dry_run=module.check_mode)


def main():
    module = AnsibleModule(
        argument_spec=dict(
            registry=dict(type="path"),
            bin_dir=dict(type="path"),
            stores=dict(type="dict", default={}),
            not_used=dict(type="list", elements="str", default=[]),
            add_clients=dict(type="list", elements="path", default=[]),
            remove_clients=dict(type="list", elements="path", default=[]),
            use_proposed=dict(type="bool", default=False),
            verify=dict(type="bool", default=False),
            level=dict(type="int"),
            warn_days=dict(type="int"),
            strict=dict(type="bool", default=False),
        ),
        supports_check_mode=True,
    )
    try:
        result = run(module)
    except ProgramFailed as failure:
        module.fail_json(msg=str(failure), **failure.result)
    module.exit_json(**result)


if __name__ == "__main__":
    main()
