"""The sounds, synthesised from seeded noise and sweeps, and their WAV writer."""
import array
import io
import math
import sys
import wave

from game.common import Rng


# ---------------------------------------------------------------------------------------------
# Sounds.

RATE = 44100


def wav_bytes(samples):
    pcm = array.array("h", (max(-32767, min(32767, int(round(s * 32767)))) for s in samples))
    if sys.byteorder == "big":
        pcm.byteswap()
    buf = io.BytesIO()
    with wave.open(buf, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(pcm.tobytes())
    return buf.getvalue()


def envelope(n, attack, decay_tau, rate=RATE):
    out = []
    a = max(1, int(attack * rate))
    for i in range(n):
        t = i / rate
        e = min(1.0, i / a) * math.exp(-max(0.0, t - attack) / decay_tau)
        out.append(e)
    return out


def noise(n, rng):
    return [rng.uniform(-1, 1) for _ in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a list (per sample) or a number, in Hz."""
    y = 0.0
    out = []
    per = isinstance(cutoff, list)
    k = 1 - math.exp(-2 * math.pi * (cutoff if not per else 1000) / RATE)
    for i, v in enumerate(x):
        if per:
            k = 1 - math.exp(-2 * math.pi * cutoff[i] / RATE)
        y += k * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


def bandpass(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def sweep(n, f0, f1, shape="exp", wave_fn=math.sin, phase=0.0):
    out = []
    ph = phase
    for i in range(n):
        t = i / max(1, n - 1)
        f = f0 * (f1 / f0) ** t if shape == "exp" else f0 + (f1 - f0) * t
        ph += 2 * math.pi * f / RATE
        out.append(wave_fn(ph))
    return out


def normalise(x, peak=0.9):
    m = max(1e-9, max(abs(v) for v in x))
    return [v * peak / m for v in x]


def fade(x, ms_in=2.0, ms_out=8.0):
    n = len(x)
    a = max(1, int(ms_in * RATE / 1000))
    b = max(1, int(ms_out * RATE / 1000))
    return [v * min(1.0, i / a) * min(1.0, (n - 1 - i) / b) for i, v in enumerate(x)]


def soft_clip(x, drive=1.5):
    return [math.tanh(v * drive) for v in x]


def mix(*voices):
    """Voices given as (samples, envelope, gain), each shaped by its envelope and scaled, added
    one after another: a plain a + b + c, whose rounding the sounds' bytes depend on."""
    (x, env, gain), rest = voices[0], voices[1:]
    out = [v * e * gain for v, e in zip(x, env)]
    for x, env, gain in rest:
        out = [o + v * e * gain for o, v, e in zip(out, x, env)]
    return out


def snd_explosion():
    rng = Rng(600)
    n = int(1.5 * RATE)
    cut = [300 + 4200 * math.exp(-i / RATE / 0.12) for i in range(n)]
    body = lowpass(noise(n, rng), cut)
    body = lowpass(body, 2600)
    env = envelope(n, 0.004, 0.38)
    thump = sweep(int(0.5 * RATE), 110, 32)
    tenv = envelope(len(thump), 0.003, 0.16)
    crack = [0.0] * n
    for _ in range(70):
        at = int(rng.uniform(0.01, 0.7) * RATE)
        amp = rng.uniform(0.2, 0.7) * math.exp(-at / RATE / 0.3)
        for k in range(int(0.004 * RATE)):
            if at + k < n:
                crack[at + k] += amp * rng.uniform(-1, 1) * (1 - k / (0.004 * RATE))
    crack = lowpass(crack, 6000)
    mixed = [body[i] * env[i] * 3.2 + crack[i] * 1.6 + (thump[i] * tenv[i] * 0.9 if i < len(thump) else 0) for i in range(n)]
    return fade(normalise(soft_clip(mixed, 1.8), 0.92), 1, 60)


def snd_slap():
    rng = Rng(601)
    n = int(0.16 * RATE)
    out = mix((bandpass(noise(n, rng), 700, 3200), envelope(n, 0.001, 0.022), 2.5),
              (sweep(n, 190, 90), envelope(n, 0.001, 0.04), 0.8))
    return fade(normalise(out, 0.9), 0.5, 20)


def snd_step(k):
    rng = Rng(610 + k)
    dur = [0.070, 0.085, 0.096, 0.064, 0.112, 0.100][k]
    n = int(dur * RATE)
    cutoff = [900, 1300, 700, 1600, 1050, 820][k]
    x = highpass(lowpass(noise(n, rng), cutoff), 120)
    env = envelope(n, 0.002, dur * 0.28)
    thud = sweep(n, [150, 130, 170, 120, 160, 140][k], 70)
    grit = [rng.uniform(-1, 1) * (0.25 if rng.random() < 0.03 else 0) for _ in range(n)]
    out = mix((x, env, 3.0), (thud, envelope(n, 0.001, dur * 0.2), 0.6), (grit, env, 1.0))
    return fade(normalise(out, 0.7 + 0.03 * k), 1, 12)


def snd_jump():
    n = int(0.3 * RATE)
    tone = sweep(n, 230, 760)
    sub = sweep(n, 115, 380)
    env = envelope(n, 0.004, 0.12)
    vib = [1 + 0.15 * math.sin(2 * math.pi * 28 * i / RATE) for i in range(n)]
    out = [(tone[i] * 0.7 + math.copysign(min(1.0, abs(sub[i]) * 2.5), sub[i]) * 0.25) * env[i] * vib[i] for i in range(n)]
    return fade(normalise(out, 0.8), 2, 30)


def snd_launch():
    rng = Rng(620)
    n = int(0.55 * RATE)
    hiss = lowpass(lowpass(highpass(noise(n, rng), 500), [3800 - 3000 * i / n for i in range(n)]), 5000)
    swell = [min(1.0, i / (0.02 * RATE)) * math.exp(-i / RATE / 0.16) for i in range(n)]
    out = mix((sweep(n, 160, 48), envelope(n, 0.002, 0.09), 1.2), (hiss, swell, 1.8),
              (bandpass(noise(n, rng), 300, 2400), envelope(n, 0.0005, 0.012), 1.6))
    return fade(normalise(soft_clip(out, 1.3), 0.88), 1, 40)


def snd_charge():
    n = int(1.45 * RATE)
    out = []
    ph = 0.0
    for i in range(n):
        t = i / RATE
        # the pitch climbs to full power at one second, then keeps creeping up while the
        # fire control is still held
        f = 150 * 2 ** (2.35 * t) if t <= 1.0 else 150 * 2 ** 2.35 * 2 ** (0.45 * (t - 1.0))
        ph += 2 * math.pi * f / RATE
        amp = 0.45 + 0.35 * min(1.0, t)
        trem = 1.0 if t < 1.0 else 0.75 + 0.25 * math.cos(2 * math.pi * 14 * (t - 1.0))
        v = math.sin(ph) + 0.18 * math.sin(2 * ph) + 0.08 * math.sin(3 * ph)
        out.append(v * amp * trem)
    return fade(normalise(out, 0.75), 15, 25)


def snd_ui_click():
    rng = Rng(630)
    n = int(0.024 * RATE)
    out = mix((sweep(n, 2600, 1900), envelope(n, 0.0005, 0.005), 1.0),
              (highpass(noise(n, rng), 3000), envelope(n, 0.0002, 0.0012), 0.6))
    return fade(normalise(out, 0.7), 0.2, 3)


def snd_ui_select():
    out = []
    for f, dur, gap in ((784, 0.07, 0.0), (1175, 0.12, 0.0)):
        n = int(dur * RATE)
        env = envelope(n, 0.002, dur * 0.45)
        for i in range(n):
            ph = 2 * math.pi * f * i / RATE
            v = math.sin(ph) * 0.75 + math.copysign(1.0, math.sin(ph)) * 0.12 + math.sin(2 * ph) * 0.1
            out.append(v * env[i])
    return fade(normalise(out, 0.75), 1, 20)


SOUNDS = [("explosion", snd_explosion), ("slap", snd_slap)] + \
         [("step_%d" % (k + 1), (lambda k=k: snd_step(k))) for k in range(6)] + \
         [("jump", snd_jump), ("launch", snd_launch), ("charge", snd_charge),
          ("ui_click", snd_ui_click), ("ui_select", snd_ui_select)]
