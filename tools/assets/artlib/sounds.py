"""Sounds: synthesised with numpy (and sox for the voices), voiced with espeak-ng, encoded by
ffmpeg into mono MP3 and MPEG-4 AAC files. Every sound is brought to the same loudness."""

import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
rng = np.random.default_rng(1234)


def t_(d):
    return np.arange(int(RATE * d)) / RATE


def env(n, attack=0.005, release=0.05):
    e = np.ones(n)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    e[:a] = np.linspace(0, 1, a)
    e[-r:] *= np.linspace(1, 0, r)
    return e


def tone(freq, d, kind="sine", decay=None):
    t = t_(d)
    if callable(freq):
        ph = 2 * np.pi * np.cumsum(freq(t)) / RATE
    else:
        ph = 2 * np.pi * freq * t
    if kind == "sine":
        y = np.sin(ph)
    elif kind == "square":
        y = np.sign(np.sin(ph)) * 0.5
    elif kind == "tri":
        y = 2 / np.pi * np.arcsin(np.sin(ph))
    elif kind == "bell":
        y = np.sin(ph) + 0.35 * np.sin(2.01 * ph) + 0.15 * np.sin(3.98 * ph)
    if decay:
        y *= np.exp(-t / decay)
    return y


def noise(d, colour="white"):
    n = int(RATE * d)
    w = rng.standard_normal(n)
    if colour == "white":
        return w
    f = np.fft.rfft(w)
    freqs = np.fft.rfftfreq(n, 1 / RATE)
    freqs[0] = 1
    f /= np.sqrt(freqs) if colour == "pink" else freqs / 30
    y = np.fft.irfft(f, n)
    return y / (np.max(np.abs(y)) + 1e-9)


def band(y, lo, hi):
    f = np.fft.rfft(y)
    freqs = np.fft.rfftfreq(len(y), 1 / RATE)
    f[(freqs < lo) | (freqs > hi)] = 0
    return np.fft.irfft(f, len(y))


def mixin(base, y, at):
    i = int(at * RATE)
    end = min(len(base), i + len(y))
    base[i:end] += y[: end - i]
    return base


def loopable(y, fade=0.25):
    """Cross-fade the tail into the head so the sound loops without a click."""
    n = int(fade * RATE)
    head, tail = y[:n].copy(), y[-n:]
    k = np.linspace(0, 1, n)
    y = y[:-n].copy()
    y[:n] = head * k + tail * (1 - k)
    return y


def level(y, target_db=-18.0, peak_db=-1.0):
    """Match loudness by RMS, then keep the peaks below peak_db with a soft limiter."""
    rms = np.sqrt(np.mean(y ** 2)) + 1e-9
    y = y * (10 ** (target_db / 20) / rms)
    peak = 10 ** (peak_db / 20)
    return np.tanh(y / peak) * peak


# ---------------------------------------------------------------- the sounds


def s_click(f0=900, f1=1500, d=0.09):
    y = tone(lambda t: f0 + (f1 - f0) * t / d, d, "sine", 0.03)
    return y * env(len(y), 0.002, 0.02)


def s_pop():
    n = noise(0.16)
    y = band(n, 300, 6000) * np.exp(-t_(0.16) / 0.03)
    y += 0.8 * tone(lambda t: 320 - 900 * t, 0.16, "sine", 0.05)
    return y


def s_bandaid():
    y = np.zeros(int(0.6 * RATE))
    sw = band(noise(0.2), 1500, 8000) * env(int(0.2 * RATE), 0.05, 0.1) * 0.6
    mixin(y, sw, 0)
    for k, f in enumerate((784, 988, 1319)):
        mixin(y, tone(f, 0.35, "bell", 0.12) * 0.5, 0.12 + 0.08 * k)
    return y


def s_clap():
    d = 2.4
    y = np.zeros(int(d * RATE))
    for _ in range(70):
        at = rng.uniform(0, d - 0.1)
        c = band(noise(0.05), 800, 5000) * np.exp(-t_(0.05) / 0.01) * rng.uniform(0.4, 1)
        mixin(y, c, at)
    y *= env(len(y), 0.1, 0.6)
    return y


def s_dryer():
    d = 2.25
    y = 0.7 * band(noise(d, "pink"), 150, 4000) + 0.25 * tone(118, d, "tri") + 0.1 * tone(236, d)
    return loopable(y)


def s_shower():
    d = 2.25
    y = band(noise(d, "pink"), 400, 9000)
    y *= 1 + 0.15 * np.sin(2 * np.pi * 3.1 * t_(d))
    return loopable(y)


def s_plop():
    y = tone(lambda t: 250 + 1600 * t, 0.18, "sine", 0.06)
    y = np.concatenate([y, np.zeros(int(0.05 * RATE))])
    return y * env(len(y), 0.003, 0.03)


def s_germ():
    d = 0.5
    f = lambda t: 700 - 500 * t / d + 60 * np.sin(2 * np.pi * 18 * t)
    y = tone(f, d, "tri") * env(int(d * RATE), 0.01, 0.15)
    return y


def s_rub():
    d = 1.5
    y = band(noise(d), 1200, 6000)
    y *= 0.5 + 0.5 * np.abs(np.sin(2 * np.pi * 3.0 * t_(d)))
    return loopable(y, 0.2)


def s_other():
    y = tone(660, 0.07, "square", 0.03) + tone(990, 0.07, "sine", 0.03)
    return band(y, 100, 5000) * env(int(0.07 * RATE), 0.002, 0.02)


def s_scissor():
    d = 1.0
    y = np.zeros(int(d * RATE))
    for k in range(4):
        sn = band(noise(0.07), 2500, 9000) * np.exp(-t_(0.07) / 0.02)
        sn += 0.4 * tone(3400, 0.07, "sine", 0.02)
        mixin(y, sn, k * 0.25)
    y += 0.15 * tone(180, d, "tri")
    return y


def s_zap():
    d = 0.3
    y = tone(lambda t: 1500 * np.exp(-t * 9) + 150, d, "square") * env(int(d * RATE), 0.002, 0.08)
    mixin(y, s_pop() * 0.6, 0.05)
    return y


def s_spray():
    d = 1.2
    y = band(noise(d), 3000, 12000)
    return loopable(y, 0.2)


def s_xray():
    d = 1.6
    t = t_(d)
    y = 0.5 * tone(220, d) + 0.3 * tone(331, d) + 0.15 * tone(440, d)
    y *= 0.7 + 0.3 * np.sin(2 * np.pi * 2.5 * t)
    for at in (0.2, 1.0):
        mixin(y, tone(1760, 0.08, "sine", 0.04) * 0.6, at)
    return loopable(y, 0.2)


def s_gate_open():
    """The grown-ups' card comes up: two soft bell notes, rising."""
    y = np.zeros(int(0.55 * RATE))
    mixin(y, tone(659, 0.4, "bell", 0.14) * 0.6, 0)
    mixin(y, tone(988, 0.4, "bell", 0.16) * 0.6, 0.12)
    return y * env(len(y), 0.003, 0.1)


def s_gate_wrong():
    """Not the answer: a gentle falling hum, nothing like a buzzer."""
    d = 0.35
    y = tone(lambda t: 440 - 260 * t / d, d, "tri") * env(int(d * RATE), 0.01, 0.12)
    return y


def s_camera():
    """The studio keeps a picture: the shutter's click-clack and a short wind-on whirr."""
    y = np.zeros(int(0.5 * RATE))
    for at, lo in ((0.0, 1500), (0.07, 900)):
        click = band(noise(0.03), lo, 9000) * np.exp(-t_(0.03) / 0.006)
        mixin(y, click, at)
    whirr = band(noise(0.2), 600, 3000) * (0.5 + 0.5 * np.sin(2 * np.pi * 60 * t_(0.2)))
    mixin(y, whirr * env(int(0.2 * RATE), 0.02, 0.08) * 0.35, 0.16)
    return y


NOTE = {n: 440.0 * 2 ** ((i - 9) / 12) for i, n in enumerate(
    ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"])}


def freq(name, octave):
    return NOTE[name] * 2 ** (octave - 4)


def s_music():
    """A gentle 32-second loop: marimba melody over soft chords and a bouncy bass."""
    bpm = 112
    beat = 60.0 / bpm
    bars = 16
    d = bars * 4 * beat
    y = np.zeros(int(d * RATE) + RATE)
    chords = [("C", "E", "G"), ("A", "C", "E"), ("F", "A", "C"), ("G", "B", "D")] * 4
    scale = ["C", "D", "E", "G", "A"]
    rnd = np.random.default_rng(7)
    prev = 2
    for b, ch in enumerate(chords):
        t0 = b * 4 * beat
        for k, n in enumerate(ch):  # soft pad
            mixin(y, tone(freq(n, 4), 4 * beat, "sine") * env(int(4 * beat * RATE), 0.3, 0.6) * 0.09,
                  t0)
        for k in range(4):  # bass on every beat, root and fifth
            n = ch[0] if k % 2 == 0 else ch[2]
            mixin(y, tone(freq(n, 2), beat * 0.9, "tri", 0.25) * 0.35, t0 + k * beat)
        steps = [0, 1, 1.5, 2, 3, 3.5] if b % 2 == 0 else [0, 0.5, 1, 2, 2.5, 3]
        for s in steps:
            if b == bars - 1 and s > 2:
                continue
            prev = int(np.clip(prev + rnd.integers(-2, 3), 0, 9))
            name = scale[prev % 5]
            if s == 0:
                name = ch[0] if ch[0] in scale else ch[1]
            octv = 5 + prev // 5
            mixin(y, tone(freq(name, octv), beat * 1.2, "bell", 0.18) * 0.28, t0 + s * beat)
    y = y[: int(d * RATE)]
    # a small echo for warmth
    delay = int(beat * 0.75 * RATE)
    y[delay:] += 0.25 * y[:-delay]
    return loopable(y, 0.4)


def speech(text, out_wav, tmp, pitch=70, speed=150, voice="en+f3"):
    raw = os.path.join(tmp, "raw_%s.wav" % abs(hash(text)))
    subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-w", raw, text],
                   check=True)
    # brighter and friendlier: a little higher, a touch of room, silence trimmed
    subprocess.run(["sox", "-R", raw, "-r", str(RATE), "-c", "1", out_wav, "pitch", "250", "reverb", "20",
                    "silence", "1", "0.01", "0.5%", "reverse", "silence", "1", "0.01", "0.5%",
                    "reverse", "pad", "0", "0.1"], check=True)
    with wave.open(out_wav) as w:
        data = np.frombuffer(w.readframes(w.getnframes()), dtype=np.int16).astype(float) / 32768
        if w.getnchannels() == 2:
            data = data[::2]
    return data


def write_wav(path, y):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes((np.clip(y, -1, 1) * 32767).astype(np.int16).tobytes())


def encode(wav, dest):
    common = ["ffmpeg", "-y", "-loglevel", "error", "-i", wav, "-ac", "1", "-map_metadata", "-1",
              "-fflags", "+bitexact", "-flags:a", "+bitexact"]
    if dest.endswith(".mp3"):
        cmd = common + ["-c:a", "libmp3lame", "-b:a", "80k", "-ar", "44100", dest]
    else:
        cmd = common + ["-c:a", "aac", "-b:a", "80k", "-ar", "44100", "-movflags", "+faststart",
                        "-f", "mp4", dest]
    subprocess.run(cmd, check=True)


SYNTH = {
    "Balloon_Popping.mp3": s_pop,
    "bandaid add.mp3": s_bandaid,
    "Button.m4a": lambda: s_click(1100, 1700, 0.08),
    "button_pressed.mp3": lambda: s_click(700, 1400, 0.1),
    "clapping sound.mp3": s_clap,
    "dryer_sound.m4a": s_dryer,
    "first_view_shower.m4a": s_shower,
    "fork_remove.m4a": s_plop,
    "germ.mp3": s_germ,
    "nepkin_move.mp3": s_rub,
    "other button.mp3": s_other,
    "Scissor.m4a": s_scissor,
    "small_girms_kill.m4a": s_zap,
    "spray.mp3": s_spray,
    "xray_sound_effect.mp3": s_xray,
    "gate_open.mp3": s_gate_open,
    "gate_wrong.mp3": s_gate_wrong,
    "camera_shutter.mp3": s_camera,
}
VOICES = {
    "Thank_You.mp3": "Thank you!",
    "ouch_sound.mp3": "Ouch!",
    "plaster_voice.mp3": "All better now!",
    # the balloon game's prompt said aloud, one per asked colour (the prompt's colour numbers)
    "balloons_voice_1.mp3": "Tap on orange balloons!",
    "balloons_voice_2.mp3": "Tap on sky blue balloons!",
    "balloons_voice_3.mp3": "Tap on blue balloons!",
    "balloons_voice_4.mp3": "Tap on pink balloons!",
}


def build(out):
    with tempfile.TemporaryDirectory() as tmp:
        items = [(n, fn()) for n, fn in SYNTH.items() if out.wanted(n)]
        for n, txt in VOICES.items():
            if out.wanted(n):
                items.append((n, speech(txt, os.path.join(tmp, "v.wav"), tmp)))
        if out.wanted("background.mp3"):
            items.append(("background.mp3", level(s_music(), -23.0)))
        out.made.extend(n for n in list(SYNTH) + list(VOICES) + ["background.mp3"] if not out.wanted(n))
        for name, y in items:
            if name != "background.mp3":
                y = level(y)
            wav = os.path.join(tmp, "s.wav")
            write_wav(wav, y)
            encode(wav, out.path(name))
            out.made.append(name)
