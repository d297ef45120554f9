/*
 * Supplies a ready-made Markdown chapter on how guidance files behave when launch conditions vary.
 * Nothing is computed: one function returns one constant text, which GuidanceReference places as
 * the body of its last topic, under a heading given there. The figures are recorded results, so
 * they stay as written whatever the simulator does, and have to be replaced by hand after new
 * measurements. Later paragraphs build on earlier ones and on the table, so a new figure usually
 * has to be followed through the whole text.
 */
#include "format/GuidanceUnderDispersion.h"

namespace padsim::format {

// Returns a pointer to a string literal, which lives as long as the program: it is never null, is
// the same text on each call, and must not be freed or written to. The text holds characters
// outside ASCII, such as the degree, multiplication and plus-minus signs, so the bytes callers get
// depend on the compiler reading and emitting this source in the encoding the output expects.
const char* GuidanceUnderDispersionText() {
    // In a raw string line breaks count as typed and backslashes are plain characters, so \n here
    // would print as two characters. The literal ends at the first closing bracket directly
    // followed by a double quote, a pair the prose must not contain. Some results can be
    // recomputed: 0.73 × 30² / 45 is 14.6, the quoted 15 km; 12 of 16 is 75 %, 43 of 48 is 90 %;
    // 122 misses in 1000 leave 87.8 %. That last share stands in the table and again in the
    // closing paragraph, as 78.8 % does in two earlier ones.
    return R"(A guidance file is open-loop in time: every pitch programme runs by the
clock, and the only feedback is the cut-off, which watches the apoapsis
alone. That is enough for the nominal flight and not for the flights users
fly. What follows is what `padsim dispersion` and `padsim tune --ensemble`
found on the demo launcher (`Scenarios/DemoPadTower.scn`, thrust 1 %, isp
0.5 %, propellant 0.5 %, dry mass 1 %, drag 5 %, launch 2 s, frame lengths
0.008 to 0.033 s, targets 250 × 260 km within 25 km).

**Why a hot launcher falls back.** The demo's own file reaches orbit in
78.8 % of 400 runs (74.5 to 82.5 %). Of 300 runs of a file an ensemble search
wrote when begun from a poor file (every end angle at 45°; `tune` now begins
from the nominal tune's file instead, or from the file as given when that
ranks better on the ensemble), the 75 that fell back were every one
cut off by the target (`cutoffReason` "guidance target reached"), on
average 19 s earlier than those that reached orbit (527.7 s against
546.4 s) with 600 kg more propellant left, and with a thrust factor of
1.008 on average against 0.997 for the runs within tolerance. Thrust is the
draw most correlated with the distance from the targets (0.44 over 200
runs of the demo's own file; isp, propellant and drag below 0.14, the frame
length 0.00). A launcher a little hotter than nominal is higher and
faster at every clock time of its pitch programme, so its apoapsis reaches
X earlier, while the stack is still climbing; the engine stops, the
apoapsis is X to within a few kilometres (282 to 286 km in every run), and the periapsis is
whatever the climb left: 34 km of spread in the runs that stay up, and
below the ground in those that do not.

**Where the periapsis goes.** The cut-off holds the apoapsis A to under a
kilometre in every run; the periapsis is what the state at the cut-off
leaves. Cut off at altitude h with a radial speed vr (m/s) into a nearly
circular low orbit, the periapsis is about h − 0.73·vr²/(A − h) km: 30 m/s
of climb or sink with the apoapsis 45 km above costs 15 km of periapsis.
The loss is quadratic, so every dispersion pulls the periapsis down and
none pushes it up, and no command is closed-loop on vr: a pitch programme
sets the attitude by the clock, an `aoa` hold follows the velocity (a climb
steepens under it), and the cut-off is the only thing the flight's state
decides. With the cut-off disarmed, the demo's own file spreads the height
of its trajectory at 480 s by 16 km (apoapsis 258.9 ± 16.2 km over 200
runs; thrust alone 14.7 km per sigma).

**What does not help.** Laying the stack level earlier, so that it would
be flying flat before the earliest cut-off, makes it worse on a stage of
low thrust-to-weight like the demo's second: ending the last programme in
80 s instead of 200 s halves the share in orbit (78.8 % to 46.5 %),
ending it 5° below the horizon gives none, and holding level from 360 s
gives 2 %. The upper stage needs its nose above the horizon to hold its
altitude while it gains speed; pitching it down early only trades the
late-cut-off fall for an early one. Nor did, in ensemble tunes, an `aoa`
hold for the last programme (32 flights, begun from the 70 % file below:
60 % of 1000 fresh runs within 25 km) or a cut-off armed for a few seconds
before a relight (an `engine` entry after a cut-off lights the stage again
and a later `target` arms a second cut-off; 16 flights, begun from the
demo's own programmes: 59 %).
A second burn after a coast to the apoapsis, where the radial speed is 0
at the height the first cut-off set, reaches 250.1 × 263.7 km in the
nominal flight, but a hot launcher's apoapsis passes the first target in
its climb and a burn at a fixed time finds the others off their apoapsis:
27 % in orbit within the demo's 600 s; with a coast of 27 minutes (a
flight of 2300 s) 70 % in orbit and 52 % within 25 km.

**What the ensemble tune finds.** The README's command, `padsim tune
Scenarios/DemoPadTower.scn --key 1:P --periapsis 250 --apoapsis 260
--tolerance 25 --ensemble 16` with the variations above and `--frame-length
0.008:0.033`, begun from every end angle at 45°, writes a file with 12 of
its 16 flights within tolerance: 99.9 % of 1000 fresh runs in orbit,
62.2 % within 25 km (its nominal tune: 60.2 % and 2.7 %). Searched again
from the file each search wrote, with more flights:

| search (from the file above it) | flights within, in the ensemble | fresh runs in orbit | within 25 km |
|---|---|---|---|
| `--ensemble 16`, from every end angle at 45° | 12 of 16 | 99.9 % | 62.2 % (59.2 to 65.2) |
| `--ensemble 32` | 24 of 32 | 100.0 % | 70.3 % (67.4 to 73.1) |
| `--ensemble 32`, a line `525=engine(100,50,10)` added, `--vary` on its time, level and duration | 28 of 32 | 99.8 % | 82.6 % (80.1 to 84.8) |
| `--ensemble 48`, without that line | 43 of 48 | 99.9 % | 87.8 % (85.6 to 89.7) |
| `--ensemble 64` | 58 of 64: no better file | 99.9 % | 87.8 % (the same file) |

(1000 fresh runs, seed 2, each.) An ensemble of 16 overfits: 75 % of its
flights within, 62 % of fresh runs; with 48 the two agree (90 % and 88 %).
In one command from every end angle at 45° a bigger ensemble alone does
not get there: `--ensemble 32` (2000 candidates, 64,376 flights) writes a
file with 69.8 % within and 98.3 % in orbit, `--ensemble 48` (`--budget
1000`) 67.4 % and 95.4 %.
A 48-flight search of other draws (seed 7) that also varied the last two
durations fitted its own flights better (45 of 48) and fresh runs worse
(86.7 % against 88.3 % for the file it began from).
The throttle line did nothing in the end (its time went to 580 s, after
the cut-off; the file without it does as well), but searching its three
numbers walked the pitch programmes into another basin. The 48-flight
search wrote:

```
20=pitch(85,-5.7,100)
41.12=pitch(-5.7,21.13,120)
120=target(272.3)
200=fairing()
294.97=pitch(21.13,-5.83,160)
508.26=pitch(-5.83,61.14,200)
```

Its misses (122 of 1000) are all alike: in orbit, the apoapsis within
(280 km), the periapsis below 225 km, cut off by the target; they are
spread evenly over cut-off times and frame lengths, and no draw drives
them (the largest correlation with the periapsis is isp's, 0.15).

**The price: dynamic pressure.** These files hold under dispersion by
flying through the dense air. The one above pitches the stack over to
some 5° by 90 s and flies level at 15 km, 1.3 km/s through the air, for
a minute before it climbs: its flights meet a dynamic pressure of 168 kPa
on average (at most 203), where the demo's own file meets 36 kPa and the
16-flight file 107 kPa. Drag grows with the square of the speed, so it
brakes a hot launcher more than a cold one: thrust, the draw that drove the
misses, no longer correlates with them. padsim sets no structural limit on
a stack, and `tune` has no dynamic-pressure constraint; a real launcher
of this build would not survive such a flight. Read `maxDynamicPressure`
in the dispersion's lines before trusting a file the ensemble tune wrote.

**What holds.** On the demo launcher, within its 600 s flight, orbit
holds (99.8 to 99.9 % of fresh runs) and a 25 km box holds for 86 to 88 %
of them at best (87.8 %, 88.3 % and 85.9 % of three sets of 1000 fresh
runs, seeds 2, 8 and 12; the highest interval ends at 90.2 %; searches of
48 flights from that file with the roll programme's numbers or the first
programme's start added found nothing better), and only on a trajectory
no real launcher would fly. A file that must do better needs a tolerance
that admits the periapsis spread (the dispersion's summary gives it over
the runs in orbit), or closed-loop guidance, which this language does
not have. Measure, do not assume: `padsim dispersion --periapsis P
--apoapsis A --tolerance T` gives the
share within tolerance with its interval, and its report lists the draws
that drive the misses.)";
}

}  // namespace padsim::format
