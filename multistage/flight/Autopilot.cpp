#include "flight/Autopilot.h"

#include <cmath>
#include <limits>
#include <optional>

#include "flight/AttitudeController.h"
#include "vessel/MultistageVessel.h"

namespace multistage {

namespace {

// Limits within which the roll programme counts as done, rad.
constexpr double RollHeadingLimit = 0.3 * DegreesToRadians;
constexpr double RollPitchLimit = 0.3 * DegreesToRadians;
constexpr double RollBankLimit = 0.1 * DegreesToRadians;
constexpr double PercentToLevel = 0.01;

// The first attitude thruster of each axis (attThrusters: 0-3 pitch, 4-7
// bank, 8-11 yaw).
constexpr int PitchSlot = 0, BankSlot = 4, YawSlot = 8;

// The whole vessel's share of the authority, asked of the host at most
// once a frame: nothing the autopilot does within a frame changes its mass
// or its inertia.
struct FrameInertia {
    bool asked = false;
    double mass = 0;  // kg
    VECTOR3 pmi{};    // m², the principal moments per unit mass
};

// Angular acceleration at full attitude thrust about one axis, rad/s²: twice
// the first thruster's thrust against the moment of inertia, mass times the
// moment per unit mass about the axis (x pitch, y yaw, z bank). An axis
// without a thruster, thrust or inertia has none. Measured only for the axes
// that a running programme steers: the answer does not depend on when it is
// asked within the frame. The host's thrust figure costs an atmosphere
// lookup and holds until the thrusters are re-rated: it is asked once.
double Authority(MultistageVessel& launcher, int slot, FrameInertia& inertia) {
    const THRUSTER_HANDLE thruster = launcher.attThrusters[slot];
    if (thruster == nullptr) return 0.0;
    if (!inertia.asked) {
        launcher.GetPMI(inertia.pmi);
        inertia.mass = launcher.GetMass();
        inertia.asked = true;
    }
    const VECTOR3& pmi = inertia.pmi;
    const double momentPerMass = slot == PitchSlot ? pmi.x : (slot == YawSlot ? pmi.y : pmi.z);
    const double mass = inertia.mass;
    if (!(mass > 0) || !(momentPerMass > 0)) return 0.0;
    std::optional<double>& thrust = launcher.attThrustMax[slot];
    if (!thrust) thrust = launcher.GetThrusterMax(thruster);
    return 2.0 * *thrust / (mass * momentPerMass);
}

struct Attitude {
    double pitch = 0, bank = 0, heading = 0;  // rad
};

// The programmes that may run in this frame or the next: those running and
// those of the next two entries, as a frame's dispatch runs at most the
// entry under the cursor. A sample is used in its own frame and, for the
// rates, in the next one.
int ProgrammesSoon(const AutopilotRecord& ap, const GuidanceProgram& program) {
    int soon = ap.programmes;
    for (std::size_t i = program.cursor; i < program.entries.size() && i < program.cursor + 2; ++i) {
        soon |= program.entries[i].kind;
    }
    return soon;
}

// Samples the attitude and, when time has moved on, the rates since the
// previous sample: the pitch when a programme that steers may run soon,
// heading and bank when the roll programme may. What no programme can use
// is not asked for, and keeps its last sample.
Attitude Measure(MultistageVessel& launcher, AutopilotRecord& ap, double simTime) {
    const int soon = ProgrammesSoon(ap, launcher.guidance);
    Attitude now{ap.prevPitch, ap.prevBank, ap.prevHeading};
    if (!(soon & (GuidanceRoll | GuidancePitch | GuidanceAoa))) return now;
    const bool rolling = (soon & GuidanceRoll) != 0;
    now.pitch = launcher.GetPitch();
    if (rolling) {
        now.bank = launcher.GetBank();
        // The launcher's own heading, not the focus vessel's: with the focus
        // on the tower or on another launcher, the roll programme would
        // steer by their heading. Should the host not answer, keeping the
        // last heading reads as no yaw rather than as a jump to north.
        oapiGetHeading(launcher.GetHandle(), &now.heading);
    }
    if (simTime > ap.prevTime) {
        ap.dt = simTime - ap.prevTime;
        ap.pitchRate = (now.pitch - ap.prevPitch) / ap.dt;
        if (rolling) {
            ap.yawRate = WrapAngle(now.heading - ap.prevHeading) / ap.dt;
            ap.rollRate = WrapAngle(now.bank - ap.prevBank) / ap.dt;
        }
    }
    ap.prevPitch = now.pitch;
    ap.prevBank = now.bank;
    ap.prevHeading = now.heading;
    ap.prevTime = simTime;
    return now;
}

// Runs the entry under the cursor when it is due. false when it was the last
// one: the program is then freed and this frame commands nothing.
bool Dispatch(MultistageVessel& launcher, AutopilotRecord& ap, double simTime) {
    GuidanceProgram& program = launcher.guidance;
    if (!program.HasNext()) return true;
    const GuidanceEntry& entry = program.entries[program.cursor];
    if (simTime - ap.clockOrigin < entry.time) return true;

    TakeGuidanceArguments(ap, entry);
    switch (entry.kind) {
        case GuidanceEngine:
            ap.programmes |= GuidanceEngine;
            ap.rampStart = simTime;
            break;
        case GuidanceRoll:
            ap.rollDone = false;
            ap.rollPhase = 0;
            ap.programmes |= GuidanceRoll;
            ap.rollStart = simTime;
            break;
        case GuidancePitch:
            ap.programmes &= ~GuidanceAoa;
            ap.programmes |= GuidancePitch;
            ap.pitchStart = simTime;
            break;
        case GuidanceAoa:
            ap.programmes &= ~GuidancePitch;
            ap.programmes |= GuidanceAoa;
            break;
        case GuidanceTarget: ap.programmes |= GuidanceTarget; break;
        case GuidanceJettison: launcher.stack.RequestJettison(); break;
        case GuidanceFairing: launcher.stack.RequestFairing(); break;
        default:  // a line whose word is no command only passes the turn on
            break;
    }

    ++program.cursor;
    if (program.HasNext()) return true;
    // clear() keeps the storage: freeing here would be the frame's only
    // allocator call, and the program is not read again.
    program.entries.clear();
    program.cursor = 0;
    return false;
}

void EngineRamp(MultistageVessel& launcher, AutopilotRecord& ap, double simTime) {
    const RampCommand command = EngineRampCommand(ap, simTime - ap.rampStart);
    launcher.SetEngineLevel(ENGINE_MAIN, command.level);
    if (command.ends) ap.programmes &= ~GuidanceEngine;
}

void RollProgramme(MultistageVessel& launcher, AutopilotRecord& ap, const Attitude& now, double simTime,
                   FrameInertia& inertia) {
    if (ap.rollDone) {
        if (!launcher.GetNavmodeState(NAVMODE_KILLROT)) ap.programmes &= ~GuidanceRoll;
        return;
    }
    switch (ap.rollPhase) {
        case 0:  // pitch-over at a fixed rotation level
            launcher.SetAttitudeRotLevel(AXIS_PITCH, ap.rollLevel);
            if (now.pitch < ap.rollPitchLimit) ap.rollPhase = 1;
            break;
        case 1: {  // steer pitch at once, heading and bank after the delay
            const double pitchError = ap.rollPitch * DegreesToRadians - now.pitch;
            const double headingError = WrapAngle(ap.rollHeading * DegreesToRadians - now.heading);
            if (std::fabs(headingError) < RollHeadingLimit && std::fabs(now.bank) < RollBankLimit &&
                std::fabs(pitchError) < RollPitchLimit) {
                ap.rollDone = true;
                launcher.SetAttitudeRotLevel(AXIS_PITCH, 0);
                launcher.SetAttitudeRotLevel(AXIS_YAW, 0);
                launcher.SetAttitudeRotLevel(AXIS_BANK, 0);
                launcher.ActivateNavmode(NAVMODE_KILLROT);
                break;
            }
            launcher.SetAttitudeRotLevel(
                AXIS_PITCH, AttitudeLevel(pitchError, ap.pitchRate, Authority(launcher, PitchSlot, inertia), ap.dt));
            if (simTime - ap.rollStart > ap.rollDelay) {
                launcher.SetAttitudeRotLevel(
                    AXIS_YAW, -AttitudeLevel(headingError, ap.yawRate, Authority(launcher, YawSlot, inertia), ap.dt));
                launcher.SetAttitudeRotLevel(
                    AXIS_BANK, -AttitudeLevel(-now.bank, ap.rollRate, Authority(launcher, BankSlot, inertia), ap.dt));
            }
            break;
        }
        default: break;
    }
}

void PitchHold(MultistageVessel& launcher, AutopilotRecord& ap, const Attitude& now, double simTime,
               FrameInertia& inertia) {
    const double error = (ap.programmes & GuidancePitch) ? ProgrammedPitch(ap, simTime - ap.pitchStart) - now.pitch
                                                         : ap.aoa * DegreesToRadians - launcher.GetAOA();
    launcher.SetAttitudeRotLevel(AXIS_PITCH,
                                 AttitudeLevel(error, ap.pitchRate, Authority(launcher, PitchSlot, inertia), ap.dt));
}

void Cutoff(MultistageVessel& launcher, AutopilotRecord& ap) {
    ELEMENTS elements{};
    double mjdReference = 0;
    if (!launcher.GetElements(elements, mjdReference)) return;
    if (!CutoffReached(elements, ap.target)) return;
    launcher.SetEngineLevel(ENGINE_MAIN, 0);
    launcher.SetAttitudeRotLevel(AXIS_PITCH, 0);
    launcher.SetAttitudeRotLevel(AXIS_YAW, 0);
    launcher.SetAttitudeRotLevel(AXIS_BANK, 0);
    launcher.ActivateNavmode(NAVMODE_KILLROT);
    ap.programmes = 0;
}

}  // namespace

void TakeGuidanceArguments(AutopilotRecord& autopilot, const GuidanceEntry& entry) {
    AutopilotRecord& ap = autopilot;
    const double* v = entry.args.values;
    switch (entry.kind) {
        case GuidanceEngine:
            ap.rampFrom = v[0];
            ap.rampTo = v[1];
            ap.rampDuration = v[2];
            break;
        case GuidanceRoll:
            ap.rollDelay = v[0];
            ap.rollPitchLimit = v[1];
            ap.rollHeading = v[2];
            ap.rollPitch = v[3];
            ap.rollLevel = static_cast<int>(v[4]);
            break;
        case GuidancePitch:
            ap.pitchFrom = v[0];
            ap.pitchTo = v[1];
            ap.pitchDuration = v[2];
            break;
        case GuidanceAoa: ap.aoa = v[0]; break;
        case GuidanceTarget: ap.target = v[0]; break;
        default:  // the events and the lines without a command take none
            break;
    }
}

void StartGuidanceClock(AutopilotRecord& autopilot, const GuidanceProgram& program, double simTime) {
    const double firstTime = program.entries.empty() ? 0.0 : program.entries.front().time;
    autopilot.clockOrigin = simTime - firstTime;
    autopilot.programmes = 0;
}

RampCommand EngineRampCommand(const AutopilotRecord& autopilot, double elapsed) {
    const AutopilotRecord& ap = autopilot;
    if (!(ap.rampDuration > 0) || elapsed > ap.rampDuration) return {ap.rampTo * PercentToLevel, true};
    return {(ap.rampFrom + (ap.rampTo - ap.rampFrom) * elapsed / ap.rampDuration) * PercentToLevel, false};
}

double ProgrammedPitch(const AutopilotRecord& autopilot, double elapsed) {
    const AutopilotRecord& ap = autopilot;
    if (!(ap.pitchDuration > 0)) return ap.pitchTo * DegreesToRadians;
    return (ap.pitchFrom + (ap.pitchTo - ap.pitchFrom) * elapsed / ap.pitchDuration) * DegreesToRadians;
}

double ApoapsisAltitude(const ELEMENTS& elements) {
    if (!(elements.e < 1.0) || !(elements.a > 0.0)) return std::numeric_limits<double>::infinity();
    return elements.a * (1.0 + elements.e) / 1000.0 - CutoffEarthRadius;
}

double CutoffAltitude(double target) { return target > 0 ? target : DefaultCutoffAltitude; }

bool CutoffReached(const ELEMENTS& elements, double target) {
    return ApoapsisAltitude(elements) >= CutoffAltitude(target);
}

void AutopilotStep(MultistageVessel& launcher, double simTime) {
    AutopilotRecord& ap = launcher.autopilot;
    const Attitude now = Measure(launcher, ap, simTime);
    if (!Dispatch(launcher, ap, simTime)) return;

    FrameInertia inertia;
    if (ap.programmes & GuidanceEngine) EngineRamp(launcher, ap, simTime);
    if (ap.programmes & GuidanceRoll) RollProgramme(launcher, ap, now, simTime, inertia);
    // Comes after the roll programme and overrides its pitch command.
    if (ap.programmes & (GuidancePitch | GuidanceAoa)) PitchHold(launcher, ap, now, simTime, inertia);
    if (ap.programmes & GuidanceTarget) Cutoff(launcher, ap);
}

}  // namespace multistage
