#!/usr/bin/env bash
# Installs the Debian packages the project needs, skipping those already present, and makes
# the comma-decimal locale the tests run under available.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++
  mold  # a linker several times faster than the default one: the test programs are large
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev libgl-dev fonts-dejavu-core fonts-liberation
  locales mdbtools-dev
  poppler-utils  # the tests read back the PDF files the printer writes
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing missing packages: ${missing[*]}"
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A locale whose decimal symbol is a comma: the tests check that numbers are read and
# written the same under it (the programs take the user's locale at start-up).
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
