#!/usr/bin/env bash
# Installs what building, running and testing need on Debian 12. Idempotent:
# packages already present are left alone and apt is not asked at all.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config qt6-base-dev qt6-qpa-plugins qt6-image-formats-plugins zlib1g-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev p7zip-full fonts-dejavu-core fonts-liberation2 xvfb xauth clang
  libclang-rt-14-dev llvm lld ccache alsa-utils fontforge-nox qpdf poppler-utils python3-ezdxf imagemagick x11-utils
  libtiff-dev libgif-dev libtiff-tools locales cups printer-driver-cups-pdf openbox xdotool
  fuse3 exfat-fuse exfatprogs fusefat dosfstools ntfs-3g)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
if [ ${#missing[@]} -ne 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
# The number texts are tested under a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  echo "Generating the locale de_DE.UTF-8"
  $sudo localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
fi
