// Tarnwick update module, page side. This build has no updater behind the bridge: the module keeps
// its interface and talks to the bridge, but nothing answers yet, so it never shows anything.
(function () {
  "use strict";

  var backend = (window.__JUCE__ && window.__JUCE__.backend) || null;
  var opts = null;
  var state = null;

  function send(type) {
    if (backend) backend.emitEvent("tkw", { type: type });
  }

  function onEvent(ev) {
    if (!ev || typeof ev.type !== "string") return;
    if (ev.type === "info") state = ev;
  }

  function init(options) {
    opts = Object.assign({ name: "This plugin", version: "", also: [] }, options || {});
    if (backend) backend.addEventListener("tkwUpdate", onEvent);
    send("auto");
  }

  function check() {
    if (opts) send("check");
  }

  window.TarnwickUpdate = {
    init: init,
    check: check,
    version: "1.0.1",
    _onEvent: onEvent,
    _state: function () { return state; }
  };
})();
