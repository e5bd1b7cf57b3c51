// The dialog service's page script, injected after the bridge: alert() becomes a native message that does
// not block the page.
(function () {
  'use strict';
  var shell = window.__SHELL_INTERNALS__;
  if (window.top !== window || !shell) return;
  window.alert = function (message) {
    var text = message === undefined ? '' : String(message);
    shell.invoke('plugin:dialog|message', { message: text }).catch(function () {});
  };
})();
