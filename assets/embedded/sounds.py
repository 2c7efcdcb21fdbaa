# The two embedded sounds, synthesised with sox as stereo 44.1 kHz Ogg Vorbis:
#   beep:  the sound tray's blip, two quick bright notes;
#   finch: the framework's jingle, a plucked rising arpeggio that settles on a chord.
# sox seeds its dither and the Vorbis stream serial from the clock unless -R is given; with it
# two runs write the same bytes.
import os
import subprocess
import tempfile

RATE = "44100"


def _sox(*args):
    subprocess.run(["sox", "-R", *args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def _note(path, seconds, voice, pitch, fade_out, start=0.0, gain=0.0):
    _sox("-n", "-r", RATE, "-c", "1", "-b", "16", path,
         "synth", str(seconds), voice, pitch,
         "fade", "q", "0.004", str(seconds), str(fade_out),
         "gain", str(gain), "pad", str(start))


def _encode(mono_parts, out_path, effects):
    with tempfile.TemporaryDirectory() as work:
        mix = os.path.join(work, "mix.wav")
        if len(mono_parts) == 1:
            _sox(mono_parts[0], mix)
        else:
            _sox("-m", *mono_parts, mix)
        _sox(mix, "-r", RATE, "-c", "2", "-C", "4", out_path, *effects)
    with open(out_path, "rb") as f:
        return f.read()


def beep(out_path):
    with tempfile.TemporaryDirectory() as work:
        a, b = os.path.join(work, "a.wav"), os.path.join(work, "b.wav")
        _note(a, 0.07, "square", "1318.5", 0.03, gain=-14)
        _note(b, 0.11, "square", "1760", 0.08, start=0.06, gain=-14)
        return _encode([a, b], out_path, ["lowpass", "5000", "remix", "1", "1", "norm", "-3"])


def finch(out_path):
    with tempfile.TemporaryDirectory() as work:
        parts = []
        # C5 E5 G5 C6, then E6 over the held chord.
        for i, (pitch, start, length) in enumerate(
                [("C5", 0.0, 1.6), ("E5", 0.11, 1.5), ("G5", 0.22, 1.4), ("C6", 0.33, 1.3), ("E6", 0.52, 1.1)]):
            p = os.path.join(work, "n%d.wav" % i)
            _note(p, length, "pluck", pitch, length * 0.8, start=start, gain=-8)
            parts.append(p)
        # A soft fifth underneath for body.
        p = os.path.join(work, "bass.wav")
        _note(p, 1.7, "sine", "C4", 1.2, start=0.0, gain=-16)
        parts.append(p)
        return _encode(parts, out_path, ["reverb", "35", "50", "60", "norm", "-3"])


def build(out_dir):
    return {
        "beep.ogg": beep(os.path.join(out_dir, "beep.ogg")),
        "finch.ogg": finch(os.path.join(out_dir, "finch.ogg")),
    }
