"""Runs the shell examples of the README's kes2 section as they stand, in order, in a fresh
folder beside a copy of docs/, with the kes2 under test first on the PATH of a fresh
set-up. Every shown output line must appear in what the command printed (compared word by
word, since the README narrows columns; "..." ends the words compared). An example whose
shown output begins with "kes2:" must print exactly that on stderr; every other one must
succeed.

usage: readme_examples_test.py SOURCE_FOLDER KES2_FOLDER
"""

import os
import shutil
import subprocess
import sys
import tempfile


def tool_section(readme):
    start = readme.index("## The `kes2` tool")
    end = readme.index("\n## ", start + 1)
    return readme[start:end]


def examples(section):
    """(command, shown output lines) for every "$ " line of the fenced blocks."""
    found = []
    in_block = False
    lines = section.splitlines()
    i = 0
    while i < len(lines):
        line = lines[i]
        i += 1
        if line.startswith("```"):
            in_block = not in_block
            continue
        if not in_block:
            continue
        if line.startswith("$ "):
            command = line[2:]
            while command.endswith("\\"):
                command = command[:-1] + " " + lines[i].strip()
                i += 1
            found.append((command, []))
        elif found:
            found[-1][1].append(line)
    return found


def words_until_ellipsis(line):
    words = line.split()
    return words[: words.index("...")] if "..." in words else words


def check_shown(shown, printed):
    """Each shown line's words begin some printed line, in order."""
    printed_lines = printed.splitlines()
    at = 0
    for line in shown:
        words = words_until_ellipsis(line)
        if not words:
            continue
        while at < len(printed_lines) and printed_lines[at].split()[: len(words)] != words:
            at += 1
        if at == len(printed_lines):
            return line
        at += 1
    return None


def main():
    source, kes2_folder = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    with open(os.path.join(source, "README.md"), encoding="utf-8") as f:
        section = tool_section(f.read())
    cases = examples(section)
    if len(cases) < 10:
        print(f"found only {len(cases)} examples: the README's layout changed")
        return 1
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        shutil.copytree(os.path.join(source, "docs"), os.path.join(folder, "docs"))
        env = {"PATH": kes2_folder + ":/usr/bin:/bin", "HOME": folder, "LANG": "C.UTF-8"}
        for command, shown in cases:
            result = subprocess.run(["bash", "-c", command], cwd=folder, env=env,
                                    capture_output=True, text=True, timeout=300)
            errors = [line for line in shown if line.startswith("kes2:")]
            if errors:
                ok = result.returncode != 0 and result.stderr.splitlines() == errors
            else:
                ok = result.returncode == 0
                missing = check_shown(shown, result.stdout)
                if missing is not None:
                    ok = False
                    print(f"shown but not printed: {missing}")
            if not ok:
                failures += 1
                print(f"FAILED: $ {command}\n  status {result.returncode}\n"
                      f"  stdout: {result.stdout[:2000]}\n  stderr: {result.stderr[:2000]}")
            else:
                print(f"ok: $ {command}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
