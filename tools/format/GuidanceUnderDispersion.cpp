#include "format/GuidanceUnderDispersion.h"

namespace padsim::format {

const char* GuidanceUnderDispersionText() {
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
from the nominal tune's file instead), the 75 that fell back were every one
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

**What does not help.** Laying the stack level earlier, so that it would
be flying flat before the earliest cut-off, makes it worse on a stage of
low thrust-to-weight like the demo's second: ending the last programme in
80 s instead of 200 s halves the share in orbit (78.8 % to 46.5 %),
ending it 5° below the horizon gives none, and holding level from 360 s
gives 2 %. The upper stage needs its nose above the horizon to hold its
altitude while it gains speed; pitching it down early only trades the
late-cut-off fall for an early one.

**What the ensemble tune chose.** From every end angle at 45°, `padsim
tune` (nominal) writes a file that ends its last programme pitching down
(`377.76=pitch(18.69,-17.6,200)`: some -12° at the cut-off near 545 s), with
the target just under the apoapsis asked for; it reaches 225 × 258 km in its
own flight and 60.2 % of 1000 fresh runs in orbit, 2.7 % within 25 km. The
ensemble tune, begun from that file, wrote:

```
20=pitch(85,21.74,100)
25.95=pitch(21.74,32.6,120)
120=target(271.2)
200=fairing()
200.48=pitch(32.6,2.29,160)
466.26=pitch(2.29,30.03,200)
```

Three things changed. The second programme takes over at 26 s, so the
stack pitches over early and low (to 22°) and then climbs back to 33°
through the dense air: a depressed first minute. The last programme turns
the nose up instead of down (a `pitch` goes on at the same rate after its
T, so the nose is at some 13° at the cut-off near 545 s): the apoapsis then
rises steeply at the end, so a launcher early or late on the clock reaches
it in nearly the same state. And the target sits so that the apoapsis is at
the top of the tolerance (280 km for 260 ± 25). Of 1000 fresh runs 99.9 %
reach orbit and 62.2 % end within 25 km. In 400 more runs the cut-off
spreads by 6.3 s, the apoapsis by 0.64 km and the periapsis by 15 km; no
draw dominates any more (the largest correlation with the periapsis is
isp's, -0.27; thrust's -0.16, the frame length's 0.03).

**What the language cannot do.** The runs that now miss all miss the same
way: in orbit, the apoapsis within tolerance, the periapsis below 225 km
(154 of 400; one fell back). The cut-off holds the apoapsis to a kilometre
and leaves the periapsis to the state the clock-driven programmes reached,
and no programme in time knows whether this launcher is hot or cold, heavy
or light. So the periapsis keeps a spread of some 15 km, and with its
median at 227 km, a file that keeps the apoapsis at the top of a 25 km
tolerance cannot keep 90 % of the periapses within it; the search found no
file whose periapsis sits higher with the apoapsis held. Burning to
depletion instead (a target above reach) trades the thrust's spread for the
spread of total impulse: isp and propellant at 0.5 % each are some 40 m/s
at the end of the ascent, which by the orbit's own arithmetic (3.4 km of the
far apsis per m/s in a low orbit) moves the apoapsis by over 100 km. What
holds on this launcher is orbit (99.9 %), not a 25 km box (62 %). A file
that must do better needs a tolerance that admits the periapsis spread (the
dispersion's summary gives it over the runs in orbit), or closed-loop
guidance, which this language does not have. Measure, do not assume:
`padsim dispersion --periapsis P --apoapsis A --tolerance T` gives the share
within tolerance with its interval, and its report lists the draws that
drive the misses.)";
}

}  // namespace padsim::format
