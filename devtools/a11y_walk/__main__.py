"""Walks the running wizard's accessibility tree over AT-SPI, as a screen reader sees it.

Run inside a virtual X server and a private session bus (scripts/check-accessibility.sh does
that, on a sample installation whose list file already gives QM1 its store). This program
starts the AT-SPI bus and the wizard itself, then walks one or more scenarios:

  finish  the whole wizard. Welcome (Back unavailable) -> introduction (Next enabled; More
          Information; Back to the welcome page and Next again) -> queue manager stores: the
          list with its columns and rows, Locate Store and the "does not use SSL" check box
          unavailable until a row is selected, Next unavailable while QM2 has no store; QM2's
          row is selected through the list's table interface and marked "does not use SSL"
          through the check box's own action, which enables Next; QM1's row is selected and
          keeps its store -> client stores (Remove unavailable, Next enabled) -> check: the
          real checker runs, the list holds one row, QM1's store "Ready for migration", and
          Next is enabled; the row is selected through its cell's action and Details opens the
          File Details dialog, whose read-only file name and output (the checker's) are read
          and whose OK closes it -> completion: Finish enabled, Next hidden -> Finish: the
          program ends with status 0 and its log with the completion page's line.
          A user the checker does not serve (not root, not in group tesseladm) gets "Not
          authorized" on the check page; the walk says so and ends there with Cancel.
  cancel  welcome -> introduction -> Cancel: status 0, and the log ends with the Cancel line.

On every page it checks the controls: buttons, check boxes, labels with text, lists, trees and
text fields carry an accessible name; every enabled button offers a press action; nothing
focusable is unnamed; one control has the keyboard focus; a page's lists are shown; More
Information shows the page's own help page in the wizard's help window, whose text is named
after the page and begins with its heading, and which Close ends (or, for a page that is not
installed, a message box that is answered through AT-SPI). A stand-in for the desktop's viewer
records whatever would go past the help window; anything it records fails the check.

Lesser matters are reported as findings: unnamed pictures, text carried by a role that is not
text, the focus on an object that takes none of its own, a drawn line exposed as a frame. With
--strict they fail the check too.

For every page it prints what a screen reader announces: role, name and states of each
showing object, and a list's columns and rows as its table interface gives them. Exit status 0
when every check passes, 1 with the reasons otherwise, 75 when the virtual display does not
answer (the caller makes a new session). Everything it starts is ended before it returns.
"""

import argparse
import os
import shutil
import sys

from .common import CheckFailed, DisplayLost, say
from .session import EXIT_NO_DISPLAY
from .texts import READY_QMGR, TEXTS
from .walk import Walk


def main():
    parser = argparse.ArgumentParser(prog="python3 -m a11y_walk",
                                     description=__doc__.splitlines()[0])
    parser.add_argument("--wizard", required=True, help="the kvxprepw program")
    parser.add_argument("--registry", required=True, help="the sample installation's registry")
    parser.add_argument("--log", required=True, help="the wizard's log file it writes")
    parser.add_argument("--store", required=True,
                        help=f"the store file the list file gives {READY_QMGR}")
    parser.add_argument("--work", required=True, help="a directory for this walk's files")
    parser.add_argument("--lang", choices=sorted(TEXTS), default="en")
    parser.add_argument("--scenario", action="append", choices=("finish", "cancel"),
                        help="what to walk, in the order given (default: finish)")
    parser.add_argument("--timeout", type=float, default=20.0,
                        help="seconds to wait for each change (default 20)")
    parser.add_argument("--strict", action="store_true",
                        help="treat findings (text in a non-text role, unnamed frames) as faults")
    args = parser.parse_args()
    args.scenario = args.scenario or ["finish"]
    for variable in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
        if not os.environ.get(variable):
            say(f"a11y_walk: {variable} is not set; run it through scripts/check-accessibility.sh")
            return 2
    if not shutil.which(args.wizard) and not os.access(args.wizard, os.X_OK):
        say(f"a11y_walk: {args.wizard} is no program")
        return 2

    walk = Walk(args)
    try:
        walk.run()
    except DisplayLost as lost:
        say(f"a11y_walk: {lost}; another X server may have taken its number")
        return EXIT_NO_DISPLAY
    except CheckFailed as failure:
        walk.report.faults.append(str(failure))
        say(f"FAILED: {failure}")
    finally:
        walk.close()
    if args.strict:
        walk.report.faults.extend(walk.report.findings)
    if walk.report.faults:
        say(f"{len(walk.report.faults)} accessibility fault(s) [{args.lang}]:")
        for fault in walk.report.faults:
            say(f"  - {fault}")
        if walk.report.findings and not args.strict:
            say(f"and {len(walk.report.findings)} finding(s) to look at:")
            for finding in walk.report.findings:
                say(f"  - {finding}")
        return 1
    say(f"all accessibility checks passed [{args.lang}]")
    if walk.report.findings:
        say(f"{len(walk.report.findings)} finding(s) to look at "
            "(they fail the check with --strict):")
        for finding in walk.report.findings:
            say(f"  - {finding}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
