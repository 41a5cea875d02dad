#!/usr/bin/env bash
# The manual page (tools/tovera.1) names every command and every option that
# `tovera COMMAND --help` lists, and formats without warnings.
# Usage: man_page.sh TOVERA MAN_PAGE
set -euo pipefail
tovera=$1
page=$2

subcommands() {  # the subcommands a --help text lists
  sed -n '/^Subcommands:/,/^$/p' | sed '1d' | awk 'NF { print $1 }'
}
status=0
check_command() {  # words of the command after "tovera"
  local help
  help=$("$tovera" "$@" --help)
  if [ $# -gt 0 ] && ! grep -qF ".SS \"$*" "$page" && ! grep -qxF ".SS $*" "$page"; then
    echo "the manual page has no section for: tovera $*"; status=1
  fi
  for option in $(grep -oE '(^|[ ,])--[a-z][a-z0-9-]*' <<<"$help" | grep -oE -- '--[a-z0-9-]+' | sort -u); do
    grep -qF -- "${option//-/\\-}" "$page" ||
      { echo "the manual page lacks tovera $* $option"; status=1; }
  done
  local sub
  for sub in $(subcommands <<<"$help"); do
    check_command "$@" "$sub"
  done
}
check_command

if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || { echo "formatting the manual page warns:"; echo "$warnings"; status=1; }
fi
[ $status -eq 0 ] && echo "the manual page covers every command and option"
exit $status
