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
  var vanished = 0;
  var ENOENT = 44;  // the file system's "no such file"
  Module.veldaneSaves = 0;  // writes finished, for the page's tests
  Module.veldanePersist = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (err) {
      writing = false;
      // The folder is listed at once and read a moment later, while the game runs on: a journal
      // that SQLite removed in between is gone, not lost. A new pass writes what is there now
      // (the other files of this pass were written all the same).
      if (err && err.errno === ENOENT && vanished < 5) {
        vanished++;
        again = true;
      } else {
        vanished = 0;
        if (err) console.error('profile: not written to the browser storage (' + err + ')');
        else Module.veldaneSaves++;
      }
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
