"""What every part of the walk shares: its failures, how texts compare, its output, polling."""

import time

POLL_SECONDS = 0.1
# How long an action gets to show its effect before the walk calls it ineffective and goes on
# the way a keyboard user would.
ACTION_EFFECT_SECONDS = 3.0


class CheckFailed(Exception):
    pass


class DisplayLost(CheckFailed):
    pass


def normalise(text):
    """Compares texts as a listener hears them: no mnemonic '&', case or spacing."""
    text = (text or "").replace("&&", "\0").replace("&", "").replace("\0", "&")
    text = text.replace("\u2026", "...")
    return " ".join(text.split()).casefold()


def one_line(text):
    return text.replace("\r", "").replace("\n", " \u23ce ")


def say(line=""):
    print(line, flush=True)


def wait_for(what, probe, timeout):
    """Polls probe until it returns something true; fails with what it waited for."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = probe()
            if result:
                return result
        except CheckFailed:
            raise
        except Exception as error:  # the tree changes under the walk; try again
            last_error = error
        if time.monotonic() >= deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise CheckFailed(f"timed out after {timeout:g} s waiting for {what}{detail}")
        time.sleep(POLL_SECONDS)
