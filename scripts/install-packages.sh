#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test,
# or only the packages named as arguments (for the scripts that need more,
# such as the fuzzing and screenshot ones). Idempotent: packages already
# present are left alone.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6sql6 libgl-dev
  firebird3.0-server firebird3.0-utils firebird-dev libfbclient2
  libgtest-dev googletest libbenchmark-dev libdw-dev
  xvfb xauth fonts-liberation fonts-quicksand qt6-translations-l10n ccache
)
[ $# -eq 0 ] || PACKAGES=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-packages: all packages present"
  exit 0
fi

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

# The server package asks for a SYSDBA password through debconf; the start script sets its own.
echo "firebird3.0-server shared/firebird/enabled boolean false" | $SUDO debconf-set-selections 2>/dev/null || true
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
