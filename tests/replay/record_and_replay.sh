#!/bin/sh
# A round played through the console is recorded, then played back headless: once at the frame time it was
# played at, once at another (the file's own frame times count), and a damaged copy is refused (exit 2,
# the file and line named). The playback itself compares placings, times and every runner's final
# position and rotation bit for bit with the recorded ones (exit 3 on any difference).
set -eu
exe="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work"
replay="$work/round.qvreplay"

# reseal OUT: the edited replay on stdin, cut before its end line and sealed again with the file's checksum
# (32-bit FNV-1a of everything before the end line), so that only the edit differs.
reseal() {
  awk '/^end /{exit} {print}' >"$1.body"
  local sum
  sum=$(python3 -c "import sys
h=2166136261
for c in open(sys.argv[1],'rb').read(): h=((h^c)*16777619)&0xffffffff
print('%08x'%h)" "$1.body")
  { cat "$1.body"; echo "end $sum"; } >"$1"
}
# expect_replay_exit CODE BASE WHAT: plays BASE.qvreplay and fails unless it exits with CODE.
expect_replay_exit() {
  local code
  set +e
  "$exe" --headless --replay "$2.qvreplay" >"$2.out" 2>&1
  code=$?
  set -e
  [ "$code" -eq "$1" ] || { echo "$3: exit $code, expected $1"; cat "$2.out"; exit 1; }
}

"$exe" --headless --fixed-dt 0.016666 --seed 11 --data-dir "$work/rec" --fresh-data --exec \
  "level 1; wait 7; key D down; wait 0.7; key D up; stick 0.2 1; wait 1.2; jump; drag 1000 400 1120 380 0.4; stick off; autoplay on; wait 150; expect-round Outcome win; replay save $replay; quit" \
  >"$work/record.out" 2>&1 || { cat "$work/record.out"; exit 1; }
grep -q "replay: saved level 1" "$work/record.out"
for dt in 0.016666 0.05; do
  "$exe" --headless --fixed-dt $dt --replay "$replay" >"$work/play-$dt.out" 2>&1 || { cat "$work/play-$dt.out"; exit 1; }
  grep -q "replay: the round ended as recorded" "$work/play-$dt.out" || { cat "$work/play-$dt.out"; exit 1; }
done
# The frame lines are the file's frame times: with them changed, the round ends elsewhere (exit 3).
sed 's/^r \([0-9]*\) 3c888.*/r \1 3d4ccccd/' "$replay" | reseal "$work/fast.qvreplay"
expect_replay_exit 3 "$work/fast" "changed frame times"
# A damaged copy: exit 2 with the file and the line.
sed 's/^level 1$/level one/' "$replay" >"$work/damaged.qvreplay"
expect_replay_exit 2 "$work/damaged" "damaged replay"
grep -q "damaged.qvreplay:2: level: not a number" "$work/damaged.out" || { cat "$work/damaged.out"; exit 1; }
# The result window's button saves the finished round into the data folder's replays/ folder (the first
# round levels the player up: that window goes first).
"$exe" --headless --fixed-dt 0.016666 --seed 5 --data-dir "$work/button" --fresh-data --exec \
  "level 1; autoplay on; wait 150; click CommonWindow/mask/adBtn/Image/other; wait 1.5; expect-node LevelUPwindow active; back; wait 0.5; click GameResultWindow/back/win/1/left/saveReplay; wait 0.5; quit" \
  >"$work/button.out" 2>&1 || { cat "$work/button.out"; exit 1; }
saved=$(ls "$work/button/replays/"level-1-*.qvreplay)
"$exe" --headless --replay "$saved" >"$work/button-play.out" 2>&1 || { cat "$work/button-play.out"; exit 1; }
grep -q "replay: the round ended as recorded" "$work/button-play.out"
# Later rounds of a session: level 1, then level 2 by the result window's "next", then level 2 again. Each
# round inherits the earlier rounds' physics world, random stream, clock and windows; each is saved and
# must end as recorded when played back alone in a fresh process.
"$exe" --headless --fixed-dt 0.016666 --seed 11 --data-dir "$work/session" --fresh-data --exec \
  "level 1; autoplay on; wait 150; click CommonWindow/mask/adBtn/Image/other; wait 1; click LevelUPwindow/Mask/Button; wait 1; replay save $work/round1.qvreplay; click GameResultWindow/back/win/1/right/line/next; wait 1; click TryUseWindow/mask/PopUp/close; wait 150; expect-round Outcome win; replay save $work/round2.qvreplay; click CommonWindow/mask/adBtn/Image/other; wait 1; click GameResultWindow/back/win/1/right/line/again; wait 1; click TryUseWindow/mask/PopUp/close; wait 150; expect-round Outcome win; replay save $work/round3.qvreplay; quit" \
  >"$work/session.out" 2>&1 || { cat "$work/session.out"; exit 1; }
grep -q "^start next frame" "$work/round2.qvreplay" || { echo "round 2 was not started by the result window's next"; exit 1; }
grep -q "^start again frame" "$work/round3.qvreplay" || { echo "round 3 was not started by the result window's again"; exit 1; }
for n in 1 2 3; do
  "$exe" --headless --replay "$work/round$n.qvreplay" >"$work/round$n-play.out" 2>&1 || { echo "round $n:"; cat "$work/round$n-play.out"; exit 1; }
  grep -q "replay: the round ended as recorded" "$work/round$n-play.out" || { cat "$work/round$n-play.out"; exit 1; }
done
# A round that starts with the pad's stick pushed and a key held: the held input is part of the start, and
# without it (the held line emptied, the file sealed again) the runner would stand still where it ran.
"$exe" --headless --fixed-dt 0.016666 --seed 3 --data-dir "$work/held" --fresh-data --exec \
  "pad connect; pad axis lefty 0.9; pad axis leftx -0.5; key D down; wait 0.2; level 1; wait 9; pad axis lefty 0; pad axis leftx 0; key D up; autoplay on; wait 150; expect-round Outcome win; replay save $work/held.qvreplay; quit" \
  >"$work/held.out" 2>&1 || { cat "$work/held.out"; exit 1; }
grep -q "^held 8 1 0 bf000000 3f666666 " "$work/held.qvreplay" || { echo "the held stick and key are not in the file:"; grep "^held" "$work/held.qvreplay"; exit 1; }
"$exe" --headless --replay "$work/held.qvreplay" >"$work/held-play.out" 2>&1 || { cat "$work/held-play.out"; exit 1; }
grep -q "replay: the round ended as recorded" "$work/held-play.out" || { cat "$work/held-play.out"; exit 1; }
sed 's/^held .*/held 0 0 0 00000000 00000000 00000000 00000000 00000000 00000000/' "$work/held.qvreplay" | reseal "$work/unheld.qvreplay"
expect_replay_exit 3 "$work/unheld" "without the held input"
echo "recorded, replayed at two frame times, changed times and damage caught, three rounds of a session and a held start replayed"
