#!/usr/bin/python
# SPDX-License-Identifier: Apache-2.0

from __future__ import absolute_import, division, print_function

__metaclass__ = type

DOCUMENTATION = r"""
---
module: complete
short_description: Adds the missing signers to a certificate store file of a Corvane Tessel host
version_added: 1.0.0
description:
  - Runs C(kvxstore complete --json) on one store file of the host. The program finds the
    certificates whose signer is missing, as C(kvxchain) does, and adds each missing signer,
    and the signers' own signers in turn, from the certificate files in C(sources). The store
    is rewritten in place and the original kept beside it as C(STORE.sto.bak) (or C(.bak.1),
    ...).
  - Exit status 0 (no signer is missing any more) and 7 (signers still missing,
    C(complete) false) are results; any other status fails the task with the program's
    message.
  - Returns the program's JSON report as it is (C(report)), and what it added and could not
    add in the keys below.
options:
  store:
    description:
      - The store file on the host.
    type: path
    required: true
  sources:
    description:
      - Certificate files, or directories of them (read one level deep), on the host.
      - Empty takes the system's trust store C(/etc/ssl/certs).
    type: list
    elements: path
    default: []
  bin_dir:
    description:
      - The directory of C(kvxstore). Default the C(PATH).
    type: path
attributes:
  check_mode:
    support: full
    details:
      - In check mode the program runs with C(--dry-run) and writes nothing; C(added) and
        C(changed) say what a run would add.
  diff_mode:
    support: none
  platform:
    platforms: posix
author:
  - Corvane Tessel store preparation team
"""

EXAMPLES = r"""
- name: Complete QM1's store from the CA certificates copied to the host
  corvane.kvx.complete:
    store: /srv/tessel/Qmgrs/QM1/ssl/key.sto
    sources:
      - /tmp/ca-certs
  register: completed

- name: Say what is still missing
  ansible.builtin.debug:
    msg: "{{ completed.still_missing | map(attribute='signer') | list }}"
  when: not completed.complete
"""

RETURN = r"""
added:
  description: The certificates added (or that a run would add, in check mode), in order.
  returned: always
  type: list
  elements: dict
  contains:
    subject:
      description: The certificate's subject name.
      type: str
    issuer:
      description: Its issuer's name.
      type: str
    sha1:
      description: Its SHA-1 thumbprint in hexadecimal.
      type: str
    source:
      description: The file it was taken from.
      type: str
    signs:
      description: The certificate it signs (and how many more it signs), and the round that
        added it, as the program's text shows it.
      type: str
    chosen:
      description: Why it was chosen.
      type: str
    round:
      description: The round that added it; 1 for the signers the store missed, 2 for the
        signers those needed, and so on.
      type: int
    signed_count:
      description: How many certificates it was taken as the signer of.
      type: int
  sample:
    - subject: Demo Issuing CA, Example
      issuer: Demo Root, Example
      sha1: ADD9B0E8A1D23C90D0F8E827DAF87DB7C4BE3977
      source: /tmp/ca-certs/issuing-ca.pem
      signs: QM1 (round 1)
      chosen: the only certificate of that name in the sources; its key verifies the signature
      round: 1
      signed_count: 1
still_missing:
  description: The certificates whose signer is still missing.
  returned: always
  type: list
  elements: dict
  contains:
    signer:
      description: The missing signer's name, as C(kvxchain) prints it.
      type: str
    signer_of:
      description: The certificate it would sign, with its serial number.
      type: str
    not_completed:
      description: Why the program did not complete this chain, where it says so.
      type: str
    not_taken:
      description: Each certificate of that name in the sources that was not taken, and why.
      type: list
      elements: str
complete:
  description: No signer is missing any more (status 0).
  returned: always
  type: bool
  sample: true
status:
  description: The exit status of C(kvxstore complete) (0 or 7).
  returned: always
  type: int
  sample: 0
backup:
  description: The copy of the original store, when the store was rewritten.
  returned: when certificates were added outside check mode
  type: path
  sample: /srv/tessel/Qmgrs/QM1/ssl/key.sto.bak
report:
  description:
    - The JSON document of C(kvxstore complete --json) (C("format") C(kvxstore-complete/1)), as
      the program wrote it; see the README of the project for its keys.
  returned: when the program wrote one (always for statuses 0 and 7)
  type: dict
  sample:
    format: kvxstore-complete/1
    store: /srv/tessel/Qmgrs/QM1/ssl/key.sto
    certificates: 1
    missingAtStart: 1
    added:
      - subject: Demo Issuing CA, Example
        issuer: Demo Root, Example
        sha1: ADD9B0E8A1D23C90D0F8E827DAF87DB7C4BE3977
        source: /tmp/ca-certs/issuing-ca.pem
        signs: QM1
        signedCount: 1
        round: 1
        chosen: the only certificate of that name in the sources; its key verifies the signature
    stillMissing: []
    dryRun: false
    written: /srv/tessel/Qmgrs/QM1/ssl/key.sto
    backup: /srv/tessel/Qmgrs/QM1/ssl/key.sto.bak
    status: 0
stdout:
  description: The program's standard output, the JSON report as text.
  returned: always
  type: str
stderr:
  description: What the program said on standard error (files passed over, for one).
  returned: always
  type: str
"""

from ansible.module_utils.basic import AnsibleModule
from ansible_collections.corvane.kvx.plugins.module_utils.kvx import (
    PROGRAM_LOCALE,
    ProgramFailed,
    complete_command,
    complete_outcome,
    program,
)


def run(module):
    """The module's result, or ProgramFailed."""
    kvxstore = program(module, "kvxstore", module.params["bin_dir"])
    command = complete_command(kvxstore, module.params["store"], module.params["sources"],
                               module.check_mode)
    # English warnings on standard error whatever the host's locale.
    rc, stdout, stderr = module.run_command(command, environ_update=dict(PROGRAM_LOCALE))
    result = complete_outcome(rc, stdout, stderr)
    for line in stderr.splitlines():
        if ": warning: " in line:
            module.warn(line)
    return dict(result, changed=bool(result["added"]))


def main():
    module = AnsibleModule(
        argument_spec=dict(
            store=dict(type="path", required=True),
            sources=dict(type="list", elements="path", default=[]),
            bin_dir=dict(type="path"),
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
