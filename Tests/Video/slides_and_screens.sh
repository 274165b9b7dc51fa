#!/usr/bin/env bash
# Slides, whiteboards and screen capture end to end: a 3-page PDF imported by the program's
# own switch and shown in a show; a whiteboard on air; a red window half under the main window
# captured from its own pixmap.
set -euo pipefail
own_display=1
source "$(dirname "$0")/../Support/script.sh"
probe() { python3 "$VL_SOURCE_DIR/Tests/Support/png_probe.py" "$@"; }
export VL_DATA_DIR="$work/data"
run() {  # run <args…>: the program until it quits, its lines in $work/out
  timeout 90 "$bin" "$@" > "$work/out" 2> "$work/err" || true
}
need() { grep -q -- "$1" "$work/out" || fail "missing line: $1" "$work/out" "$work/err"; }
# mostly <png> <RRGGBB>: at least 20 of 25 points spread over the picture are that colour.
mostly() {
  read -r w h <<< "$(probe "$1" size)"
  local hits=0
  for i in 1 2 3 4 5; do
    for j in 1 2 3 4 5; do
      x=$((w * (2 * i - 1) / 10)) y=$((h * (2 * j - 1) / 10))
      probe "$1" find "$x" "$y" $((x + 1)) $((y + 1)) "$2" 40 > /dev/null && hits=$((hits + 1))
    done
  done
  [ "$hits" -ge 20 ] || fail "$1 is not mostly #$2 ($hits of 25; centre $(probe "$1" at $((w / 2)) $((h / 2))))"
}
show() {  # show <file> <sources json> [resolution]: one scene with the first source full frame
  cat > "$1" <<JSON
{"id":"s1","name":"Check","kind":"show","studio":{"resolution":"${3:-640x360}","sources":$2,
 "scenes":[{"id":"a","name":"A","layers":[{"id":"l1","src":"x1","x":0,"y":0,"w":1,"h":1,"fit":"stretch"}]}],
 "programId":"a","previewId":"a","transition":{"type":"fade","ms":0}}}
JSON
}

# A PDF of three pages, green, red, blue (written by hand: no PDF tools are needed).
python3 - "$work/deck.pdf" << 'PY'
import sys
objs = ["<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 5 0 R 7 0 R] /Count 3 >>"]
for rgb in ("0 0.8 0", "1 0 0", "0 0 1"):
    n = len(objs) + 1
    stream = f"{rgb} rg 0 0 800 450 re f"
    objs.append(f"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 800 450] /Contents {n + 1} 0 R >>")
    objs.append(f"<< /Length {len(stream)} >>\nstream\n{stream}\nendstream")
out = b"%PDF-1.4\n"
offsets = []
for i, o in enumerate(objs):
    offsets.append(len(out))
    out += f"{i + 1} 0 obj\n{o}\nendobj\n".encode()
xref = len(out)
out += f"xref\n0 {len(objs) + 1}\n0000000000 65535 f \n".encode()
out += "".join(f"{o:010d} 00000 n \n" for o in offsets).encode()
out += f"trailer\n<< /Size {len(objs) + 1} /Root 1 0 R >>\nstartxref\n{xref}\n%%EOF\n".encode()
open(sys.argv[1], "wb").write(out)
PY
run --slides-import-test "$work/deck.pdf" --quit-at 8
need "slides-import-test: deck [a-z0-9]\{12\} “deck” count=3 aspect=1.7778 kind=file .* pictures=\[1920x1080/384x216, 1920x1080/384x216, 1920x1080/384x216\] .*work-left=0"
deck=$(sed -n 's/^slides-import-test: deck \([a-z0-9]*\) .*/\1/p' "$work/out")
need "slides-import-test: cur=$deck decks=1"
run --slides-import-test "$work/notes.txt" --quit-at 4
need "slides-import-test: only PDF or PowerPoint files here"

# The deck on air shows its first page.
show "$work/slides.json" '[{"id":"x1","type":"slides","name":"Deck","deck":"'"$deck"'"}]'
run --show "$work/slides.json" --eng-script "3:snap=$work/slides.png;3.5:quit"
need "wrote $work/slides.png"
mostly "$work/slides.png" 00CC00

# A whiteboard on air: white paper with its grid, and the seeded red stroke across the middle.
cat > "$work/boards.py" << 'PY'
import json, os, sys
path = sys.argv[1]
s = json.load(open(path)) if os.path.exists(path) else {}
s.setdefault("ui", {})["boards"] = {"cur": "wbseed", "list": [{"id": "wbseed", "name": "Seed", "bg": "grid",
    "pages": [[{"t": "pen", "c": "#ff0000", "w": 60, "p": [0.1, 0.5, 0.9, 0.5]}]], "page": 0}]}
json.dump(s, open(path, "w"))
PY
settings=$(find "$VL_DATA_DIR" -maxdepth 2 -name 'settings.json' | head -n 1)
[ -n "$settings" ] || fail "no settings file in $VL_DATA_DIR"
python3 "$work/boards.py" "$settings"
show "$work/board.json" '[{"id":"x1","type":"whiteboard","name":"Board"}]' 1920x1080
run --show "$work/board.json" --eng-script "3:snap=$work/board.png;3.5:quit"
need "wrote $work/board.png"
probe "$work/board.png" find 900 530 1000 550 FF0000 40 > /dev/null || fail "no red stroke: $(probe "$work/board.png" at 960 540)"
probe "$work/board.png" find 90 90 91 91 FFFFFF 3 > /dev/null || fail "no white paper: $(probe "$work/board.png" at 90 90)"
# A grid line every 1/18 of the height (60 pixels): darker than the paper beside it.
for x in 60 120 1860; do
  probe "$work/board.png" find "$x" 90 $((x + 1)) 91 FFFFFF 3 > /dev/null && fail "no grid line at x $x: $(probe "$work/board.png" at "$x" 90)"
done

# A red window titled "Capture target", partly under the main window, captured by its title.
python3 - << 'PY' &
import tkinter
root = tkinter.Tk(className="capturetarget")
root.title("Capture target")
root.geometry("640x360+200+120")
tkinter.Frame(root, bg="#ff0000", width=640, height=360).pack(fill="both", expand=True)
root.mainloop()
PY
pids+=($!)
for _ in $(seq 100); do xwininfo -name "Capture target" > /dev/null 2>&1 && break; sleep 0.1; done
xwininfo -name "Capture target" > /dev/null 2>&1 || fail "the capture target did not appear"
show "$work/screen.json" '[{"id":"x1","type":"screen","name":"Target","screen":{"kind":"window","app":"Capturetarget","title":"Capture target"}}]'
run --show "$work/screen.json" --eng-script "3:snap=$work/screen.png;3.5:quit"
need "wrote $work/screen.png"
mostly "$work/screen.png" FF0000
echo "slides and screens: ok"
