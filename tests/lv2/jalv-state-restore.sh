#!/usr/bin/env bash
# Restores saved states into the LV2 plug-in running in Debian's jalv (on a JACK server with the
# dummy driver) and checks what the plug-in then reports to JACK.
#   jalv-state-restore.sh <state writer> <LV2 folder holding the bundle> <plugin URI>
set -euo pipefail
writer=$1 lv2dir=$2 uri=$3
work=$(mktemp -d)
# One server name for every run (the tests never run at the same time, see RESOURCE_LOCK), so runs
# never pile up JACK's per-server registrations.
server=ostrel-test
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Clients never start a server of their own (one on the sound card) when this one is not up.
export JACK_DEFAULT_SERVER=$server LV2_PATH=$lv2dir JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 300); do jack_lsp > /dev/null 2>&1 && break; sleep 0.1; done
jack_lsp > /dev/null 2>&1 || { echo "the JACK server did not start" >&2; cat "$work/jackd.log" >&2; exit 1; }

# The latency jalv reports to JACK for the plug-in (it sets it as the output ports' playback latency):
# waits up to 10 s for the expected value and prints the last one seen.
reported_latency() { # client, expected
    local now=""
    for _ in $(seq 1 100); do
        now=$(jack_lsp -l "$1:audio_out_1" 2>/dev/null \
              | sed -n 's/.*port playback latency = \[ *[0-9]* *\([0-9]*\) *\].*/\1/p')
        [ "$now" = "$2" ] && break
        sleep 0.1
    done
    echo "${now:-none}"
}

check() { # name, parameter edits...
    local name=$1; shift
    local expected
    expected=$("$writer" "$work/$name" "$uri" "$@")
    # jalv reads commands from standard input and quits at its end: keep it open while the check runs.
    mkfifo "$work/$name.in"
    jalv -n "$name" -l "$work/$name" "$uri" < "$work/$name.in" > "$work/$name.log" 2>&1 &
    pids+=($!)
    exec {keep}> "$work/$name.in"
    local got
    got=$(reported_latency "$name" "$expected")
    exec {keep}>&-
    echo "$name: expected latency $expected, jalv reports $got"
    [ "$got" = "$expected" ] || { cat "$work/$name.log" >&2; return 1; }
    seen+=("$expected")
}

seen=()

check defaults
check vocoder engMode=1
check fixed fixedLat=1

# The three states must be told apart by what they report, or the checks above prove nothing.
[ "$(printf '%s\n' "${seen[@]}" | sort -u | wc -l)" = 3 ]
