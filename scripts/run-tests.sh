#!/usr/bin/env bash
# Configures, builds and runs every test: once in a plain build, then once more in a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, where any report fails the run. One line per
# step and test suite; the whole output goes to build/run-tests.log (scripts/run-step.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
source scripts/run-step.sh
steps_begin "$root/build/run-tests.log"

run_step "install tools" bash scripts/install-deps.sh
stop_if_failed

run_step "plain: configure" cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_step "plain: build" cmake --build build -j "$jobs"
stop_if_failed
run_suites build plain

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_step "sanitize: configure" cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug \
  -DFILEFIND_SANITIZE=ON
run_step "sanitize: build" cmake --build build-sanitize -j "$jobs"
stop_if_failed
run_suites build-sanitize sanitize

run_step "fuzz: 60 s of libFuzzer" ctest --test-dir build -L '^fuzz$' --output-on-failure \
  --no-tests=error

# Each Windows target built and its suites run under Wine (scripts/run-windows-tests.sh).
run_step "win32: build, tests under Wine" bash scripts/run-windows-tests.sh win32
run_step "win64: build, tests under Wine" bash scripts/run-windows-tests.sh win64

# The packages of scripts/package.sh, made twice from scratch, their contents, and the demo and
# the Linux archive run as a user unpacks them (tests/packaging/package_test.sh).
run_step "packages: twice, contents, installed" bash tests/packaging/package_test.sh
