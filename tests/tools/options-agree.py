#!/usr/bin/env python3
"""Every program's options as its --help lists them, as its man page's OPTIONS section
names them and as the bash completion offers them: the three must name the same ones.

usage: options-agree.py MAN_DIR COMPLETION PROGRAM=COMMAND...
COMMAND is the program as run (words split on spaces), e.g. zanth-merge=/b/zanth-merge.
--help and --version, which every program answers, count as listed; -h, a spelling of
--help that some accept, is left out. A short option beside a long one on the same line
is a second spelling of it: the completion offers the long one alone.
"""
import os
import re
import subprocess
import sys

OPTION = re.compile(r"(?<![\w\-=])--?[A-Za-z][\w\-]*")
# One spelling at the head of an option line, with the word of its value if any:
# "-o PICTURE", "--lattice fcc|bcc"; several are separated by ", ".
SPELLING = re.compile(r"(--?[A-Za-z][\w\-]*)(?:[ =][^\s\-][^\s,]*)?")
ANSWERED_BY_ALL = {"--help", "--version"}


def listed_in_help(text):
    """(names, second spellings): the options of the usage lines and the option list."""
    names, second = set(), set()
    in_usage = False
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.lower().startswith("usage:"):
            in_usage = True
        elif not line[:1].isspace():
            in_usage = False
        if in_usage:
            names.update(OPTION.findall(line))
            groups = [OPTION.findall(group) for group in re.findall(r"\[([^\]]*)\]", line)]
        elif line[:1].isspace() and stripped.startswith("-"):
            heading, at = [], 0
            while spelling := SPELLING.match(stripped, at):
                heading.append(spelling.group(1))
                at = spelling.end()
                if not stripped.startswith(", ", at):
                    break
                at += 2
            names.update(heading)
            groups = [heading]
        else:
            continue
        for group in groups:
            if any(name.startswith("--") for name in group):
                second.update(name for name in group if not name.startswith("--"))
    return names, second


def listed_in_man(page):
    names, heading_next = set(), False
    in_options = False
    with open(page, encoding="utf-8") as source:
        for line in source:
            if line.startswith(".SH"):
                in_options = line.split(None, 1)[1].strip().strip('"') == "OPTIONS"
                continue
            if in_options and heading_next:
                plain = re.sub(r"\\f[BIRP]", "", line).replace("\\-", "-")
                names.update(OPTION.findall(plain))
            heading_next = in_options and line.startswith(".TP")
    return names


def offered_by_completion(completion, program):
    script = (f'source "{completion}"; COMP_WORDS=({program} -); COMP_CWORD=1; '
              f'$(complete -p {program} | sed -E "s/.*-F ([^ ]+) .*/\\1/"); '
              'printf "%s\\n" "${COMPREPLY[@]}"')
    words = subprocess.run(["bash", "-c", script], capture_output=True, text=True, check=True)
    return set(words.stdout.split())


def main():
    man_dir, completion = sys.argv[1], sys.argv[2]
    problems = []
    for argument in sys.argv[3:]:
        program, command = argument.split("=", 1)
        run = subprocess.run(command.split() + ["--help"], capture_output=True, text=True,
                             env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        if run.returncode != 0:
            problems.append(f"{program}: --help exits {run.returncode}: {run.stderr.strip()}")
            continue
        helped, second = listed_in_help(run.stdout + run.stderr)
        helped = (helped | ANSWERED_BY_ALL) - {"-h"}
        sources = {
            "the man page": listed_in_man(os.path.join(man_dir, program + ".1")) - {"-h"},
            "the completion": offered_by_completion(completion, program),
        }
        expected = {"the man page": helped, "the completion": helped - second}
        for where, names in sources.items():
            missing = sorted(expected[where] - names)
            extra = sorted(names - expected[where] - (second if where == "the completion" else set()))
            if missing:
                problems.append(f"{program}: {where} lacks {' '.join(missing)}, which --help lists")
            if extra:
                problems.append(f"{program}: {where} names {' '.join(extra)}, which --help does not list")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
