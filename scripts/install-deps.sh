#!/bin/sh
# Installs every Debian package the build, the tests and the demo need. Safe to run again.
set -e
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
    build-essential cmake ninja-build pkg-config ccache clang-format clang-14 libclang-rt-14-dev \
    qt6-base-dev qt6-base-dev-tools libqt6test6 qt6-translations-l10n libgl-dev \
    libsqlcipher-dev sqlcipher nettle-dev \
    libxml2-dev libxml2-utils \
    libzip-dev zlib1g-dev unzip zip libxlsxwriter-dev python3-openpyxl \
    libzint-dev zbar-tools poppler-utils \
    libgtest-dev libgmock-dev libbenchmark-dev \
    xvfb xauth fonts-dejavu-core \
    libglib2.0-dev dpkg-dev file fakeroot help2man lintian desktop-file-utils appstream \
    >/dev/null
