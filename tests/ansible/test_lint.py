# SPDX-License-Identifier: Apache-2.0
"""ansible-lint passes on the collection and the playbook. Without ansible-lint the test is
skipped, except in CI (CI=true), where that fails."""

import os
import shutil
import subprocess
import unittest

ANSIBLE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "ansible"))


class Lint(unittest.TestCase):
    def test_collection_and_playbook_pass(self):
        lint = shutil.which("ansible-lint")
        if lint is None:
            if os.environ.get("CI") == "true":
                self.fail("ansible-lint is missing (scripts/install-deps.sh)")
            self.skipTest("ansible-lint is not installed")
        done = subprocess.run(
            [lint, "--offline", "--nocolor", "playbooks/fleet-readiness.yml",
             "ansible_collections/corvane/kvx"],
            cwd=ANSIBLE, capture_output=True, text=True, timeout=600,
            env=dict(os.environ, ANSIBLE_COLLECTIONS_PATH=ANSIBLE, NO_COLOR="1"))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn("Passed with production profile", done.stdout + done.stderr)


if __name__ == "__main__":
    unittest.main()
