# Runs an asset generator twice, each into a fresh folder, and fails unless both runs wrote the
# same files with the same bytes.
#   reproducible.py GENERATOR
import filecmp
import os
import subprocess
import sys
import tempfile


def main():
    generator = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        runs = [os.path.join(work, "first"), os.path.join(work, "second")]
        for out in runs:
            subprocess.run([sys.executable, generator, out], check=True)
        first, second = (sorted(os.listdir(d)) for d in runs)
        if first != second:
            sys.exit("the runs made different files: %s / %s" % (first, second))
        _, mismatch, errors = filecmp.cmpfiles(runs[0], runs[1], first, shallow=False)
        if mismatch or errors:
            sys.exit("these files differ between two runs: %s" % (mismatch + errors))
        print("%d files, byte-identical over two runs" % len(first))


if __name__ == "__main__":
    main()
