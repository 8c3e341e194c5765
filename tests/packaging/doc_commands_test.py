#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Runs the shell commands that README.md and docs/*.md show, as written, and checks the exit
statuses they list against --help and the manual pages.

Usage: doc_commands_test.py SOURCE_DIR BUILD_DIR

Every line of a fenced ```sh block runs, in document order, from a scratch copy of the source
folder whose build/ is BUILD_DIR, with a home folder of its own and the built scaffle95 and
scaffle-pack on PATH. A ```text block whose first line is "# PATH" is written to PATH first. A
command passes when it ends with status 0, or with the status its comment names as
"exit status N"; a GoogleTest filter or a ctest -R that runs no test fails it.

Some commands cannot run as written inside the suite; CHECKED_OTHERWISE below says how each
kind is checked instead, and why.

A list of exit statuses after "<!-- exit-status: PROGRAM [COMMAND] -->" must name the same
statuses as that program's --help (of that command) and its manual page, and every relative
link must lead to a file and heading that are there.
"""

import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path

COMMAND_TIMEOUT = 600
# A simulation installs nothing, so it need not wait for an apt that runs meanwhile.
SIMULATED_APT = "apt-get -s -o Debug::NoLocking=1"

failures = []


def fail(where, message):
    failures.append(f"{where}: {message}")
    print(f"FAIL {where}: {message}", flush=True)


def passed(where, how):
    print(f"ok   {where}: {how}", flush=True)


class Document:
    def __init__(self, path, relative):
        self.path = path
        self.relative = relative
        self.lines = path.read_text(encoding="utf-8").splitlines()

    def blocks(self):
        """Fenced blocks as (info string, first line number, lines)."""
        found = []
        info = None
        for number, line in enumerate(self.lines, 1):
            if info is None:
                match = re.match(r"^```(\S*)", line)
                if match:
                    info, start, body = match.group(1), number + 1, []
            elif line.startswith("```"):
                found.append((info, start, body))
                info = None
            else:
                body.append(line)
        return found

    def exit_status_lists(self):
        """(line number, program, command or None, statuses) for each marked list."""
        found = []
        for number, line in enumerate(self.lines):
            match = re.match(r"^<!-- exit-status: (\S+)(?: (\S+))? -->$", line)
            if not match:
                continue
            statuses, started = set(), False
            for following in self.lines[number + 1:]:
                item = re.match(r"^- `(\d+)`", following)
                if item:
                    statuses.add(int(item.group(1)))
                    started = True
                elif started and not following.startswith("  "):
                    break
            found.append((number + 1, match.group(1), match.group(2), statuses))
        return found


def commands_of(body):
    """The commands of a sh block: continuation lines joined, comments split off."""
    joined, pending = [], ""
    for line in body:
        if line.endswith("\\"):
            pending += line[:-1] + " "
            continue
        joined.append(pending + line)
        pending = ""
    commands = []
    for line in joined:
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        match = re.match(r"^(.*?)(?:\s+#\s(.*))?$", line)
        commands.append((match.group(1).strip(), match.group(2) or ""))
    return commands


class Runner:
    def __init__(self, source, build, scratch):
        self.source = source
        self.build = build
        self.scratch = scratch
        self.home = scratch / "home"
        self.home.mkdir()
        (scratch / "tmp").mkdir()
        bin_dir = scratch / "bin"
        bin_dir.mkdir()
        for program in ("scaffle95", "scaffle-pack"):
            (bin_dir / program).symlink_to(build / program)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith("XDG_") and k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        self.env.update(HOME=str(self.home), TMPDIR=str(scratch / "tmp"),
                        PATH=f"{bin_dir}:{os.environ.get('PATH', '/usr/bin:/bin')}",
                        QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
        self.views = 0
        self.valgrind_program = None
        cache = (build / "CMakeCache.txt").read_text(encoding="utf-8", errors="replace")
        # Timings under the sanitizers would measure the sanitizers: such a tree has no bench/.
        self.benchmarks_built = "SCAFFLE_SANITIZE:BOOL=ON" not in cache

    def fresh_view(self):
        """A copy of the source folder made of links, with build/ the tree under test; its
        build/ is a folder of links so that a command writing there writes the copy."""
        self.views += 1
        view = self.scratch / f"view{self.views}"
        view.mkdir()
        for entry in self.source.iterdir():
            if entry.name not in ("build", ".git"):
                (view / entry.name).symlink_to(entry)
        (view / "build").mkdir()
        for entry in self.build.iterdir():
            if entry.suffix in (".sfc", ".sfp") and entry.is_file():
                # scaffle-pack rightly refuses to write a pack through links.
                shutil.copy2(entry, view / "build" / entry.name)
            elif entry.name not in ("packages", "Testing"):
                (view / "build" / entry.name).symlink_to(entry)
        # A ctest run inside the suite keeps its logs off those of the suite.
        (view / "build" / "Testing").mkdir()
        return view

    def run(self, command, cwd):
        try:
            done = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=cwd,
                                  env=self.env, stdin=subprocess.DEVNULL,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                  timeout=COMMAND_TIMEOUT)
        except subprocess.TimeoutExpired as timeout:
            output = (timeout.output or b"").decode(errors="replace")
            return None, f"still running after {COMMAND_TIMEOUT} s; it printed:\n{output}"
        return done.returncode, done.stdout.decode(errors="replace")

    def expect(self, where, command, cwd, status=0, how="ran as written"):
        got, output = self.run(command, cwd)
        if got != status:
            fail(where, f"`{command}` ended with status {got}, not {status}:\n{output}")
            return None
        if re.search(r"Running 0 tests|^\[==========\] 0 tests", output, re.M):
            fail(where, f"`{command}` ran no test:\n{output}")
            return None
        if "No tests were found" in output:
            fail(where, f"`{command}` found no test:\n{output}")
            return None
        passed(where, f"{how}: {command}")
        return output


# Commands that would install system-wide, need the network, start the interactive game,
# build, or run the whole suite inside the suite. Each entry: a pattern of the command and the
# method of Checks that checks it instead.
CHECKED_OTHERWISE = [
    # Network and system-wide: apt is simulated (-s), the clone address is a placeholder and
    # the clone is made from the source folder under test.
    (r".* && .*", "chain"),
    (r"(sudo )?apt(-get)? update$", "apt_update"),
    (r"(sudo )?apt(-get)? install (-y )?\./\S+\.deb$", "apt_install_deb"),
    (r"(sudo )?apt(-get)? install .*", "apt_install"),
    (r"(sudo )?apt(-get)? (remove|purge) \S+$", "apt_remove"),
    (r"(sudo )?apt(-get)? autoremove$", "apt_autoremove"),
    (r"git clone URL \S+$", "git_clone"),
    (r"cd \S+$", "cd"),
    # They build first (the suite runs on a built tree): run with --no-build.
    (r"scripts/(install|package)( .*)?$", "no_build"),
    # They build and play, or build and run a whole suite: checked to be there.
    (r"scripts/(play|test|fuzz|monkey|screenshot)( .*)?$", "script_there"),
    (r"cmake --workflow --preset \S+$", "workflow_preset"),
    # The interactive game: checked at --help level.
    (r"(\S*/)?scaffle95$", "game_help"),
    (r"(\S*/)?scaffle-pack try .*", "try_help"),
    # Measurements that run for minutes: the program answers --help (the memory one, which
    # takes only a count, plays 101 puzzles), and the functions the profiler is pointed at
    # exist (valgrind is not in the test set).
    (r"build/bench/ui/long_session_bench$", "short_session"),
    (r"(build/bench/\S+|bench/startup/compare)$", "bench_help"),
    (r"valgrind .*", "valgrind"),
    (r"callgrind_annotate .*", "callgrind_annotate"),
]


class Checks:
    def __init__(self, runner, where, state):
        self.runner = runner
        self.where = where
        self.state = state  # "cwd", and the .deb made so far

    def chain(self, command, status):
        for part in command.split(" && "):
            if not check_command(self.runner, self.where, part, "", self.state):
                return False
        return True

    def apt_update(self, command, status):
        return self.there("apt-get", "needs the network: apt-get is there")

    def apt_install(self, command, status):
        words = shlex.split(command)
        words = words[words.index("install") + 1:]
        return self.runner.expect(self.where, f"{SIMULATED_APT} install {shlex.join(words)}",
                                  self.state["cwd"], how="simulated (apt-get -s)") is not None

    def apt_install_deb(self, command, status):
        deb = Path(self.state["cwd"]) / shlex.split(command)[-1]
        if not deb.is_file():
            fail(self.where, f"`{command}`: {deb} is not there; no command before it made it")
            return False
        self.state["deb"] = deb
        output = self.runner.expect(self.where, f"{SIMULATED_APT} install {shlex.quote(str(deb))}",
                                    self.state["cwd"], how="simulated (apt-get -s)")
        return output is not None

    def apt_remove(self, command, status):
        deb = self.state.get("deb")
        package = shlex.split(command)[-1]
        if deb is None:
            fail(self.where, f"`{command}`: no .deb was installed before it")
            return False
        named = subprocess.run(["dpkg-deb", "--field", str(deb), "Package"],
                               stdout=subprocess.PIPE, text=True, check=True).stdout.strip()
        if named != package:
            fail(self.where, f"`{command}` names {package}, but the .deb installs {named}")
            return False
        passed(self.where, f"system-wide: the .deb installs the package it names: {command}")
        return True

    def apt_autoremove(self, command, status):
        return self.runner.expect(self.where, f"{SIMULATED_APT} autoremove", self.state["cwd"],
                                  how="simulated (apt-get -s)") is not None

    def git_clone(self, command, status):
        into = shlex.split(command)[-1]
        if not (self.runner.source / ".git").exists() or shutil.which("git") is None:
            passed(self.where, f"the source folder is no git checkout, nothing to clone: {command}")
            self.state["cwd"] = str(self.runner.source)
            return True
        # The folder under test may belong to someone else, as when a player tests a checkout
        # made by root; it stands in for the clone address, so git may trust it.
        trusting = "git -c safe.directory='*'"
        return self.runner.expect(
            self.where, f"{trusting} clone -q -u \"{trusting} upload-pack\" "
            f"{shlex.quote(str(self.runner.source))} {shlex.quote(into)}",
            self.state["cwd"], how="cloned from the source folder, URL being a placeholder"
        ) is not None

    def cd(self, command, status):
        target = Path(self.state["cwd"]) / shlex.split(command)[1]
        if not target.is_dir():
            fail(self.where, f"`{command}`: there is no folder {target}")
            return False
        self.state["cwd"] = str(target)
        passed(self.where, f"ran as written: {command}")
        return True

    def no_build(self, command, status):
        return self.runner.expect(self.where, command + " --no-build", self.state["cwd"], status,
                                  how="ran with --no-build on the tree under test") is not None

    def script_there(self, command, status):
        script = Path(self.state["cwd"]) / shlex.split(command)[0]
        if not (script.is_file() and os.access(script, os.X_OK)):
            fail(self.where, f"`{command}`: {script} is no executable script")
            return False
        passed(self.where, f"builds or runs the suite: the script is there: {command}")
        return True

    def workflow_preset(self, command, status):
        name = shlex.split(command)[-1]
        output = self.runner.expect(self.where, "cmake --workflow --list-presets",
                                    self.state["cwd"], how=f"builds and runs the suite: "
                                    f"the preset {name} is among")
        if output is None or f'"{name}"' not in output:
            fail(self.where, f"`{command}`: no workflow preset {name}:\n{output}")
            return False
        return True

    def game_help(self, command, status):
        return self.runner.expect(self.where, command + " --help", self.state["cwd"],
                                  how="interactive: --help") is not None

    def try_help(self, command, status):
        program = shlex.split(command)[0]
        return self.runner.expect(self.where, f"{program} try --help", self.state["cwd"],
                                  how="interactive: try --help") is not None

    def bench_help(self, command, status):
        if command.startswith("build/") and self.no_benchmarks(command):
            return True
        return self.runner.expect(self.where, command + " --help", self.state["cwd"],
                                  how="a measurement: --help") is not None

    def no_benchmarks(self, command):
        if self.runner.benchmarks_built:
            return False
        passed(self.where, f"a measurement, and a sanitizer tree builds no benchmarks: {command}")
        return True

    def short_session(self, command, status):
        if self.no_benchmarks(command):
            return True
        return self.runner.expect(self.where, command + " 101", self.state["cwd"],
                                  how="a measurement: a short run") is not None

    def valgrind(self, command, status):
        if self.no_benchmarks(command):
            return True
        words = shlex.split(command)
        program = Path(self.state["cwd"]) / words[-1]
        self.runner.valgrind_program = program
        if not program.is_file():
            fail(self.where, f"`{command}`: there is no {program}")
            return False
        for word in words:
            if word.startswith("--toggle-collect="):
                if not self.defines(program, word.split("=", 1)[1].strip("*")):
                    return False
        passed(self.where, f"a measurement: the program and its functions are there: {command}")
        return True

    def callgrind_annotate(self, command, status):
        if self.no_benchmarks(command):
            return True
        match = re.search(r"grep '([^']*)'", command)
        program = self.runner.valgrind_program
        if match is None or program is None:
            fail(self.where, f"`{command}`: no valgrind command before it, or no grep pattern")
            return False
        name = match.group(1).replace("\\", "").rstrip(" (")
        if not self.defines(program, name):
            return False
        passed(self.where, f"a measurement: the function it looks for is there: {command}")
        return True

    def defines(self, program, name):
        listed = subprocess.run(["nm", "-C", str(program)], stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True)
        if listed.returncode != 0:
            fail(self.where, f"cannot list the functions of {program}: {listed.stdout}")
            return False
        if name not in listed.stdout:
            fail(self.where, f"{program} defines no function named like {name}")
            return False
        return True

    def there(self, program, how):
        if shutil.which(program, path=self.runner.env["PATH"]) is None:
            fail(self.where, f"{program} is not there")
            return False
        passed(self.where, how)
        return True


def check_command(runner, where, command, comment, state):
    status = re.search(r"exit status (\d+)", comment)
    status = int(status.group(1)) if status else 0
    for pattern, method in CHECKED_OTHERWISE:
        if re.fullmatch(pattern, command):
            return getattr(Checks(runner, where, state), method)(command, status)
    return runner.expect(where, command, state["cwd"], status) is not None


def write_text_block(where, cwd, body):
    match = re.match(r"^# (\S+)$", body[0]) if body else None
    if not match:
        return
    relative = Path(match.group(1))
    if relative.is_absolute() or ".." in relative.parts:
        fail(where, f"a text block names {relative}, outside the folder")
        return
    (Path(cwd) / relative).parent.mkdir(parents=True, exist_ok=True)
    (Path(cwd) / relative).write_text("\n".join(body) + "\n", encoding="utf-8")


def help_statuses(help_text, command):
    """The statuses an --help text lists after "Exit status:", without those that another
    command alone gives ("3  check only: ...")."""
    after = help_text.split("Exit status:", 1)
    if len(after) < 2:
        return None
    table = re.findall(r"^\s+(\d+)\s\s+(.*)$", after[1], re.M)
    if table:
        return {int(n) for n, text in table if applies(text, command)}
    return {int(n) for n in re.findall(r"(?<![\w.-])(\d+) (?:when|for)\b", after[1])}


def man_statuses(man_path, command):
    text = man_path.read_text(encoding="utf-8")
    section = re.search(r"^\.SH EXIT STATUS\n(.*?)(?=^\.SH )", text, re.M | re.S)
    if section is None:
        return None
    statuses = set()
    for entry in re.split(r"^\.TP\n", section.group(1), flags=re.M)[1:]:
        lines = entry.split("\n")
        number = re.match(r"^\.B (\d+)$", lines[0])
        if number is None:
            continue
        body = []
        for line in lines[1:]:
            if line.startswith((".PP", ".TP", ".SH")):
                break
            body.append(re.sub(r"^\.[BI]R? ", "", line))
        if applies(" ".join(body), command):
            statuses.add(int(number.group(1)))
    return statuses


def applies(text, command):
    only = re.match(r"^\(?(\w+)\)? only\b", text.strip())
    return only is None or only.group(1) == command


def check_exit_statuses(source, build, document):
    manuals = {"scaffle95": source / "packaging/man/scaffle95.6.in",
               "scaffle-pack": source / "packaging/man/scaffle-pack.1.in"}
    for line, program, command, documented in document.exit_status_lists():
        where = f"{document.relative}:{line}"
        if program not in manuals:
            fail(where, f"exit statuses of an unknown program {program}")
            continue
        arguments = [command, "--help"] if command else ["--help"]
        help_text = subprocess.run([str(build / program)] + arguments, stdout=subprocess.PIPE,
                                   text=True, env={**os.environ, "QT_QPA_PLATFORM": "offscreen"}
                                   ).stdout
        name = " ".join([program] + ([command] if command else []))
        for origin, listed in ((f"`{name} --help`", help_statuses(help_text, command)),
                               (f"{manuals[program].name}", man_statuses(manuals[program],
                                                                         command))):
            if listed is None:
                fail(where, f"{origin} lists no exit status")
            elif listed != documented:
                fail(where, f"the document gives {name} the exit statuses {sorted(documented)}, "
                            f"{origin} {sorted(listed)}")
            else:
                passed(where, f"the exit statuses of {name} are those of {origin}")


def slug(heading):
    return re.sub(r"[^\w\- ]", "", heading.strip().lower()).replace(" ", "-")


def check_links(document):
    """Every relative link leads to a file there, and its #anchor to a heading of it."""
    for number, line in enumerate(document.lines, 1):
        for target in re.findall(r"\]\(([^)\s]+)\)", line):
            if re.match(r"^[a-z]+:", target):
                continue
            path, _, anchor = target.partition("#")
            linked = (document.path.parent / path).resolve() if path else document.path
            where = f"{document.relative}:{number}"
            if not linked.is_file():
                fail(where, f"the link {target} leads to no file")
            elif anchor and anchor not in {
                    slug(h) for h in re.findall(r"^#+ (.*)$", linked.read_text(), re.M)}:
                fail(where, f"the link {target} leads to no heading of {path or 'this page'}")


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    source, build = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    documents = [source / "README.md"] + sorted((source / "docs").glob("*.md"))
    with tempfile.TemporaryDirectory(prefix="doc-commands.") as scratch:
        runner = Runner(source, build, Path(scratch))
        commands = 0
        for path in documents:
            document = Document(path, path.relative_to(source))
            state = {"cwd": str(runner.fresh_view())}
            for info, start, body in document.blocks():
                where = f"{document.relative}:{start}"
                if info == "text":
                    write_text_block(where, state["cwd"], body)
                elif info == "sh":
                    for command, comment in commands_of(body):
                        commands += 1
                        check_command(runner, where, command, comment, state)
            check_exit_statuses(source, build, document)
            check_links(document)
    if commands == 0:
        fail("documents", "no sh block found")
    if failures:
        print(f"\n{len(failures)} of the documents' checks failed:", file=sys.stderr)
        for failure in failures:
            print(f"  {failure.splitlines()[0]}", file=sys.stderr)
        return 1
    print(f"the {commands} commands of {len(documents)} documents ran as they say")
    return 0


if __name__ == "__main__":
    sys.exit(main())
