#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# from there: they must find their library, their help and each other
# relative to their own folder, without the build tree.
# Usage: install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
tmp=$(mktemp -d /tmp/rv-install.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
export RUNVANE_HOME=$tmp/home
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
mkdir -p "$RUNVANE_HOME"

fail() {
  echo "install test: $*" >&2
  exit 1
}
expect_file() {
  [[ -f $prefix/$1 ]] || fail "$1 was not installed"
}
expect_line() {  # FILE TEXT: FILE has the line TEXT
  grep -qxF -- "$2" "$prefix/$1" || fail "$1 lacks the line \"$2\""
}

cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
  cat "$tmp/install.log" >&2
  fail "cmake --install failed"
}

# Every program the build made (its list of them) is installed.
while IFS='=' read -r name _; do
  [[ $name == help || $name == *.so ]] && continue
  [[ -x $prefix/bin/$name ]] || fail "bin/$name was not installed"
done <"$build/runvane-build-tree.txt"
expect_file lib/librvole.so
expect_file share/runvane/help/Welcome.html
expect_file share/icons/hicolor/scalable/apps/runvane.svg
expect_file share/icons/hicolor/scalable/apps/rvide.svg
expect_line share/applications/runvane-settings.desktop "Exec=$prefix/bin/settings"
expect_line share/applications/rvide.desktop "Exec=$prefix/bin/rvide %f"
expect_line lib/systemd/user/runvane.service "ExecStart=$prefix/bin/runvane"
expect_line lib/systemd/user/runvane.service "WantedBy=graphical-session.target"
for page in "$source"/docs/man/*.1; do
  [[ -e $page ]] || continue
  expect_file "share/man/man1/${page##*/}"
  if command -v groff >/dev/null; then
    warnings=$(groff -man -Tutf8 -ww -z "$prefix/share/man/man1/${page##*/}" 2>&1)
    [[ -z $warnings ]] || fail "${page##*/}: $warnings"
  fi
done
if command -v desktop-file-validate >/dev/null; then
  for entry in "$prefix"/share/applications/*.desktop; do
    report=$(desktop-file-validate "$entry" 2>&1) || fail "$report"
    [[ -z $report ]] || fail "$report"
  done
fi
# Nothing is started at log-in unless the user asks for it.
[[ ! -e $prefix/etc/xdg/autostart ]] || fail "an autostart entry was installed system-wide"

# The installed programs work from the prefix.
out=$("$prefix/bin/runvanectl" check "$source/docs/examples/demo.rvd")
[[ $out == *": "*" tasks" ]] || fail "runvanectl check printed: $out"

printf 'Sub Main\n  Print "installed " & (6 * 7)\nEnd Sub\n' >"$tmp/hello.bas"
out=$("$prefix/bin/rvbasic" "$tmp/hello.bas")
[[ $out == "installed 42" ]] || fail "rvbasic printed: $out"

# runvanectl finds the automation library in the prefix's lib/.
out=$("$prefix/bin/runvanectl" register)
[[ $out == "registered $prefix/lib/librvole.so" ]] || fail "runvanectl register printed: $out"

# ... and its help, as every installed program does.
out=$("$prefix/bin/runvanectl" doctor || true)
[[ $out == *"ok       help: $prefix/share/runvane/help/"* ]] || fail "runvanectl doctor printed: $out"
[[ $out == *"ok       scripts: automation server $prefix/lib/librvole.so"* ]] ||
  fail "runvanectl doctor printed: $out"

echo "install test: the installation in $prefix works"
