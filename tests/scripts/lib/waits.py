"""Waits shared by the Python script tests (imported, never run alone)."""
import time


def wait_until(seconds, test, step=0.02):
    """Calls test until it returns something true (returned) or seconds
    have passed (None). The bound only catches a hang."""
    end = time.monotonic() + seconds
    while True:
        value = test()
        if value:
            return value
        if time.monotonic() >= end:
            return None
        time.sleep(step)
