#!/usr/bin/env bash
# Builds the Debian package: build-package/cadveiculos_<version>_<arch>.deb
# (the program and the admin tool in /usr/lib/cadveiculos, linked from
# /usr/bin; the database scripts; the desktop entry) and beside it
# cadveiculos-dbgsym_<version>_<arch>.ddeb with the split debug information
# that gives the error reports their function names and lines. Then checks
# the package with lintian and fails on any error it reports.
#
#   bash scripts/package.sh           # build, package, check
#   PACKAGE_BUILD_DIR=/tmp/p bash scripts/package.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${PACKAGE_BUILD_DIR:-$ROOT/build-package}"
export DEBIAN_FRONTEND=noninteractive

bash "$ROOT/scripts/install-packages.sh"
# What packaging needs beyond the build: dpkg-shlibdeps, objcopy/strip, lintian.
missing=()
for p in dpkg-dev binutils file lintian; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Only what the package holds is built; installing does not wait for the
# benchmarks and the stand-in.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$ROOT")}"
fi
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DBUILD_TESTING=OFF -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON "${launcher[@]}" >/dev/null
cmake --build "$BUILD_DIR" -j "$(nproc)" --target cadveiculos cadveiculos-admin cad_packaging_files
rm -f "$BUILD_DIR"/cadveiculos*.deb "$BUILD_DIR"/cadveiculos*.ddeb
(cd "$BUILD_DIR" && cpack -G DEB)

deb="$(ls "$BUILD_DIR"/cadveiculos_*.deb)"
echo "package: $deb"
dpkg-deb --info "$deb" | sed -n '/Depends/p'
dpkg-deb --contents "$deb"
# No test program or stand-in may ever be shipped.
if dpkg-deb --contents "$deb" | grep -Ei 'standin|vantrelo-|/test_|cadbench|cadload'; then
  echo "package: a test or stand-in program is in the package" >&2
  exit 1
fi
lintian --fail-on error "$deb"
echo "package: lintian found no error"
