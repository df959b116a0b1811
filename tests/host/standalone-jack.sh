#!/usr/bin/env bash
# Starts the Standalone with JACK chosen in its audio settings, on a JACK server with the dummy
# driver, and checks that it joins the server as a client with its audio ports.
#   standalone-jack.sh <Standalone executable> <JACK client name>
set -euo pipefail
app=$1 client=$2
work=$(mktemp -d)
# The tests that use JACK never run at the same time (RESOURCE_LOCK jack): one server name serves all.
server=ostrel-test
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work JACK_DEFAULT_SERVER=$server JACK_NO_AUDIO_RESERVATION=1 JACK_NO_START_SERVER=1
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
jackd --no-realtime -n "$server" -d dummy -r 48000 -p 256 > "$work/jackd.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 300); do jack_lsp > /dev/null 2>&1 && break; sleep 0.1; done
jack_lsp > /dev/null 2>&1 || { echo "the JACK server did not start" >&2; cat "$work/jackd.log" >&2; exit 1; }

# The audio settings the Standalone keeps between runs, with JACK chosen as a user would.
mkdir -p "$HOME/.config"
cat > "$HOME/.config/$client.settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"/>
  </VALUE>
</PROPERTIES>
XML

"$app" > "$work/app.log" 2>&1 &
pids+=($!)
ports=""
for _ in $(seq 1 300); do
    ports=$(jack_lsp 2>/dev/null | grep -F "$client:" || true)
    [ "$(echo "$ports" | grep -c ':out_')" -ge 2 ] && break
    sleep 0.1
done
echo "$ports"
[ "$(echo "$ports" | grep -c ':in_')" -ge 2 ] && [ "$(echo "$ports" | grep -c ':out_')" -ge 2 ] || {
    echo "the Standalone did not open its JACK ports" >&2
    cat "$work/app.log" >&2
    exit 1
}
