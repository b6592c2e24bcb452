// The game's writable folder (/korvalin/: the key-value store, the saved room picture) kept in the
// browser's IndexedDB. Before the game starts, the stored files are written into the folder; after
// every frame the files that changed since (by time and size) go back in one IndexedDB transaction,
// which the browser commits whole or not at all: a tab closed while it runs loses at most that frame's
// flush, never the store. The frame ends between the store's transactions, so the files copied are
// always a committed state; SQLite's journal files exist only inside a transaction and are never kept.
var KorvalinStorage = {
  folder: '/korvalin',
  db: null,
  known: {},       // file name -> "time size" last handed to IndexedDB
  inFlight: 0,
  idleWaiters: [],

  skipped: function(name) {
    return /-(journal|wal|shm)$/.test(name);
  },

  open: function(done) {
    var indexedDB = window.indexedDB;
    if (!indexedDB) {
      console.log('WEB: this browser keeps no files (no IndexedDB); the game forgets its store on reload');
      return done();
    }
    var request;
    try {
      request = indexedDB.open('korvalin', 1);
    } catch (e) {
      console.log('WEB: the browser refuses its storage (' + e + '); the game forgets its store on reload');
      return done();
    }
    request.onupgradeneeded = function() {
      request.result.createObjectStore('files');
    };
    request.onerror = function() {
      console.log('WEB: the browser refuses its storage (' + request.error + '); the game forgets its store on reload');
      done();
    };
    request.onsuccess = function() {
      KorvalinStorage.db = request.result;
      KorvalinStorage.load(done);
    };
  },

  load: function(done) {
    var files = KorvalinStorage.db.transaction('files', 'readonly').objectStore('files');
    var cursor = files.openCursor();
    cursor.onsuccess = function() {
      var c = cursor.result;
      if (!c) return done();
      var path = KorvalinStorage.folder + '/' + c.key;
      FS.writeFile(path, c.value);
      KorvalinStorage.known[c.key] = KorvalinStorage.signature(path);
      c.continue();
    };
    cursor.onerror = function() {
      console.log('WEB: the stored files cannot be read (' + cursor.error + '); the game starts afresh');
      done();
    };
  },

  signature: function(path) {
    var stat = FS.stat(path);
    return stat.mtime.getTime() + ' ' + stat.size;
  },

  // Called after every frame.
  persistChanged: function() {
    if (!KorvalinStorage.db) return;
    var names = FS.readdir(KorvalinStorage.folder).filter(function(name) {
      return name !== '.' && name !== '..' && !KorvalinStorage.skipped(name) &&
             FS.isFile(FS.stat(KorvalinStorage.folder + '/' + name).mode);
    });
    var changed = names.filter(function(name) {
      return KorvalinStorage.known[name] !== KorvalinStorage.signature(KorvalinStorage.folder + '/' + name);
    });
    var removed = Object.keys(KorvalinStorage.known).filter(function(name) {
      return names.indexOf(name) < 0;
    });
    if (!changed.length && !removed.length) return;
    var transaction = KorvalinStorage.db.transaction('files', 'readwrite');
    var files = transaction.objectStore('files');
    var written = {};
    changed.forEach(function(name) {
      var path = KorvalinStorage.folder + '/' + name;
      written[name] = KorvalinStorage.signature(path);
      files.put(FS.readFile(path), name);
    });
    removed.forEach(function(name) {
      files.delete(name);
    });
    // Taken as kept now, so the next frame does not write them again; a failed transaction undoes that.
    var before = Object.assign({}, KorvalinStorage.known);
    Object.assign(KorvalinStorage.known, written);
    removed.forEach(function(name) { delete KorvalinStorage.known[name]; });
    KorvalinStorage.inFlight++;
    var finished = function() {
      if (--KorvalinStorage.inFlight === 0) {
        KorvalinStorage.idleWaiters.splice(0).forEach(function(resolve) { resolve(); });
      }
    };
    transaction.oncomplete = finished;
    transaction.onerror = transaction.onabort = function() {
      console.log('WEB: the browser did not keep the game\'s files (' + transaction.error + '); trying again');
      changed.forEach(function(name) { delete KorvalinStorage.known[name]; });
      removed.forEach(function(name) { KorvalinStorage.known[name] = before[name]; });
      finished();
    };
  },

  // Resolves once every change handed over so far is committed (the tests wait on it).
  idle: function() {
    if (KorvalinStorage.inFlight === 0) return Promise.resolve();
    return new Promise(function(resolve) { KorvalinStorage.idleWaiters.push(resolve); });
  },
};

Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  FS.mkdir(KorvalinStorage.folder);
  addRunDependency('korvalin-storage');
  KorvalinStorage.open(function() {
    removeRunDependency('korvalin-storage');
  });
});
Module['korvalinStorageIdle'] = KorvalinStorage.idle;
