// Runs before the game starts, inside the page's module.
// The profile folder is kept in the browser's storage (IndexedDB): it is read back before the game
// starts, and written out after each save, one write at a time.
Module.arguments = Module.arguments || ['--data-dir', '/profile'];
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  ENV.VELDANE_ASSETS = '/assets';  // where the page's preloaded files put them
  FS.mkdir('/profile');
  FS.mount(IDBFS, {}, '/profile');
  Module.addRunDependency('profile');
  FS.syncfs(true, function (err) {
    if (err) console.error('profile: the browser storage could not be read (' + err + '); starting fresh');
    Module.removeRunDependency('profile');
  });
});

(function () {
  var writing = false;
  var again = false;
  Module.veldaneSaves = 0;  // writes finished, for the page's tests
  Module.veldanePersist = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      if (err) console.error('profile: not written to the browser storage (' + err + ')');
      else Module.veldaneSaves++;
      if (again) {
        again = false;
        Module.veldanePersist();
      }
    });
  };
  // The other data files (the store's orders, the account) are written without a profile save:
  // they go out every few seconds (only changed files are written) and when the page is hidden.
  setInterval(function () {
    if (Module.calledRun) Module.veldanePersist();
  }, 5000);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && Module.calledRun) Module.veldanePersist();
  });
})();

// The game's state, for the page's script and its tests (see the exported functions).
// Both answer null until the game runs.
Module.veldaneState = function () {
  if (!Module.calledRun) return null;
  return JSON.parse(UTF8ToString(Module._veldane_page_state()));
};
Module.veldaneFind = function (name) {
  if (!Module.calledRun) return null;
  var bytes = lengthBytesUTF8(name) + 1;
  var at = _malloc(bytes);
  stringToUTF8(name, at, bytes);
  var answer = JSON.parse(UTF8ToString(Module._veldane_page_find(at)));
  _free(at);
  return answer;
};
