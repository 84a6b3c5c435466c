#!/usr/bin/env python3
"""Soak of the launcher: one hour of accelerated time with 1,000 tasks.

Runs the runvane program of a build under faketime (the clock, timers
included, runs RATE times as fast from a fixed start) in a fresh
RUNVANE_HOME with ScanTime 1 and 1,000 recurring tasks on schedules from
seconds to minutes: 50 every 5 to 60 seconds and 950 every 1 to 30 minutes,
their first launch moments spread over the first minute. Every task has one
comment step, so a run costs the interpreter thread, the log lines and the
reschedule (lock, reload, save of the 1,000-task file).

Samples the launcher's resident memory, threads and open files every few
seconds and prints the curve over faked time, then counts each task's runs
in the log against the launch moments its schedule had in the hour: a task
with fewer runs than due moments missed one. Exit status 1 when memory or
open files grew or a due run was missed.

Usage: bench/soak/soak.py BUILD_DIR [FAKE_MINUTES [RATE]]   (default 60 and 10)
"""

import datetime
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

START = datetime.datetime(2026, 12, 14, 8, 0, 0)


def date_line(moment):
    hour = moment.hour % 12 or 12
    mark = "AM" if moment.hour < 12 else "PM"
    return f"{moment.month}/{moment.day}/{moment.year} {hour}:{moment.minute}:{moment.second} {mark}"


def figures(pid):
    rss = threads = 0
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
            elif line.startswith("Threads:"):
                threads = int(line.split()[1])
    return rss, threads, len(os.listdir(f"/proc/{pid}/fd"))


def schedules():
    """(name, first launch, interval in seconds, interval type, interval) per task."""
    tasks = []
    for i in range(1000):
        if i < 50:
            seconds, kind, interval = 5 + (i * 55) // 49, 10, 5 + (i * 55) // 49
        else:
            minutes = 1 + (i - 50) % 30
            seconds, kind, interval = minutes * 60, 0, minutes
        first = START + datetime.timedelta(seconds=10 + i % 60)
        tasks.append((f"Soak {i:04d}", first, seconds, kind, interval))
    return tasks


def write_task_file(path, tasks):
    lines = ["__RVTLST__"]
    for name, first, _, kind, interval in tasks:
        # Recurring, active, late runs start at once and reschedule from the
        # launch moment; one comment step; scheduled trigger.
        lines += [name, date_line(first), "1", str(interval), str(kind), "1", "0", "9", "0", "0",
                  "1", 'REM: "soak"', "0", "1", "0", "0", "", ""]
    with open(path, "w", newline="") as out:
        out.write("\r\n".join(lines) + "\r\n")


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    fake_minutes = float(sys.argv[2]) if len(sys.argv) > 2 else 60.0
    rate = float(sys.argv[3]) if len(sys.argv) > 3 else 10.0
    runvane = os.path.abspath(os.path.join(build, "launcher/app/runvane"))
    ctl = os.path.abspath(os.path.join(build, "tools/runvanectl/runvanectl"))
    home = tempfile.mkdtemp(prefix="rvsoak-", dir="/tmp")
    env = dict(os.environ, RUNVANE_HOME=home, QT_QPA_PLATFORM="offscreen",
               XDG_DATA_HOME=os.path.join(home, "xdg"))
    env.pop("DISPLAY", None)
    os.makedirs(os.path.join(home, "data"))
    tasks = schedules()
    write_task_file(os.path.join(home, "data/TASKS.RVD"), tasks)
    subprocess.run([ctl, "prefs", "ScanTime=1", "WarnOnShutdown=0", "LogThreshold=1"], env=env,
                   check=True, stdout=subprocess.DEVNULL)

    stamp = START.strftime("%Y-%m-%d %H:%M:%S")
    launcher = subprocess.Popen(["faketime", "-f", f"@{stamp} x{rate:g}", runvane], env=env,
                                stderr=subprocess.DEVNULL)
    real_start = time.monotonic()
    real_seconds = fake_minutes * 60.0 / rate
    samples = []
    try:
        time.sleep(2)
        # faketime starts the program as its child.
        with open(f"/proc/{launcher.pid}/task/{launcher.pid}/children") as children:
            pid = int(children.read().split()[0])
        while time.monotonic() - real_start < real_seconds:
            if launcher.poll() is not None:
                print(f"the launcher ended early with status {launcher.returncode}")
                return 1
            fake = (time.monotonic() - real_start) * rate
            samples.append((fake, *figures(pid)))
            time.sleep(max(real_seconds / 120.0, 0.5))
        fake_end = START + datetime.timedelta(seconds=(time.monotonic() - real_start) * rate)
        subprocess.run([ctl, "quit"], env=env, stdout=subprocess.DEVNULL)
        launcher.wait(timeout=30)
        with open(os.path.join(home, "data/RUNVANE.LOG"), errors="replace") as log_file:
            log = log_file.read()
    finally:
        if launcher.poll() is None:
            launcher.kill()
        shutil.rmtree(home, ignore_errors=True)

    print(f"soak: 1,000 tasks, {fake_minutes:g} faked minutes at x{rate:g} "
          f"({real_seconds:.0f} s real), ScanTime 1 s")
    print("  faked min   RSS KiB  threads  open files")
    step = max(len(samples) // 12, 1)
    for fake, rss, threads, files in samples[::step] + [samples[-1]]:
        print(f"  {fake / 60:9.1f} {rss:9d} {threads:8d} {files:11d}")

    runs = {}
    for name in re.findall(r"\) - (Soak \d{4})::Task Started\n", log):
        runs[name] = runs.get(name, 0) + 1
    # Due moments at least a few faked seconds before the end must have run.
    grace = datetime.timedelta(seconds=max(5.0, 2 * rate))
    due_total = ran_total = missed_tasks = missed_runs = 0
    worst = []
    for name, first, seconds, _, _ in tasks:
        due = 0
        moment = first
        while moment <= fake_end - grace:
            due += 1
            moment += datetime.timedelta(seconds=seconds)
        ran = runs.get(name, 0)
        due_total += due
        ran_total += ran
        if ran < due:
            missed_tasks += 1
            missed_runs += due - ran
            worst.append((due - ran, name, seconds, due, ran))
    print(f"  runs: {ran_total} for {due_total} due moments; "
          f"{missed_runs} missed in {missed_tasks} tasks")
    for deficit, name, seconds, due, ran in sorted(worst, reverse=True)[:5]:
        print(f"    {name} every {seconds} s: {ran} runs for {due} due moments")

    # Growth: the last quarter's mean against the second quarter's (the
    # first is still warming up: thread stacks, allocator arenas, caches).
    quarter = max(len(samples) // 4, 1)
    early = samples[quarter:2 * quarter] or samples[:1]
    late = samples[-quarter:]
    mean = lambda rows, col: sum(row[col] for row in rows) / len(rows)
    rss_growth = mean(late, 1) - mean(early, 1)
    fd_growth = mean(late, 3) - mean(early, 3)
    print(f"  RSS {mean(early, 1):.0f} -> {mean(late, 1):.0f} KiB ({rss_growth:+.0f}), "
          f"open files {mean(early, 3):.1f} -> {mean(late, 3):.1f}")
    grew = rss_growth > 4096 or fd_growth > 1
    return 1 if grew or missed_runs else 0


if __name__ == "__main__":
    sys.exit(main())
