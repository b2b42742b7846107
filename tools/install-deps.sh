#!/usr/bin/env bash
# Installs what the build and the tests need and is not there yet: Debian
# packages with apt-get, the web application's packages with npm ci. Quiet
# when everything is already installed.
set -euo pipefail
cd "$(dirname "$0")/.."

APT_PACKAGES=(
  build-essential cmake ninja-build pkg-config
  libgtk-3-dev libwebkit2gtk-4.1-dev libsoup-3.0-dev
  libbrotli-dev brotli
  libboost-dev nlohmann-json3-dev libsodium-dev libssl-dev libsqlite3-dev
  libcurl4-openssl-dev libarchive-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth xdotool openbox x11-utils
  chromium webkit2gtk-driver
  minisign
  fonts-noto-core fonts-droid-fallback python3-fonttools
  epubcheck poppler-utils
  clang-tidy
  libpq-dev postgresql haproxy
)

missing=()
for pkg in "${APT_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if ((${#missing[@]})); then
  echo "Installing Debian packages: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Next.js 16 needs Node.js 20.9 or later.
if ! command -v node >/dev/null 2>&1; then
  echo "Node.js 20.9 or later is required (node was not found)." >&2
  exit 1
fi
if ! node -e 'const [a,b]=process.versions.node.split(".").map(Number); process.exit(a>20||(a===20&&b>=9)?0:1)'; then
  echo "Node.js 20.9 or later is required (found $(node --version))." >&2
  exit 1
fi

# npm ci only when the lock file changed since the last install.
lock_hash=$(sha256sum package-lock.json | cut -d' ' -f1)
stamp=node_modules/.tovik-lock-hash
if [ ! -f "$stamp" ] || [ "$(cat "$stamp")" != "$lock_hash" ]; then
  echo "Installing npm packages (npm ci)"
  npm ci --no-audit --no-fund --loglevel=error
  echo "$lock_hash" > "$stamp"
fi
