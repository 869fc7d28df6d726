#!/usr/bin/env bash
# Builds every package of this commit into dist/ (or DIST): for Linux FileFind-VERSION-linux-ARCH
# .tar.gz and .deb, for Windows FileFind-VERSION-win32.zip and -win64.zip (the plug-in) and
# quillbox-demo-VERSION-win32.zip and -win64.zip (the stand-in host with the plug-in), and
# SHA256SUMS beside them. Each is a Release build in build-package-TARGET/ of the product's
# targets only, packed by CPack (cmake/Packaging.cmake). The time in every package is the
# commit's (SOURCE_DATE_EPOCH, unless set), and no path or time of the build gets into the
# binaries, so two runs give the same bytes.
#   package.sh [linux|win32|win64 ...]     all three by default
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(linux win32 win64)
dist=${DIST:-$root/dist}
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
jobs=$(nproc)

for target in "${targets[@]}"; do
  case $target in
  linux) toolchain=() products=(filefind quillbox rxtool) ;;
  win32) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-i686-w64-mingw32.cmake") ;;
  win64) toolchain=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake") ;;
  *)
    echo "package: unknown target $target (linux, win32 or win64)" >&2
    exit 2
    ;;
  esac
  [ "$target" = linux ] || products=(filefind quillbox)
  if [ "$target" = linux ]; then
    bash scripts/install-deps.sh >/dev/null
  else
    bash scripts/install-deps.sh --windows >/dev/null
  fi
  build=$root/build-package-$target
  log=$build/package.log
  mkdir -p "$build"
  echo "package: $target: building ${products[*]} in $build"
  cmake -S . -B "$build" ${toolchain[@]+"${toolchain[@]}"} -DCMAKE_BUILD_TYPE=Release \
    -DFILEFIND_REPRODUCIBLE=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON >"$log" 2>&1 ||
    { cat "$log" >&2; exit 1; }
  cmake --build "$build" --target "${products[@]}" -j "$jobs" >>"$log" 2>&1 ||
    { tail -50 "$log" >&2; exit 1; }
  rm -rf "$build/packages"
  (cd "$build" && cpack --config CPackConfig.cmake >>"$log" 2>&1) ||
    { tail -50 "$log" >&2; exit 1; }
  mkdir -p "$dist"
  for package in "$build"/packages/*; do
    [ -f "$package" ] || continue
    cp "$package" "$dist/"
    echo "package: $dist/$(basename "$package")"
  done
done

(cd "$dist" && find . -maxdepth 1 -type f ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort |
  xargs sha256sum >SHA256SUMS)
echo "package: $dist/SHA256SUMS"
