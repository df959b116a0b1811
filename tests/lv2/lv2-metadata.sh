#!/usr/bin/env bash
# Holds an LV2 bundle's Turtle against the LV2 vocabularies with Debian's validator (lv2-dev), and
# checks what hosts read from it through lilv (lv2info): class, author, description, presets and
# side-chain ports.
#   lv2-metadata.sh <bundle folder> <plugin URI>
set -euo pipefail
bundle=$1 uri=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

# lv2_validate splits its arguments on spaces ("Ostrel MIDI.lv2"): give it a path without any.
mkdir "$work/lv2"
ln -s "$(cd "$bundle" && pwd)" "$work/lv2/bundle.lv2"
if ! lv2_validate "$work"/lv2/bundle.lv2/*.ttl > "$work/validate.log" 2>&1 || grep -q '^error' "$work/validate.log"; then
    cat "$work/validate.log" >&2
    fail "lv2_validate reports errors"
fi
grep '^Found' "$work/validate.log"

# The bundle and the LV2 vocabularies (which name the plug-in classes), nothing else.
LV2_PATH=$work/lv2:/usr/lib/lv2 lv2info "$uri" > "$work/info.txt"
field() { sed -n "s/^\t$1:[[:space:]]*//p" "$work/info.txt" | head -n1; }
[ "$(field Class)" = "Pitch Shifter Plugin" ] || fail "class: '$(field Class)'"
[ "$(field Author)" = "Tarnwick" ] || fail "author: '$(field Author)'"
[ "$(field 'Author Homepage')" = "https://tarnwick.audio" ] || fail "author homepage: '$(field 'Author Homepage')'"
if grep -q '^.Author Email:.*file:' "$work/info.txt"; then fail "the author's e-mail is a file: $(field 'Author Email')"; fi
description=$(sed -n 's/^\tdoap:description "\(.*\)" ;\r\?$/\1/p' "$bundle/dsp.ttl")
[ -n "$description" ] && [ "$description" != "$(field Name)" ] || fail "description: '$description'"
# lv2info lists the presets' names on the lines after its "Presets:" heading.
presets=$(awk '/^\tPresets:/ { list = 1; next } list && /^\t +[^ ]/ { print } /^$/ { list = 0 }' "$work/info.txt")
[ -z "$presets" ] || fail "presets: $presets"

# "symbol property" for every property of every audio input port (lv2info lists a field's further
# values on lines of their own).
awk '/^\tPort [0-9]+:/ { sym = ""; props = 0 }
     /^\t\t[A-Z][A-Za-z ]*:/ { props = ($1 == "Properties:") }
     /^\t\tSymbol:/ { sym = $2 }
     props && NF && sym ~ /^audio_in_/ { print sym, $NF }' "$work/info.txt" | sort > "$work/ports.txt"
cat "$work/ports.txt"
# The main input is required; both channels of the side chain are marked so and optional.
diff - "$work/ports.txt" <<'PORTS' || fail "the audio inputs' port properties differ"
audio_in_3 http://lv2plug.in/ns/lv2core#connectionOptional
audio_in_3 http://lv2plug.in/ns/lv2core#isSideChain
audio_in_4 http://lv2plug.in/ns/lv2core#connectionOptional
audio_in_4 http://lv2plug.in/ns/lv2core#isSideChain
PORTS
