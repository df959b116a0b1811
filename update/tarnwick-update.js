// Tarnwick update module, page side: the logo becomes a button with a dot that signals an update, and
// small cards show offers, downloads, results and errors. It talks to the native bridge only through
// JUCE's backend object ("tkw" out, "tkwUpdate" in). Every text that comes from outside is set as text.
(function () {
  "use strict";

  // The maker's web host, filled in by the build.
  var SITE = "@OSTREL_MAKER_HOST@";
  var ELLIPSIS = "\u2026";

  var CSS = [
    ".tkw-logo{position:relative;cursor:pointer}",
    ".tkw-logo:focus-visible{outline:2px solid var(--tkw-accent,#19CEF4);outline-offset:2px}",
    ".tkw-dot{position:absolute;top:-2px;right:-2px;width:9px;height:9px;border-radius:50%;pointer-events:none;",
    "background:var(--tkw-accent,#F8A153);box-shadow:0 0 0 2px var(--tkw-ring,#050810),0 0 8px var(--tkw-accent,#F8A153);",
    "animation:tkwPulse 2.4s ease-in-out infinite}",
    "@keyframes tkwPulse{0%,100%{transform:scale(1);opacity:1}50%{transform:scale(.8);opacity:.75}}",
    ".tkw-card{position:fixed;z-index:9999;box-sizing:border-box;width:max-content;max-width:min(360px,calc(100vw - 24px));",
    "padding:12px 14px;border-radius:10px;border:1px solid var(--tkw-line,rgba(25,206,244,.35));",
    "background:var(--tkw-bg,rgba(10,16,30,.97));color:var(--tkw-fg,#E8EEF8);box-shadow:0 10px 28px rgba(0,0,0,.45);",
    "font:13px/1.4 system-ui,sans-serif;text-align:left;opacity:0;transform:translateY(-6px);",
    "transition:opacity .18s ease,transform .18s ease}",
    ".tkw-card.on{opacity:1;transform:none}",
    ".tkw-card.tkw-closing{opacity:0;transform:translateY(-6px);pointer-events:none}",
    ".tkw-card p{margin:0 0 6px}",
    ".tkw-card .tkw-notes{opacity:.85;white-space:pre-line;max-height:140px;overflow:auto}",
    ".tkw-card .tkw-ver{opacity:.65;font-size:12px}",
    ".tkw-card .tkw-row{display:flex;flex-wrap:wrap;gap:8px;margin-top:10px}",
    ".tkw-card .tkw-row button{font:inherit;padding:5px 11px;border-radius:6px;cursor:pointer;color:inherit;",
    "background:transparent;border:1px solid var(--tkw-line,rgba(25,206,244,.35))}",
    ".tkw-card .tkw-row button:focus-visible{outline:2px solid var(--tkw-accent,#19CEF4);outline-offset:1px}",
    ".tkw-card .tkw-row button:disabled{opacity:.5;cursor:default}",
    ".tkw-card .tkw-row .tkw-go{border:0;color:#050810;font-weight:600;background:linear-gradient(90deg,#19CEF4,#F8A153)}",
    ".tkw-card .tkw-bar{height:4px;margin:8px 0 2px;border-radius:2px;overflow:hidden;background:rgba(255,255,255,.12)}",
    ".tkw-card .tkw-bar i{display:block;height:100%;width:0;background:linear-gradient(90deg,#19CEF4,#F8A153);transition:width .2s ease}"
  ].join("");

  var opts = { logo: null, name: "This plugin", host: "your DAW", version: "", also: [], checkButton: null };
  var card = null;
  var state = null;
  var dismissed = false;
  var downloading = false;
  var stopping = false;
  var returnFocus = null;
  var version = "";

  function text(v) { return v === undefined || v === null ? "" : String(v); }

  function backend() { return (window.__JUCE__ && window.__JUCE__.backend) || null; }

  function send(type) {
    var b = backend();
    if (b) b.emitEvent("tkw", { type: type });
  }

  // A selector or an element, or an array of them, as the elements that exist.
  function elements(which) {
    var list = Array.isArray(which) ? which : [which];
    var found = [];
    list.forEach(function (w) {
      var e = typeof w === "string" ? document.querySelector(w) : w;
      if (e && e.nodeType === 1) found.push(e);
    });
    return found;
  }

  function logo() { return elements(opts.logo)[0] || null; }

  function tip(e, t) {
    e.title = t;
    e.setAttribute("data-tip", t);
  }

  function node(tag, className, content) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (content !== undefined) e.textContent = content;
    return e;
  }

  function paragraph(parts, className) {
    var p = node("p", className);
    parts.forEach(function (part) { p.appendChild(typeof part === "string" ? document.createTextNode(part) : part); });
    return p;
  }

  function installedLine() { return node("p", "tkw-ver", "Installed: " + version); }

  function button(label, tooltip, className, action) {
    var b = node("button", className, label);
    b.type = "button";
    if (tooltip) tip(b, tooltip);
    b.addEventListener("click", function (ev) {
      ev.stopPropagation();
      action(b);
    });
    return b;
  }

  function row(buttons) {
    var r = node("div", "tkw-row");
    buttons.forEach(function (b) { r.appendChild(b); });
    return r;
  }

  function okButton(tooltip, action) {
    return button("OK", tooltip, "", function () {
      if (action) action();
      close();
    });
  }

  function setDot(on) {
    var l = logo();
    if (!l) return;
    var dot = l.querySelector(":scope > .tkw-dot");
    if (on && !dot) {
      dot = node("span", "tkw-dot");
      dot.setAttribute("aria-hidden", "true");
      l.appendChild(dot);
    } else if (!on && dot) {
      dot.remove();
    }
  }

  function place() {
    if (!card) return;
    var l = logo();
    var r = l ? l.getBoundingClientRect() : { left: 12, top: 12, bottom: 12 };
    var w = card.offsetWidth, h = card.offsetHeight;
    var x = Math.max(12, Math.min(r.left, window.innerWidth - w - 12));
    var y = r.bottom + 8;
    if (y + h > window.innerHeight - 12) y = Math.max(12, r.top - h - 8);
    card.style.left = x + "px";
    card.style.top = y + "px";
  }

  function close(force) {
    if (!card || (downloading && !force)) return;
    var c = card;
    card = null;
    var hadFocus = c.contains(document.activeElement);
    c.classList.remove("on");
    c.classList.add("tkw-closing");
    setTimeout(function () { c.remove(); }, 200);
    if (hadFocus && returnFocus && document.contains(returnFocus)) returnFocus.focus();
  }

  function show(build, label) {
    var active = document.activeElement;
    if (!(card && card.contains(active))) returnFocus = active && active !== document.body ? active : null;
    close(true);

    var c = node("div", "tkw-card");
    c.setAttribute("role", "dialog");
    c.setAttribute("aria-label", label || opts.name + " update");
    c.setAttribute("aria-live", "polite");
    build(c);
    document.body.appendChild(c);
    card = c;
    place();
    var first = c.querySelector("button");
    if (first) first.focus();
    requestAnimationFrame(function () { c.classList.add("on"); });
  }

  function skipButton(tooltip) {
    return button("Skip this version", tooltip, "", function () {
      send("skip");
      dismissed = true;
      setDot(false);
      close();
    });
  }

  function offer(info) {
    var name = opts.name, latest = text(info.latest), current = text(info.current);
    show(function (c) {
      c.appendChild(paragraph([node("b", "", name + " " + latest), " is out. You have " + current + "."]));
      if (text(info.notes)) c.appendChild(node("p", "tkw-notes", text(info.notes)));

      if (info.osTooOld) {
        c.appendChild(node("p", "", "It needs version " + text(info.minMacOS) + " or newer of your Linux distribution, so "
          + name + " " + current + " stays as it is on this computer."));
        c.appendChild(row([
          okButton("Close", function () { dismissed = true; }),
          skipButton("Don't offer " + latest + " again.")
        ]));
        return;
      }

      var go = info.canInstall
        ? button("Update now", "Downloads the signed Tarnwick installer, checks it, and opens it. Save your project first.",
          "tkw-go", function () {
            downloading = true;
            stopping = false;
            send("install");
            progress(0, info.bytes);
          })
        : button("Get it", "Opens the page where you can download it.", "tkw-go", function () {
          send("open");
          close();
        });
      c.appendChild(row([
        go,
        button("Later", "Hide this until you open the plugin again.", "", function () {
          dismissed = true;
          close();
        }),
        skipButton("Don't offer " + latest + " again. A newer version will still be offered.")
      ]));
    });
  }

  function progress(got, total) {
    got = Number(got) || 0;
    total = Number(total) || 0;
    var percent = total > 0 ? Math.min(100, Math.round(100 * got / total)) : 0;
    var line = "Downloading" + ELLIPSIS + (total > 0 ? " " + percent + "%" : "");

    var bar = card && card.querySelector(".tkw-bar");
    if (bar) {
      bar.firstChild.style.width = percent + "%";
      bar.setAttribute("aria-valuenow", String(percent));
      if (!stopping) card.querySelector(".tkw-pct").textContent = line;
      return;
    }

    show(function (c) {
      c.appendChild(node("p", "tkw-pct", stopping ? "Stopping" + ELLIPSIS : "Downloading" + ELLIPSIS));
      bar = node("div", "tkw-bar");
      bar.setAttribute("role", "progressbar");
      bar.setAttribute("aria-label", "Download");
      bar.setAttribute("aria-valuemin", "0");
      bar.setAttribute("aria-valuemax", "100");
      bar.setAttribute("aria-valuenow", String(percent));
      var fill = node("i");
      fill.style.width = percent + "%";
      bar.appendChild(fill);
      c.appendChild(bar);
      var stop = button("Stop", "Stops the download. Nothing is installed.", "tkw-stop", function (b) {
        send("cancel");
        stopping = true;
        c.querySelector(".tkw-pct").textContent = "Stopping" + ELLIPSIS;
        b.disabled = true;
      });
      stop.disabled = stopping;
      c.appendChild(row([stop]));
    }, opts.name + " download");
  }

  function check() {
    if (downloading) return;
    send("check");
    show(function (c) {
      c.appendChild(node("p", "", "Checking for a newer " + opts.name + ELLIPSIS));
      if (version) c.appendChild(installedLine());
    }, opts.name + " updates");
  }

  function menu() {
    show(function (c) {
      c.appendChild(row([
        button("Open " + opts.name + "'s page", "Opens it on " + SITE + ".", "", function () {
          send("open");
          close();
        }),
        button("Check for updates", version ? "You have " + version + "." : "Checks " + SITE + " now.", "", check)
      ]));
    }, opts.name + " menu");
  }

  function onInfo(ev) {
    state = ev;
    var out = !!(ev.ok && ev.newer && !ev.skipped);
    setDot(out);
    if (text(ev.current)) version = text(ev.current);

    if (ev.auto === true) {
      if (out && !dismissed && !downloading) offer(ev);
      return;
    }
    if (ev.newer) {
      offer(ev);
      return;
    }
    show(function (c) {
      c.appendChild(node("p", "", "You have the newest " + opts.name + "."));
      c.appendChild(node("p", "tkw-ver", "Installed: " + text(ev.current)));
      c.appendChild(row([okButton()]));
    }, opts.name + " updates");
  }

  function onError(ev) {
    downloading = false;
    if (ev.stage === "check") {
      show(function (c) {
        c.appendChild(node("p", "", "Couldn't reach " + SITE + " to check for updates. " + opts.name
          + " keeps working as it is."));
        if (version) c.appendChild(installedLine());
        c.appendChild(row([button("Retry", "Check again now.", "tkw-go", check), okButton()]));
      }, opts.name + " updates");
      return;
    }
    show(function (c) {
      c.appendChild(node("p", "", text(ev.message) || "Something went wrong. Nothing was installed."));
      c.appendChild(row([okButton()]));
    }, opts.name + " update");
  }

  function onInstallerOpened(ev) {
    downloading = false;
    setDot(false);
    show(function (c) {
      c.appendChild(paragraph([node("b", "", "Installer is open."),
        " Follow its steps, then quit " + opts.host + " and open your project again to use "
          + opts.name + " " + text(ev.latest) + "."]));
      c.appendChild(row([okButton()]));
    });
  }

  function onEvent(ev) {
    if (!ev || typeof ev !== "object" || typeof ev.type !== "string") return;
    if (ev.type === "info") onInfo(ev);
    else if (ev.type === "progress") { if (downloading) progress(ev.got, ev.total); }
    else if (ev.type === "installerOpened") onInstallerOpened(ev);
    else if (ev.type === "error") onError(ev);
  }

  function activate() {
    send("open");
    send("auto");
  }

  function decorateLogo(e) {
    e.classList.add("tkw-logo");
    if (!e.hasAttribute("tabindex")) e.tabIndex = 0;
    e.setAttribute("role", "link");
    tip(e, "Opens " + opts.name + "'s page on " + SITE + ". Right-click: Check for updates.");
    e.addEventListener("click", activate);
    e.addEventListener("keydown", function (ev) {
      if (ev.key !== "Enter" && ev.key !== " ") return;
      ev.preventDefault(); // a button would click as well
      activate();
    });
    e.addEventListener("contextmenu", function (ev) {
      ev.preventDefault();
      if (!downloading) menu(); // the download card, with its Stop button, stays
    });
  }

  function init(options) {
    opts = Object.assign({}, opts, options || {});
    opts.name = text(opts.name) || "This plugin";
    opts.host = text(opts.host) || "your DAW"; // the page names the program it runs in
    version = text(opts.version);
    if (!document.getElementById("tkw-css")) {
      var style = node("style", "", CSS);
      style.id = "tkw-css";
      document.head.appendChild(style);
    }

    elements([opts.logo].concat(opts.also || [])).forEach(decorateLogo);
    elements(opts.checkButton).forEach(function (b) {
      tip(b, "Checks " + SITE + " for a newer version now.");
      b.addEventListener("click", check);
    });

    var b = backend();
    if (b) b.addEventListener("tkwUpdate", onEvent);

    document.addEventListener("pointerdown", function (ev) {
      if (card && !card.contains(ev.target)) close();
    }, true);
    window.addEventListener("keydown", function (ev) {
      if (ev.key !== "Escape" || !card) return;
      ev.stopPropagation();
      ev.preventDefault();
      close();
    }, true);
    window.addEventListener("resize", place);

    send("auto");
  }

  window.TarnwickUpdate = {
    init: init,
    check: check,
    version: "1.0.1",
    _onEvent: onEvent,
    _state: function () { return state; }
  };
})();
