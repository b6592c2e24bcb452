// Web Audio for the page (WebAudioBackend.cpp): one voice per effect id, voice 0 the music. The
// browser decodes each file once (mp3, m4a) from the page's files. Until the first touch, click or key
// the page may not sound: one-shot effects are skipped (they end at once), the music and looping
// effects wait and start then.
mergeInto(LibraryManager.library, {
  $KorvalinAudio: {
    context: null,
    unlocked: false,
    buffers: {},   // path -> Promise of an AudioBuffer (null when it cannot be decoded)
    voices: {},    // voice -> its state
    reported: {},

    init: function() {
      if (KorvalinAudio.context) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        console.log('WEB: this browser has no Web Audio; the game plays without sound');
        KorvalinAudio.context = false;
        return;
      }
      KorvalinAudio.context = new Context();
      var unlock = function() {
        if (KorvalinAudio.unlocked) return;
        KorvalinAudio.unlocked = true;
        KorvalinAudio.context.resume();
        ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function(type) {
          window.removeEventListener(type, unlock, true);
        });
        Object.keys(KorvalinAudio.voices).forEach(function(key) {
          var v = KorvalinAudio.voices[key];
          if (v.waiting) {
            v.waiting = false;
            KorvalinAudio.startWhenDecoded(v);
          }
        });
      };
      ['pointerdown', 'touchstart', 'mousedown', 'keydown'].forEach(function(type) {
        window.addEventListener(type, unlock, true);
      });
    },

    buffer: function(path) {
      if (!(path in KorvalinAudio.buffers)) {
        var bytes;
        try {
          bytes = FS.readFile(path);
        } catch (e) {
          bytes = null;
        }
        KorvalinAudio.buffers[path] = !bytes ? Promise.resolve(null) :
          KorvalinAudio.context.decodeAudioData(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength))
            .catch(function() { return null; });
      }
      return KorvalinAudio.buffers[path];
    },

    startWhenDecoded: function(v) {
      KorvalinAudio.buffer(v.path).then(function(buffer) {
        if (KorvalinAudio.voices[v.voice] !== v || v.stopped) return;
        if (!buffer) {
          if (!KorvalinAudio.reported[v.path]) {
            KorvalinAudio.reported[v.path] = true;
            console.log('WEB: the browser cannot decode the sound ' + v.path + '; it stays silent');
          }
          v.ended = true;
          return;
        }
        v.buffer = buffer;
        if (!v.paused) KorvalinAudio.start(v);
      });
    },

    start: function(v) {
      var ctx = KorvalinAudio.context;
      var source = ctx.createBufferSource();
      source.buffer = v.buffer;
      source.loop = v.loop;
      source.playbackRate.value = v.pitch;
      v.gain = ctx.createGain();
      v.gain.gain.value = v.volume;
      var last = v.gain;
      if (v.pan && ctx.createStereoPanner) {
        var panner = ctx.createStereoPanner();
        panner.pan.value = Math.max(-1, Math.min(1, v.pan));
        v.gain.connect(panner);
        last = panner;
      }
      source.connect(v.gain);
      last.connect(ctx.destination);
      source.onended = function() {
        if (v.source === source && !v.loop) v.ended = true;
      };
      var duration = v.buffer.duration || 1;
      var offset = v.offset % duration;
      source.start(0, offset);
      v.startedAt = ctx.currentTime - offset / v.pitch;
      v.source = source;
    },

    halt: function(v) {
      if (!v.source) return;
      var source = v.source;
      v.source = null;
      source.onended = null;
      try {
        source.stop();
      } catch (e) {
      }
    },

    play: function(voice, path, loop, pitch, pan, volume) {
      KorvalinAudio.init();
      KorvalinAudio.stop(voice);
      var v = {voice: voice, path: path, loop: loop, pitch: pitch > 0 ? pitch : 1, pan: pan, volume: volume,
               offset: 0, paused: false, ended: false, stopped: false, waiting: false, source: null};
      KorvalinAudio.voices[voice] = v;
      if (!KorvalinAudio.context) {
        v.ended = !loop;
        return;
      }
      if (KorvalinAudio.unlocked) {
        KorvalinAudio.startWhenDecoded(v);
      } else if (loop || voice === 0) {
        v.waiting = true;
        KorvalinAudio.buffer(path);  // decoded by the time the first touch comes
      } else {
        v.ended = true;  // skipped quietly
      }
    },

    stop: function(voice) {
      var v = KorvalinAudio.voices[voice];
      if (!v) return;
      v.stopped = true;
      KorvalinAudio.halt(v);
      delete KorvalinAudio.voices[voice];
    },
  },

  // The tests look at it (Module.korvalinAudio).
  $KorvalinAudio__postset: 'Module["korvalinAudio"] = KorvalinAudio;',

  korvalinAudioPlay__deps: ['$KorvalinAudio', '$FS'],
  korvalinAudioPlay: function(voice, path, loop, pitch, pan, volume) {
    KorvalinAudio.play(voice, UTF8ToString(path), !!loop, pitch, pan, volume);
  },
  korvalinAudioStop__deps: ['$KorvalinAudio'],
  korvalinAudioStop: function(voice) {
    KorvalinAudio.stop(voice);
  },
  korvalinAudioPause__deps: ['$KorvalinAudio'],
  korvalinAudioPause: function(voice) {
    var v = KorvalinAudio.voices[voice];
    if (!v || v.paused) return;
    v.paused = true;
    if (v.source) {
      var played = (KorvalinAudio.context.currentTime - v.startedAt) * v.pitch;
      v.offset = v.loop ? played : Math.min(played, v.buffer.duration);
      KorvalinAudio.halt(v);
    }
  },
  korvalinAudioResume__deps: ['$KorvalinAudio'],
  korvalinAudioResume: function(voice) {
    var v = KorvalinAudio.voices[voice];
    if (!v || !v.paused) return;
    v.paused = false;
    if (v.buffer && !v.ended && !v.waiting) KorvalinAudio.start(v);
  },
  korvalinAudioVolume__deps: ['$KorvalinAudio'],
  korvalinAudioVolume: function(voice, volume) {
    var v = KorvalinAudio.voices[voice];
    if (!v) return;
    v.volume = volume;
    if (v.gain) v.gain.gain.value = volume;
  },
  korvalinAudioEnded__deps: ['$KorvalinAudio'],
  korvalinAudioEnded: function(voice) {
    var v = KorvalinAudio.voices[voice];
    if (!v) return 1;
    if (v.ended) delete KorvalinAudio.voices[voice];
    return v.ended ? 1 : 0;
  },
  korvalinAudioPreload__deps: ['$KorvalinAudio', '$FS'],
  korvalinAudioPreload: function(path) {
    KorvalinAudio.init();
    if (KorvalinAudio.context) KorvalinAudio.buffer(UTF8ToString(path));
  },
});
