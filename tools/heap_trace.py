#!/usr/bin/env python3
"""Who allocates in the steady frames of `trailfire bench level` / `bench stunt`.

Runs the benchmark under gdb, breaking on the counting allocator's trace hook (called for each
allocation of a counted frame) and on the benchmark's per-frame hook (called after a counted frame
that allocated, saying whether it made copies). Prints each distinct call stack with how many
allocations it made and in which levels, steady frames only, most frequent first.

    python3 tools/heap_trace.py build/release/trailfire level [--frames N] [--depth 14]
    python3 tools/heap_trace.py build/release/trailfire stunt

Needs the release build (the counting allocator is not linked under the sanitizers); its symbols
are enough, no debug info is needed. Slow: every traced allocation stops in the debugger.
"""
import argparse
import collections
import re
import subprocess
import sys
import tempfile

SKIP = ("tf_heap_traced_allocation", "malloc", "calloc", "realloc", "memalign", "aligned_alloc",
        "posix_memalign", "operator new")


def frame_name(line):
    # "#3  0x0000... in tf::Foo::bar(int) ()" or "#0  tf::Foo::bar (...) at file:line"
    m = re.match(r"#\d+\s+(?:0x[0-9a-f]+ in )?(.+?)(?: \(\))?(?: from .*)?$", line.strip())
    return m.group(1) if m else line.strip()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("binary")
    ap.add_argument("bench", choices=["level", "stunt"])
    ap.add_argument("--frames", type=int, default=0, help="frames per level (default: the benchmark's)")
    ap.add_argument("--depth", type=int, default=14, help="stack frames kept per allocation")
    a = ap.parse_args()

    script = f"""set pagination off
set print thread-events off
break tf_heap_traced_allocation
commands
silent
bt {a.depth}
echo ALLOC-END\\n
continue
end
break tf_heap_traced_frame
commands
silent
printf "FRAME %d %lld %d\\n", $rdi, $rsi, $rdx
continue
end
run
"""
    args = ["--headless"] + (["--frames", str(a.frames)] if a.frames else []) + ["bench", a.bench]
    with tempfile.NamedTemporaryFile("w", suffix=".gdb") as f:
        f.write(script)
        f.flush()
        out = subprocess.run(["gdb", "-q", "-batch", "-x", f.name, "--args", a.binary] + args,
                             capture_output=True, text=True).stdout

    pending, stack = [], []
    stacks = collections.Counter()
    levels = collections.defaultdict(set)
    copy_frames = steady_frames = 0
    for line in out.splitlines():
        if line.startswith("#"):
            name = frame_name(line)
            if not any(name.startswith(s) for s in SKIP):
                stack.append(name)
        elif line.startswith("ALLOC-END"):
            pending.append(tuple(stack))
            stack = []
        elif line.startswith("FRAME "):
            _, level, _frame, copies = line.split()
            if copies == "1":
                copy_frames += 1
            else:
                steady_frames += 1
                for s in pending:
                    stacks[s] += 1
                    levels[s].add(int(level))
            pending = []
        elif line.startswith("bench ") or line.startswith("  "):
            print(line)
    total = sum(stacks.values())
    print(f"\n{total} allocations in {steady_frames} steady frames ({copy_frames} frames with copies left out)")
    for s, n in stacks.most_common():
        print(f"\n{n} allocation(s), levels {sorted(levels[s])}:")
        for name in s:
            print(f"    {name[:160]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
