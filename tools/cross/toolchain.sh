#!/usr/bin/env bash
# Installs Debian's cross toolchain for ARCH and qemu-user when they are missing:
#   tools/cross/toolchain.sh ARCH      (ARCH: armhf, arm64 or i386)
set -euo pipefail
arch=${1:?ARCH: armhf, arm64 or i386}
case $arch in
  armhf | arm64 | i386) compiler=crossbuild-essential-$arch ;;
  *) echo "toolchain: no cross toolchain for $arch" >&2; exit 2 ;;
esac
missing=()
for p in "$compiler" qemu-user; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -gt 0 ] || exit 0
echo "toolchain: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
  "${missing[@]}" >/dev/null
