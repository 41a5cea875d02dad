#!/bin/sh
# check-pe-tables.sh OBJDUMP MODULE.dll [EXPORTS]: the Windows module's tables
# as a host and the loader see them. Exports: exactly VSTPluginMain and main
# (or the sorted names EXPORTS lists), undecorated. Imports: system DLLs only (no C++ runtime, libgcc or pthread
# DLL beside it). Resources: BITMAP 128 to 138 and one VERSIONINFO.
set -eu
objdump=$1
module=$2
expected=${3:-VSTPluginMain main}
tables=$("$objdump" -p "$module")
status=0

exports=$(printf '%s\n' "$tables" |
  sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p' | sort | tr '\n' ' ')
echo "exports: $exports"
[ "$exports" = "$expected " ] || { echo "FAILED: exports must be $expected"; status=1; }

imports=$(printf '%s\n' "$tables" | sed -n 's/^[[:space:]]*DLL Name: //p' | sort -u | tr '\n' ' ')
echo "imports: $imports"
for dll in $imports; do
  case $(echo "$dll" | tr 'A-Z' 'a-z') in
    kernel32.dll|user32.dll|gdi32.dll|version.dll|msvcrt.dll|advapi32.dll) ;;
    *) echo "FAILED: $dll is no system DLL"; status=1 ;;
  esac
done

# The resource tree: two spaces before a type entry, four before an id.
resources=""
for entry in $(printf '%s\n' "$tables" | sed -n '/The .rsrc Resource Directory/,/^$/p' | awk '
    /^[0-9a-f]+   Entry: ID:/   { type = $4; sub(/,$/, "", type) }
    /^[0-9a-f]+     Entry: ID:/ { id = $4; sub(/,$/, "", id); print type ":" id }'); do
  resources="$resources$(printf '%d:%d' "${entry%%:*}" "${entry##*:}") "
done
echo "resources (type:id): $resources"
for id in 128 129 130 131 132 133 134 135 136 137 138; do
  case " $resources" in
    *" 2:$id "*) ;;
    *) echo "FAILED: no BITMAP $id"; status=1 ;;
  esac
done
case " $resources" in
  *" 16:1 "*) ;;
  *) echo "FAILED: no VERSIONINFO"; status=1 ;;
esac
exit $status
