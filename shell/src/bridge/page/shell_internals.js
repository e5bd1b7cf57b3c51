// The bridge the shell injects into the page's top frame before any page script runs. It defines
// __SHELL_INTERNALS__.invoke, which carries a call with this run's invoke key to the shell and settles with
// the shell's reply. Calls travel as JSON frames on the web view's message channel, except those that move
// file bytes: those go through the shell's bytes port, which hands a raw body and a reply of bytes over as
// bytes. The shell fills in the placeholders before it injects the script.
(function () {
  'use strict';
  if (window.top !== window || location.origin !== '__SHELL_ORIGIN__') return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.__SHELL_CHANNEL__;
  if (!channel) return;
  var __SHELL_INVOKE_KEY__ = '__SHELL_KEY_VALUE__';
  // Taken out of the page's reach before any page script runs; without it, bytes go on the channel.
  var port = typeof window.__SHELL_BYTES_PORT__ === 'function' ? window.__SHELL_BYTES_PORT__ : null;
  delete window.__SHELL_BYTES_PORT__;
  // Commands whose result is the bytes of a file or an image.
  var BYTES_REPLY = {
    'plugin:fs|read_file': true,
    'plugin:fs|read_text_file': true,
    'plugin:clipboard|read_image': true,
    'plugin:autosave|read': true,
    'plugin:history|read': true,
  };

  function isRaw(value) {
    return value instanceof ArrayBuffer || ArrayBuffer.isView(value);
  }
  function bytesOf(value) {
    if (value instanceof ArrayBuffer) return new Uint8Array(value);
    return new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
  }
  function toBase64(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x8000) {
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)));
    }
    return btoa(parts.join(''));
  }
  function fromBase64(text) {
    var s = atob(text);
    var out = new Uint8Array(s.length);
    for (var i = 0; i < s.length; i++) out[i] = s.charCodeAt(i);
    return out.buffer;
  }
  // A Map travels as an object, bytes nested in the arguments as a list of numbers.
  function replacer(_key, value) {
    if (value instanceof Map) return Object.fromEntries(value);
    if (isRaw(value)) return Array.from(bytesOf(value));
    return value;
  }
  function headersOf(given) {
    var out = {};
    if (!given) return out;
    if (typeof Headers !== 'undefined' && given instanceof Headers) {
      given.forEach(function (v, k) {
        out[k] = v;
      });
    } else if (Array.isArray(given)) {
      given.forEach(function (pair) {
        if (pair[1] !== undefined) out[String(pair[0])] = String(pair[1]);
      });
    } else {
      Object.keys(given).forEach(function (k) {
        if (given[k] !== undefined) out[k] = String(given[k]);
      });
    }
    return out;
  }
  function never() {
    return new Promise(function () {});
  }

  function overChannel(cmd, args, headers) {
    var raw = isRaw(args);
    var frame = JSON.stringify({
      k: __SHELL_INVOKE_KEY__,
      c: cmd,
      a: raw ? null : JSON.stringify(args, replacer) || null,
      h: headers,
      b: raw ? toBase64(bytesOf(args)) : null,
    });
    return channel.postMessage(frame).then(function (text) {
      // A dropped call is answered by the channel with nothing: it never settles for the caller.
      if (typeof text !== 'string') return never();
      var reply = JSON.parse(text);
      if (!reply.ok) throw reply.e;
      return 'b64' in reply ? fromBase64(reply.b64) : reply.v;
    });
  }

  function overPort(cmd, args, headers) {
    var raw = isRaw(args);
    return new Promise(function (resolve, reject) {
      port(
        {
          k: __SHELL_INVOKE_KEY__,
          c: cmd,
          h: JSON.stringify(headers),
          a: raw ? '' : JSON.stringify(args, replacer) || 'null',
          b: raw ? bytesOf(args) : undefined,
        },
        function (kind, payload) {
          if (kind === 'bytes') resolve(payload);
          else if (kind === 'json') resolve(JSON.parse(payload));
          else if (kind === 'error') reject(JSON.parse(payload));
          else if (kind !== 'dropped') reject(new Error('the shell did not answer ' + cmd + ': ' + payload));
        },
      );
    });
  }

  function invoke(cmd, args, options) {
    if (args === undefined) args = {};
    cmd = String(cmd);
    var headers = headersOf(options && options.headers);
    if (port && (isRaw(args) || BYTES_REPLY[cmd] === true)) return overPort(cmd, args, headers);
    return overChannel(cmd, args, headers);
  }

  Object.defineProperty(window, '__SHELL_INTERNALS__', {
    value: Object.freeze({ invoke: invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
