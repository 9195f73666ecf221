#!/bin/bash
# Assembles the speed corpus in bench/corpus/ (ignored by git) from Debian packages and npm
# packages only:
#   c/     C sources of the Linux kernel (Debian's linux-source), about 10 MB
#   java/  Java sources of the JDK class library (Debian's openjdk-17-source), about 10 MB
#   php/   PHP sources of phpMyAdmin, Roundcube and MediaWiki (Debian packages), about 10 MB
#   js/    JavaScript of a few npm packages, about 10 MB
#   diff/old, diff/new   two releases of the same npm packages, for the differential run
# Needs apt-get (with package lists), dpkg-deb, tar, xz, unzip and npm. Run it again to
# rebuild a part: a finished part (its .done file) is kept.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
corpus=${QVX_CORPUS:-$here/../corpus}
mkdir -p "$corpus/downloads"
corpus=$(cd "$corpus" && pwd)
downloads=$corpus/downloads
target=$((10 * 1024 * 1024))

# Copies files with the given extensions from $1 to $2, in name order, until $target bytes.
take() {
  local from=$1 to=$2
  shift 2
  local pattern=()
  for ext in "$@"; do
    pattern+=(-o -name "*.$ext")
  done
  mkdir -p "$to"
  local total=0
  while IFS= read -r -d '' file; do
    local size
    size=$(stat -c %s "$file")
    local rel=${file#"$from"/}
    mkdir -p "$to/$(dirname "$rel")"
    cp "$file" "$to/$rel"
    total=$((total + size))
    [ "$total" -ge "$target" ] && break
  done < <(find "$from" -type f \( -false "${pattern[@]}" \) -print0 | sort -z)
  echo "$to: $total bytes"
}

debian() { # downloads one Debian package and unpacks it into downloads/<name>
  local name=$1
  if [ ! -d "$downloads/$name" ]; then
    (cd "$downloads" && apt-get download "$name" >/dev/null)
    dpkg-deb -x "$downloads"/"${name}"_*.deb "$downloads/$name"
  fi
}

part() { [ -f "$corpus/$1.done" ]; }
done_part() { touch "$corpus/$1.done"; }

if ! part c; then
  debian linux-source-6.1
  tarball=$(ls "$downloads"/linux-source-6.1/usr/src/linux-source-6.1.tar.xz)
  rm -rf "$downloads/linux"
  mkdir -p "$downloads/linux"
  tar -xJf "$tarball" -C "$downloads/linux" --wildcards 'linux-source-6.1/kernel/*' 'linux-source-6.1/mm/*' 'linux-source-6.1/lib/*'
  rm -rf "$corpus/c"
  take "$downloads/linux/linux-source-6.1" "$corpus/c" c h
  done_part c
fi

if ! part java; then
  debian openjdk-17-source
  zip=$(find "$downloads/openjdk-17-source" -name src.zip | head -n 1)
  rm -rf "$downloads/jdk"
  unzip -q "$zip" 'java.base/java/*' 'java.base/sun/*' -d "$downloads/jdk"
  rm -rf "$corpus/java"
  take "$downloads/jdk" "$corpus/java" java
  done_part java
fi

if ! part php; then
  debian phpmyadmin
  debian roundcube-core
  debian mediawiki
  rm -rf "$corpus/php" "$downloads/php"
  mkdir -p "$downloads/php"
  for name in phpmyadmin roundcube-core mediawiki; do
    cp -r "$downloads/$name" "$downloads/php/$name"
  done
  take "$downloads/php" "$corpus/php" php
  done_part php
fi

# npm packages: packed with `npm pack` (no install scripts run) and unpacked.
npmget() { # name@version into downloads/npm/<name>-<version>
  local spec=$1 dir=$downloads/npm/${1//\//_}
  if [ ! -d "$dir" ]; then
    mkdir -p "$dir"
    (cd "$dir" && npm pack --silent "$spec" >/dev/null && tar -xzf ./*.tgz && rm ./*.tgz)
  fi
  echo "$dir/package"
}

if ! part js; then
  rm -rf "$corpus/js" "$downloads/js"
  mkdir -p "$downloads/js"
  for spec in typescript@5.4.5 three@0.160.0 lodash@4.17.21 moment@2.30.1 rxjs@7.8.1; do
    cp -r "$(npmget "$spec")" "$downloads/js/${spec%@*}"
  done
  take "$downloads/js" "$corpus/js" js
  done_part js
fi

if ! part diff; then
  rm -rf "$corpus/diff"
  mkdir -p "$corpus/diff/old" "$corpus/diff/new"
  for pair in lodash@4.17.15:4.17.21 express@4.17.1:4.19.2 moment@2.29.1:2.30.1 axios@1.5.0:1.6.8; do
    name=${pair%@*}
    versions=${pair#*@}
    cp -r "$(npmget "$name@${versions%:*}")" "$corpus/diff/old/$name"
    cp -r "$(npmget "$name@${versions#*:}")" "$corpus/diff/new/$name"
  done
  done_part diff
fi

du -sh "$corpus"/c "$corpus"/java "$corpus"/php "$corpus"/js "$corpus"/diff
