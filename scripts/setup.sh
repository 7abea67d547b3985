#!/usr/bin/env bash
# Installs what Trailfire needs from Debian's packages, configures and builds.
#   scripts/setup.sh play [GAME OPTIONS...]   release build, then plays
#   scripts/setup.sh test                     sanitizer build, then runs every test (the fuzz targets
#                                             replay their seed corpus)
#   scripts/setup.sh fuzz [SECONDS] [WORKERS] the clang fuzz build, then each fuzz target for SECONDS
#                                             (default 600) with WORKERS processes (default: cores)
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-play}"

PACKAGES=(g++ cmake ninja-build pkg-config python3
          libsqlite3-dev nlohmann-json3-dev libglm-dev libcli11-dev libspdlog-dev libfmt-dev
          libgtest-dev libgmock-dev libbenchmark-dev
          libbullet-dev libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev
          libegl-mesa0 libgl1-mesa-dri libegl-dev fonts-dejavu-core xvfb xauth)
# The fuzz build: clang with its fuzzer and sanitizer runtimes.
case "$mode" in fuzz) PACKAGES+=(clang libclang-rt-14-dev) ;; esac

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
shift || true
fuzz_build() {
    cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DTRAILFIRE_FUZZ=ON -DTRAILFIRE_BATCH=ON >/dev/null
    cmake --build build/fuzz -j "$jobs"
}
case "$mode" in
    play)
        cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRAILFIRE_TESTS=OFF >/dev/null
        cmake --build build/release -j "$jobs" --target trailfire
        exec build/release/trailfire "$@"
        ;;
    test)
        cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTRAILFIRE_SANITIZE=ON -DTRAILFIRE_BENCH=OFF -DTRAILFIRE_BATCH=ON >/dev/null
        cmake --build build/test -j "$jobs"
        # Allocation and free stacks of four frames: every check stays, reports still name the
        # place, and the allocator's unwinding no longer dominates the scenario scripts.
        export ASAN_OPTIONS=abort_on_error=0:malloc_context_size=4
        export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
        # One more test than cores: a few tests wait on real time, and their core is not idle then.
        ctest --test-dir build/test -j "$((jobs + 1))" --output-on-failure
        ;;
    fuzz)
        seconds="${1:-600}"
        workers="${2:-$jobs}"
        fuzz_build
        for target in scene_reader scene_play scenario_parser; do
            mkdir -p "build/fuzz/tests/fuzz/corpus/$target"
            echo "setup: fuzzing $target for $seconds s with $workers workers"
            build/fuzz/tests/fuzz/fuzz_$target -fork="$workers" -max_total_time="$seconds" -timeout=10 \
                -rss_limit_mb=4096 -close_fd_mask=3 -print_final_stats=1 -dict="tests/fuzz/$target.dict" \
                "build/fuzz/tests/fuzz/corpus/$target" "tests/fuzz/corpus/$target"
        done
        ;;
    bench)
        cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
        cmake --build build/release -j "$jobs"
        build/release/tests/trailfire_bench "$@"
        ;;
    *)
        echo "usage: scripts/setup.sh play|test|bench|fuzz [options]" >&2
        exit 2
        ;;
esac
