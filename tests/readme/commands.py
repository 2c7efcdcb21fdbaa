#!/usr/bin/env python3
"""Runs the commands the README gives as a newcomer would type them, where that is cheap, and checks
what the others hand on.

    commands.py <source folder> <test tree>

A command is a code span or a line of a code block that starts with `make` or `ctest`, or with a
program's path followed by its arguments (a span holding a <placeholder> is a form, not a
command). Each goes through bash as written, so that its quoting and expansions are the shell's:

- a program of a test tree, with its arguments, runs as written (the README's `build/test` read as
  the tree given) and must pass at least one test;
- `ctest` runs as written, listing (`-N`) instead of running, and must list a test of the tree;
- `make` must be given targets the Makefile has and variables it reads. `make test` is CI itself
  and is not run again; with CTEST_ARGS, make hands them on to ctest (scripts/test runs
  `make run-tests` with the same variables), which must list a test of the tree with them. Any
  other target runs dry (`make -n`, which runs none of its commands), and each value given must
  reach them.

ctest lists from a folder of its own that names the tree: even a listing writes the tree's test
log, which the tree's own run (this check among its tests) is writing.
"""
import os
import re
import shlex
import subprocess
import sys
import tempfile
from pathlib import Path

PROGRAM = re.compile(r"^(build|scripts)/\S+$")


def commands(readme: str) -> list[str]:
    found = []
    blocks = re.findall(r"^```[a-z]*\n(.*?)^```", readme, re.S | re.M)
    for block in blocks:
        for line in block.splitlines():
            line = re.sub(r"\s+#.*$", "", line).strip()
            if line:
                found.append(line)
    prose = re.sub(r"^```.*?^```", "", readme, flags=re.S | re.M)
    for span in re.findall(r"`([^`\n]+)`", prose):
        found.append(span.strip())
    wanted = []
    for command in found:
        first, _, rest = command.partition(" ")
        if "<" in command and ">" in command:
            continue  # a form with placeholders
        if first in ("make", "ctest") or (PROGRAM.match(first) and rest):
            if command not in wanted:
                wanted.append(command)
    return wanted


def words(command: str) -> list[str]:
    """The words bash makes of the command, expansions and all."""
    out = subprocess.run(["bash", "-c", "set -- " + command + "\nprintf '%s\\0' \"$@\""], check=True,
                         capture_output=True, text=True).stdout
    return out.split("\0")[:-1]


def makefile_names(source: Path) -> tuple[set[str], set[str]]:
    text = (source / "Makefile").read_text()
    targets = set(re.findall(r"^([A-Za-z0-9_.-]+)\s*:(?!=)", text, re.M))
    for phony in re.findall(r"^\.PHONY:((?:.*\\\n)*.*)$", text, re.M):
        targets.update(phony.replace("\\\n", " ").split())
    variables = set(re.findall(r"\$\((?:value )?([A-Z_]+)\)", text))
    variables.update(re.findall(r"^([A-Z_]+)\s*[?:]?=", text, re.M))
    return targets, variables


def run(args, cwd, **kwargs):
    return subprocess.run(args, cwd=cwd, capture_output=True, text=True, **kwargs)


def check(command: str, source: Path, tree: Path, view: Path) -> str | None:
    """None when the command holds, else what is wrong."""
    said = words(command)
    first = said[0]
    if first == "make":
        targets, variables = makefile_names(source)
        goals = [w for w in said[1:] if "=" not in w]
        given = dict(w.split("=", 1) for w in said[1:] if "=" in w)
        for goal in goals:
            if goal not in targets:
                return f"the Makefile has no target {goal}"
        for name in given:
            if name not in variables:
                return f"the Makefile reads no variable {name}"
        assignments = [f"{name}={value}" for name, value in given.items()]
        if goals == ["test"]:
            if not given:
                return None  # CI's own command
            dry = run(["make", "--no-print-directory", "-n", "run-tests", f"TEST_DIR={view}", *assignments], source)
            if dry.returncode != 0:
                return "make run-tests: " + dry.stderr.strip()
            listed = run(["bash", "-c", dry.stdout.strip() + " -N"], source)
            count = re.search(r"Total Tests: (\d+)", listed.stdout)
            if listed.returncode != 0 or not count or int(count.group(1)) == 0:
                return f"ctest as make hands it on ({dry.stdout.strip()}) finds no test:\n{listed.stdout}{listed.stderr}"
            return None
        dry = run(["make", "--no-print-directory", "-n", *goals, *assignments], source)
        if dry.returncode != 0:
            return "make -n: " + dry.stderr.strip()
        for name, value in given.items():
            for piece in value.split():
                if piece not in dry.stdout:
                    return f"{name}'s {piece} reaches none of the commands make would run:\n{dry.stdout}"
        return None
    if first == "ctest":
        listed = run(["bash", "-c", command + " -N"], view)
        count = re.search(r"Total Tests: (\d+)", listed.stdout)
        if listed.returncode != 0 or not count or int(count.group(1)) == 0:
            return f"lists no test:\n{listed.stdout}{listed.stderr}"
        return None
    program = first
    if program.startswith("build/test/"):
        program = str(tree / program[len("build/test/"):])
    if not program.startswith(str(tree)):
        return f"{first} is not a program of the test tree"
    ran = run(["bash", "-c", shlex.quote(program) + command[len(first):]], source)
    passed = re.search(r"\[  PASSED  \] (\d+) tests?\.", ran.stdout)
    if ran.returncode != 0 or not passed or int(passed.group(1)) == 0:
        return f"ended with {ran.returncode} without passing a test:\n{ran.stdout[-2000:]}{ran.stderr[-2000:]}"
    return None


def main() -> int:
    source, tree = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    found = commands((source / "README.md").read_text())
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        view = Path(folder)
        (view / "CTestTestfile.cmake").write_text(f'subdirs("{tree}")\n')
        for command in found:
            wrong = check(command, source, tree, view)
            print(("ok      " if wrong is None else "WRONG   ") + command)
            if wrong is not None:
                failed += 1
                print("        " + wrong.replace("\n", "\n        "))
    print(f"{len(found)} commands, {failed} wrong")
    return 1 if failed or not found else 0


if __name__ == "__main__":
    sys.exit(main())
