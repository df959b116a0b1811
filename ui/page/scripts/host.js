// The one rule for naming the program the plug-in runs in, wherever a text tells the user to press
// Play, record, save or automate there: the host's name when the editor knows it, "this app" in the
// Standalone, else "your DAW". Texts hold {host}, or {Host} at the start of a sentence, and are
// worded by hostWords when they are shown.

const HOST_NAME_MAX = 40;
const HOST = { name: '', standalone: false };

function hostName() {
    if (HOST.standalone) return 'this app';
    return HOST.name || 'your DAW';
}

function hostWords(text) {
    const name = hostName();
    return String(text).replace(/\{host\}/g, name).replace(/\{Host\}/g, name.charAt(0).toUpperCase() + name.slice(1));
}

const HOST_WORDED = [];     // [node, attribute or null for the text, template]

// Sets a node's text (attr null) or attribute from a template that names the host, and words it
// again whenever "hello" names another host.
function hostWorded(node, attr, template) {
    HOST_WORDED.push([node, attr, template]);
    wordNode(node, attr, template);
    return node;
}

function wordNode(node, attr, template) {
    if (attr) node.setAttribute(attr, hostWords(template));
    else node.textContent = hostWords(template);
}

// "hello".host (the name JUCE knows the host by, from outside: only its plain characters, cut to
// length) and "hello".standalone.
function takeHost(h) {
    const name = typeof h.host === 'string' ? plainText(h.host).slice(0, HOST_NAME_MAX).trim() : '';
    const standalone = h.standalone === true;
    if (name === HOST.name && standalone === HOST.standalone) return;
    HOST.name = name;
    HOST.standalone = standalone;
    for (const [node, attr, template] of HOST_WORDED) wordNode(node, attr, template);
    runHooks('host');
}
