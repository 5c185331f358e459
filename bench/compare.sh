#!/usr/bin/env bash
# Builds the Release benchmarks, runs the per-block pipeline in C++
# (bench_block_pipeline, the 32-bit integer answer) and in numpy
# (numpy_pipeline.py) one after the other on this machine, and prints one line
# per block size: our microseconds per block, numpy's, their ratio, the target
# ratio, and whether both computed the same indicator values.
#
# Both sides report their best repeat over three rounds of both. numpy runs at its best: the
# OPENBLAS_CORETYPE and OPENBLAS_L2_SIZE settings some machines carry are unset
# for it. The interpreter is the first of $PYTHON, /usr/bin/python3 and python3
# that can import numpy (a pyenv python3 earlier on PATH often has no numpy;
# on Debian: apt-get install python3-numpy).
set -euo pipefail
cd "$(dirname "$0")/.."

python=""
for candidate in ${PYTHON:-} /usr/bin/python3 python3; do
  if "$candidate" -c "import numpy" >/dev/null 2>&1; then python=$candidate; break; fi
done
if [ -z "$python" ]; then
  echo "compare.sh: no Python with numpy found (apt-get install python3-numpy, or set PYTHON)" >&2
  exit 1
fi

sizes=(25 256 2048 4096)
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHM_BUILD_TESTS=OFF -DHM_BUILD_BENCH=ON >/dev/null
cmake --build "$build" --target bench_block_pipeline >/dev/null

ours=$(mktemp -d)
trap 'rm -rf "$ours"' EXIT

# Three rounds, each side in turn, short repeats: on a shared machine the best
# repeat of each side is the one least disturbed by other work.
for round in 1 2 3; do
  "$build/bench/bench_block_pipeline" --benchmark_filter='^BM_BlockPipeline/Integer/' \
    --benchmark_repetitions=10 --benchmark_min_time=0.02 \
    --benchmark_out="$ours/ours$round.json" --benchmark_out_format=json >/dev/null 2>&1
  env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE "$python" bench/numpy_pipeline.py "${sizes[@]}" \
    >"$ours/numpy$round.txt"
done

"$python" - "$ours" <<'PY'
import glob, json, os, platform, sys
import numpy

folder = sys.argv[1]
best, values = {}, {}
for path in sorted(glob.glob(os.path.join(folder, "ours*.json"))):
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") != "iteration":
            continue
        n = int(b["run_name"].rsplit("/", 1)[1])
        us = b["real_time"] * {"ns": 1e-3, "us": 1.0, "ms": 1e3}[b["time_unit"]]
        best[n] = min(best.get(n, us), us)
        values[n] = (b["std_b"], b["ptp_b"], b["peak_hz"], b["peak_amplitude"], b["alarm"])
theirs, their_values = {}, {}
for path in sorted(glob.glob(os.path.join(folder, "numpy*.txt"))):
    for line in open(path):
        n, us, *v = line.split()
        n, us = int(n), float(us)
        theirs[n] = min(theirs.get(n, us), us)
        their_values[n] = tuple(float(x) for x in v)
targets = {25: 50, 2048: 20}
cpu = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), platform.machine())
print(f"machine: {cpu}, {os.cpu_count()} CPUs, load {os.getloadavg()[0]:.1f}; numpy {numpy.__version__}, Python {platform.python_version()}")
print(f"{'n':>6} {'ours us':>9} {'numpy us':>9} {'ratio':>7} {'target':>7}  values")
for n in sorted(theirs):
    agree = all(abs(a - b) <= 1e-6 * max(1.0, abs(b)) for a, b in zip(values[n], their_values[n]))
    target = f">= {targets[n]}" if n in targets else ""
    us = theirs[n]
    print(f"{n:>6} {best[n]:>9.2f} {us:>9.1f} {us / best[n]:>7.1f} {target:>7}  {'agree' if agree else 'DIFFER'}")
PY
