#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demonstration
# program need, when any of them is missing, and generates the comma locale
# de_DE.UTF-8 that the tests read. Uses sudo when not root.
set -euo pipefail

packages=(
  cmake ninja-build g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-tools-dev
  # lupdate and lrelease for the Qt face's translations.
  qt6-l10n-tools
  doxygen dpkg-dev
  # The Debian packages' checks: lintian, the desktop entry and AppStream
  # metadata of the programs; qhelpgenerator for the API reference in
  # Qt Assistant.
  lintian desktop-file-utils appstream qt6-documentation-tools
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-liberation2 fonts-dejavu-core
  xvfb xauth imagemagick x11-utils xdotool libx11-dev
  valgrind
  # The reliability tests kill a saving program at chosen system calls.
  strace
  clang-format
  clang libclang-rt-14-dev
  locales
  libtsan2
  # The accessibility tests switch the platform's accessibility on.
  qt6-base-private-dev
  # The desktop accessibility tests: a session bus, the accessibility bus
  # and registry, a reader's client library, and the screen reader Orca.
  dbus-daemon at-spi2-core python3 python3-pyatspi gir1.2-atspi-2.0 orca
  # The sources: the MQTT client library, and the real servers their tests
  # start (a broker with a password file and TLS certificates made by
  # openssl, Prometheus and node_exporter, a test exporter in Python).
  libmosquitto-dev mosquitto mosquitto-clients
  prometheus prometheus-node-exporter
  openssl python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

have_comma_locale() { locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; }

if [ ${#missing[@]} -eq 0 ] && have_comma_locale; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
elif command -v sudo >/dev/null 2>&1; then
  sudo_cmd=(sudo)
elif [ ${#missing[@]} -gt 0 ]; then
  echo "These packages are missing and there is no sudo to install them: ${missing[*]}" >&2
  exit 1
else
  # The comma-locale test builds a locale of its own when the system has none.
  echo "No sudo to generate the de_DE.UTF-8 locale; the tests build their own." >&2
  exit 0
fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The comma locale the tests read, listed in /etc/locale.gen so that a later
# locale-gen keeps it.
if ! have_comma_locale; then
  echo "Generating the de_DE.UTF-8 locale"
  if grep -q '^# *de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    "${sudo_cmd[@]}" sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  elif ! grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo 'de_DE.UTF-8 UTF-8' | "${sudo_cmd[@]}" tee -a /etc/locale.gen >/dev/null
  fi
  "${sudo_cmd[@]}" locale-gen >/dev/null
fi
