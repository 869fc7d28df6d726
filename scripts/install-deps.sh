#!/usr/bin/env bash
# Installs the build and test tools that this project needs, when they are missing.
# Safe to run again: it only calls apt-get for packages that are not there yet.
#   install-deps.sh [PACKAGE...]     the Linux build's tools, and these Debian packages
#   install-deps.sh --windows        also mingw-w64, 32- and 64-bit Wine, Xvfb, ImageMagick and
#                                    xdotool
set -euo pipefail

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
windows=false
extras=()
for argument in "$@"; do
  if [ "$argument" = --windows ]; then windows=true; else extras+=("$argument"); fi
done

need=()
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
command -v make >/dev/null 2>&1 || need+=(make)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
[ -f /usr/include/gmock/gmock.h ] || need+=(libgmock-dev)
[ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
[ -f /usr/include/pcre2.h ] || need+=(libpcre2-dev) # the engine tests' PCRE2 oracle
# clang and its runtime build the fuzzing harness (scripts/run-fuzz.sh).
command -v clang++ >/dev/null 2>&1 || need+=(clang)
dpkg -s libclang-rt-14-dev >/dev/null 2>&1 || need+=(libclang-rt-14-dev)
if $windows; then
  # 32-bit Wine comes from the i386 architecture; its fonts and X libraries are recommended
  # packages, so recommendations stay on.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "install-deps: adding the i386 architecture for 32-bit Wine"
    $SUDO dpkg --add-architecture i386
  fi
  # xdotool sends the real X input of the tests that use the windows as a person does.
  extras+=(g++-mingw-w64-i686 g++-mingw-w64-x86-64 wine wine32:i386 wine64 xvfb xauth
    imagemagick fonts-wine xdotool)
  # GoogleTest's sources, which the Windows builds compile.
  [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(googletest)
fi
for extra in ${extras[@]+"${extras[@]}"}; do
  dpkg -s "$extra" >/dev/null 2>&1 || need+=("$extra")
done

if [ ${#need[@]} -gt 0 ]; then
  echo "install-deps: installing ${need[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${need[@]}"
fi
