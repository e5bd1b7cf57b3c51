// The bridge the shell injects into the page's top frame before any page script runs. It defines
// __SHELL_INTERNALS__.invoke, which carries a call with this run's invoke key to the shell and settles with
// the shell's reply. The shell fills in the placeholders before it injects the script.
(function () {
  'use strict';
  if (window.top !== window || location.origin !== '__SHELL_ORIGIN__') return;
  var handlers = window.webkit && window.webkit.messageHandlers;
  var channel = handlers && handlers.__SHELL_CHANNEL__;
  if (!channel) return;
  var __SHELL_INVOKE_KEY__ = '__SHELL_KEY_VALUE__';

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

  function invoke(cmd, args, options) {
    if (args === undefined) args = {};
    var raw = isRaw(args);
    var frame = JSON.stringify({
      k: __SHELL_INVOKE_KEY__,
      c: String(cmd),
      a: raw ? null : JSON.stringify(args, replacer) || null,
      h: headersOf(options && options.headers),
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

  Object.defineProperty(window, '__SHELL_INTERNALS__', {
    value: Object.freeze({ invoke: invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();
