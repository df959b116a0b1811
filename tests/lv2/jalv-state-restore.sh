#!/usr/bin/env bash
# Restores saved states into the LV2 plug-in running in Debian's jalv (on a JACK server with the
# dummy driver) and checks what the plug-in then reports to JACK.
#   jalv-state-restore.sh <state writer> <LV2 folder holding the bundle> <plugin URI>
set -euo pipefail
writer=$1 lv2dir=$2 uri=$3
work=$(mktemp -d)
server=ostrel-$$
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

export JACK_DEFAULT_SERVER=$server LV2_PATH=$lv2dir JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do jack_lsp > /dev/null 2>&1 && break; sleep 0.1; done

# The latency JACK reports for the plug-in's output (its capture latency, nothing being connected),
# once it is steady.
reported_latency() { # client
    local last="" now
    for _ in $(seq 1 100); do
        now=$(jack_lsp -l "$1:audio_out_1" 2>/dev/null \
              | sed -n 's/.*port capture latency = \[ *[0-9]* *\([0-9]*\) *\].*/\1/p')
        if [ -n "$now" ] && [ "$now" = "$last" ]; then echo "$now"; return; fi
        last=$now
        sleep 0.1
    done
    echo "no latency reported by $1" >&2
    return 1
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
    got=$(reported_latency "$name") || { cat "$work/$name.log" >&2; return 1; }
    exec {keep}>&-
    echo "$name: expected latency $expected, jalv reports $got"
    [ "$got" = "$expected" ]
}

check defaults
check vocoder engMode=1
check fixed fixedLat=1
