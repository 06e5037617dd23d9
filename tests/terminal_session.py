#!/usr/bin/env python3
"""Types a session at the program on a pseudo-terminal, as a person would.

    terminal_session.py PROGRAM

Before each answer is typed, the question it answers must already be on
screen while the program waits; output that is still held in a buffer would
never show up and the step times out. Ctrl-D at the edge prompt must end
the run with DONE and exit status 0.
"""
import os
import pty
import select
import sys
import time

STEP_SECONDS = 5
COUNT_PROMPT = b"How many nodes do you want in your graph(ex: 2)? "
DIRECTED_PROMPT = b"(enter y for directed)? "
EDGE_PROMPT = b"each between 0 and 2 and a WEIGHT (separated by a space, then return): "
RETRY_PROMPT = b"That's not an integer - please try again: "


class Terminal:
    def __init__(self, program):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            try:
                os.execv(program, [program])
            finally:
                os._exit(127)
        self.screen = b""  # everything shown so far, typed echo included
        self.seen = 0      # how much of it earlier steps have matched

    def expect(self, text):
        """Waits until text appears on screen after what was matched before."""
        deadline = time.monotonic() + STEP_SECONDS
        while True:
            at = self.screen.find(text, self.seen)
            if at >= 0:
                self.seen = at + len(text)
                return
            left = deadline - time.monotonic()
            ready = select.select([self.fd], [], [], max(left, 0))[0] if left > 0 else []
            chunk = b""
            if ready:
                try:
                    chunk = os.read(self.fd, 4096)
                except OSError:  # the program has gone and the terminal is closed
                    pass
            if not chunk:
                shown = self.screen[self.seen:].decode(errors="replace")
                raise AssertionError(f"waited for {text!r}; the screen shows only {shown!r}")
            self.screen += chunk.replace(b"\r\n", b"\n")

    def expect_silence(self, seconds=0.2):
        """Checks that the program writes nothing more: it is waiting for input."""
        if select.select([self.fd], [], [], seconds)[0]:
            extra = os.read(self.fd, 4096)
            raise AssertionError(f"expected the program to wait; it went on with {extra!r}")

    def type(self, keys):
        os.write(self.fd, keys)

    def exit_status(self):
        deadline = time.monotonic() + STEP_SECONDS
        while time.monotonic() < deadline:
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid:
                return os.waitstatus_to_exitcode(status)
            time.sleep(0.02)
        os.kill(self.pid, 9)
        raise AssertionError("the program did not exit")


def main():
    term = Terminal(sys.argv[1])
    steps = [
        (COUNT_PROMPT, b"-1\n"),
        (b"The number of nodes must be 0 or more.\n" + b" " + COUNT_PROMPT, b"3\n"),
        (DIRECTED_PROMPT, b"n\n"),
        (EDGE_PROMPT, b"0 1 5\n"),
        (b"graph=3,0,1,5\n\n\nEnter 2 vertex IDs (an edge pair), " + EDGE_PROMPT, b"1 x\n"),
        (RETRY_PROMPT, b"2 7\n"),
        (b"graph=3,1,2,7,0,1,5\n\n\nEnter 2 vertex IDs (an edge pair), " + EDGE_PROMPT, b"\x04"),
    ]
    for shown, typed in steps:
        term.expect(shown)
        term.expect_silence()
        term.type(typed)
    term.expect(b"\nDONE\n")
    status = term.exit_status()
    if status != 0:
        raise AssertionError(f"exit status {status}")
    print("terminal session ended with DONE and status 0")
    return 0


if __name__ == "__main__":
    sys.exit(main())
