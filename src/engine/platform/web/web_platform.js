// The page's side of the web platform (engine/platform/web), linked into velloway.js.
mergeInto(LibraryManager.library, {
  // SDL's audio, built from its source, calls these from its own JavaScript; every build that
  // asks whether it runs in a browser has them.
  velloway_in_browser__deps: ['$autoResumeAudioContext', '$dynCall'],
  velloway_in_browser: function () {
    return typeof window !== 'undefined' && typeof document !== 'undefined' ? 1 : 0;
  },
  // The page copies the data folder to IndexedDB; under node the files are already real.
  velloway_saves_written: function () {
    if (typeof Module !== 'undefined' && Module['vellowaySavesWritten']) Module['vellowaySavesWritten']();
  },
  velloway_open_url: function (url) {
    if (typeof window === 'undefined') return 0;
    return window.open(UTF8ToString(url), '_blank', 'noopener') !== undefined ? 1 : 0;
  },
});
