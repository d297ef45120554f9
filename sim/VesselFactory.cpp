/*
 * Creates the vessels of a world, moves the focus between them and takes them away again.
 * CreateVessel binds a class to its module, puts the vessel into the world and then runs the
 * module's callbacks in a fixed order: init, class caps, state, visual, post-creation. Removal has
 * two steps: DeleteVessel marks a vessel and records the event, and DestroyDeletedVessels later
 * runs the exit callbacks and frees it. In between the object still exists, so a walk over
 * world.vessels has to look at the deleted flag. The world owns the vessels; moduleVessels and the
 * pointers handed out are borrowed.
 */
#include "VesselFactory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "AnimationPose.h"
#include "Callbacks.h"
#include "ClassConfig.h"
#include "EngineLevels.h"
#include "EventList.h"
#include "MeshLibrary.h"
#include "ModuleLoader.h"
#include "Physics.h"
#include "ScenarioStreams.h"
#include "api/HostCall.h"
#include "physics/FiniteState.h"

namespace sim {

namespace {

constexpr double radiansPerDegree = std::numbers::pi / 180.0;

// Names and class names end up in "name:class" scenario lines.
std::string NameProblem(const std::string& name, const char* what) {
    if (name.empty()) return std::string(what) + " is empty";
    for (char c : name) {
        // Where char is signed, a byte such as 0xE9 is negative and would count as a control
        // character without the cast.
        if (static_cast<unsigned char>(c) < 0x20 || c == ':') {
            return std::string(what) + " '" + name + "' holds a ':' or a control character";
        }
    }
    if (name.front() == ' ' || name.back() == ' ')
        return std::string(what) + " '" + name + "' starts or ends with a blank";
    return {};
}

// What Bind learns about a class before a vessel exists. A null module means a passive body.
struct Binding {
    ClassConfig config;
    std::shared_ptr<LoadedModule> module;
    std::string note;  // a warning to give once the vessel exists
};

// Tries, in this order, the module the class file names, the class file alone, and a module with
// the class's own name. When none of them is there the vessel is still made, as a passive body
// with a note; false is returned for a refused name, a class file that cannot be read or a module
// that does not load.
bool Bind(World& world, const std::string& className, Binding& binding, std::string& error) {
    // The class name becomes part of a file path, where '..' would lead out of the class folder.
    if (className.find("..") != std::string::npos) {
        error = "class name '" + className + "' is refused: it must not hold '..'";
        return false;
    }
    if (!ReadClassConfig(world.hostFolder, className, binding.config, error)) return false;
    if (binding.config.module) {
        binding.module = LoadModule(*binding.config.module, world.hostFolder, world.hostModules, error);
        // A module that is there but does not load stops the creation. It does not fall back to a
        // passive body, which would hide the failure.
        if (!binding.module) {
            error = "class " + className + " (" + binding.config.path + "): " + error;
            return false;
        }
        return true;
    }
    if (binding.config.found) return true;  // a class file without a module: a passive body
    if (ModuleExists(className, world.hostFolder)) {
        binding.module = LoadModule(className, world.hostFolder, world.hostModules, error);
        if (!binding.module) {
            error = "class " + className + ": " + error;
            return false;
        }
        return true;
    }
    binding.note = "class " + className + " has no class file (Config/Vessels/" + className +
                   ".cfg) and no module lib" + className + ".so; it flies as a passive body";
    return true;
}

// A wreck from STATUS Crashed: the saved state when RPOS gives it, else
// resting where POS says; crashed either way, so no frame flies it again.
void PlaceWreck(World& world, Vessel& v, const StandardState& s) {
    if (s.hasRpos) {
        VESSELSTATUS status{};
        status.rpos = s.rpos;
        status.rvel = s.rvel;
        status.arot = s.arot * radiansPerDegree;
        status.vrot = s.vrot * radiansPerDegree;
        StatusToState(world, v, status);
        // Written after StatusToState, so that the figures from POS are the ones the wreck keeps.
        v.state.landedLongitude = s.longitude * radiansPerDegree;
        v.state.landedLatitude = s.latitude * radiansPerDegree;
    } else {
        PlaceLanded(world, v, s.longitude * radiansPerDegree, s.latitude * radiansPerDegree,
                    s.heading * radiansPerDegree);
    }
    // Comes last, to replace whatever status the placing above has left.
    v.state.status = FlightStatus::Crashed;
}

// Scenario angles are in degrees and become radians here: a heading of 90 is passed on as about
// 1.5708. The vessel's tanks, thrusters and object must exist by now, since the levels and
// navmodes act on them.
void ApplyStandardState(World& world, Vessel& v, const StandardState& s) {
    if (!s.hasStatus || (s.landed && !s.hasPos)) {
        Warn(world, v.name +
                        ": its scenario block gave the host no STATUS and place; it stands landed at "
                        "longitude 0, latitude 0");
        PlaceLanded(world, v, 0, 0, 0);
    } else if (s.landed) {
        PlaceLanded(world, v, s.longitude * radiansPerDegree, s.latitude * radiansPerDegree,
                    s.heading * radiansPerDegree);
    } else if (s.crashed) {
        PlaceWreck(world, v, s);
    } else {
        VESSELSTATUS status{};
        status.rpos = s.rpos;
        status.rvel = s.rvel;
        status.arot = s.arot * radiansPerDegree;
        status.vrot = s.vrot * radiansPerDegree;
        status.status = 0;
        StatusToState(world, v, status);
    }
    for (const auto& [index, level] : s.propellantLevels) {
        // Whether the index exists is known only now that the module has declared its tanks. A
        // wrong one costs a warning, and the other levels still apply.
        if (index >= 0 && static_cast<std::size_t>(index) < v.propellants.size()) {
            auto& p = v.propellants[index];
            // A level is a share of the capacity: 0.5 of a tank that holds 200 gives 100.
            p.mass = std::clamp(level * p.maxMass, 0.0, p.maxMass);
        } else {
            Warn(world, v.name + ": PRPLEVEL names propellant " + std::to_string(index) + ", which it does not have");
        }
    }
    for (const auto& [index, level] : s.thrusterLevels) {
        if (index >= 0 && static_cast<std::size_t>(index) < v.thrusters.size()) {
            v.thrusters[index].level = level;
        } else {
            Warn(world, v.name + ": THLEVEL names thruster " + std::to_string(index) + ", which it does not have");
        }
    }
    for (int mode : s.navmodes) v.object->ActivateNavmode(mode);
}

// VESSEL::Create: the state, and the default tank's level and the engine
// settings the status carries.
void ApplyStatus(World& world, Vessel& v, const VESSELSTATUS& status) {
    StatusToState(world, v, status);
    // A fuel figure outside 0 to 1 leaves the tank as it was declared. Inside, 0.25 of a default
    // tank holding 4000 gives 1000.
    if (std::isfinite(status.fuel) && status.fuel >= 0 && status.fuel <= 1) {
        for (auto& p : v.propellants) {
            if (p.id == v.defaultPropellant) p.mass = status.fuel * p.maxMass;
        }
    }
    // One signed figure drives two groups: -0.3 sets main to 0 and retro to 0.3, while 1 sets main
    // to 1 and retro to 0.
    if (std::isfinite(status.eng_main)) {
        SetGroupLevel(v, THGROUP_MAIN, std::max(0.0, status.eng_main));
        SetGroupLevel(v, THGROUP_RETRO, std::max(0.0, -status.eng_main));
    }
    if (std::isfinite(status.eng_hovr)) SetGroupLevel(v, THGROUP_HOVER, status.eng_hovr);
}

// Used when the module did not read the block itself. Lines that are not standard are kept on the
// vessel, without the blanks around them, and malformed ones are dropped with a warning.
void ReadBlockAsHost(World& world, Vessel& v, const std::vector<std::string>& lines) {
    StandardState state;
    for (const auto& raw : lines) {
        const auto first = raw.find_first_not_of(" \t");
        if (first == std::string::npos) continue;
        std::string line = raw.substr(first);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) line.pop_back();
        std::string expected;
        switch (ReadStandardLine(line, state, expected)) {
            case LineVerdict::NotStandard: v.keptScenarioLines.push_back(line); break;
            case LineVerdict::Read: break;
            case LineVerdict::Malformed:
                Warn(world, v.name + ": line '" + line + "' ignored: expected " + expected);
                break;
        }
    }
    // Applied once, after the last line, because the lines may come in any order: POS may stand
    // before STATUS.
    ApplyStandardState(world, v, state);
}

}  // namespace

// With "Rock" and "Rock_2" taken, "Rock" becomes "Rock_3". Deleted vessels do not count, so a name
// is free again as soon as its vessel is marked.
std::string UniqueVesselName(const World& world, const std::string& name) {
    auto taken = [&](const std::string& candidate) {
        return std::any_of(world.vessels.begin(), world.vessels.end(),
                           [&](const auto& v) { return !v->deleted && v->name == candidate; });
    };
    if (!taken(name)) return name;
    for (int n = 2;; ++n) {
        std::string candidate = name + "_" + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

// Gives back a vessel that the world owns, or null with the reason in error. Every failing return
// comes before the vessel joins the world, so a failure leaves no half-made vessel behind; from
// then on problems become warnings. A request with a status takes that as its state, any other
// request its scenario lines.
Vessel* CreateVessel(World& world, const VesselRequest& request, std::string& error) {
    // A module that creates a vessel of its own class while it is set up
    // would otherwise recurse until the stack runs out.
    constexpr int maxDepth = 32;
    if (world.creationDepth >= maxDepth) {
        error = "vessels created inside the set-up of vessels nest deeper than " + std::to_string(maxDepth);
        return nullptr;
    }
    // The destructor lowers the count on every way out, early returns included.
    struct Nesting {
        explicit Nesting(int& depth) : depth_(depth) { ++depth_; }
        ~Nesting() { --depth_; }
        int& depth_;
    } nesting(world.creationDepth);
    if (std::string problem = NameProblem(request.name, "vessel name"); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    if (std::string problem = NameProblem(request.className, "class name"); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    Binding binding;
    if (!Bind(world, request.className, binding, error)) return nullptr;

    auto owned = std::make_unique<Vessel>();
    Vessel& v = *owned;
    v.id = world.nextId++;
    // A name line beginning with ';' reads back as a comment, so such a
    // vessel would vanish from a saved scenario: it loses the leading ';'s
    // (and the blanks after them), and the warning below says so.
    std::string usable = request.name;
    while (!usable.empty() && (usable.front() == ';' || usable.front() == ' ')) usable.erase(0, 1);
    // A name made up of semicolons and blanks has nothing left after the loop.
    if (usable.empty()) usable = "Vessel";
    // Must run before the vessel joins the list, or it would find its own name taken.
    v.name = UniqueVesselName(world, usable);
    v.className = request.className;
    v.module = binding.module;
    v.moduleName = binding.module ? binding.module->name : std::string();
    v.createdAt = world.simTime;
    v.createdBy = request.creator;
    // Looked up under the final name, and before the class mass is set or the module runs, since
    // the declarations are scaled by it.
    v.variation = VariationOfNewVessel(world, v.name, request.creator);
    // The vessel joins the world before its module runs, so its handle can be looked up during
    // init. Callbacks may create more vessels and make the list grow; v stays valid because the
    // list holds pointers, not the vessels themselves.
    world.vessels.push_back(std::move(owned));
    if (v.module) world.moduleVessels.push_back(&v);

    if (v.name != request.name) {
        Warn(world,
             (request.creator.empty() ? std::string() : request.creator + ": ") + "VESSEL::Create: name '" +
                 request.name +
                 (usable != request.name ? "' begins with ';', which a scenario reads as a comment" : "' is taken") +
                 "; the new vessel is named '" + v.name + "'");
    }
    if (!binding.note.empty()) Warn(world, binding.note);
    const ClassConfig& config = binding.config;
    // The class file's figures go in first, so whatever the module sets later replaces them. A dry
    // mass factor of 1.1 makes a declared 1000 fly as 1100.
    if (config.mass) v.emptyMass = Flown(v.variation.dryMass, *config.mass);
    if (config.size) v.size = *config.size;

    const OBJHANDLE handle = ToHandle<OBJHANDLE>(world, v.id);
    if (v.module) {
        VESSEL* object = nullptr;
        {
            CallbackScope scope(v);
            try {
                object = v.module->init(handle, 1);
            } catch (...) {
                // An exception counts as no object: the vessel is already in the world, so it has
                // to be finished as a passive body.
                object = nullptr;
            }
        }
        if (object == nullptr) {
            Warn(world,
                 v.name + ": ovcInit of module " + v.moduleName + " gave no vessel object; it flies as a passive body");
            v.module.reset();
            v.moduleName.clear();
        }
        v.object = object;
    }
    // Reached both without a module and after a failed init. From here on v.object is set, which
    // the state code below relies on.
    if (v.object == nullptr) {
        v.object = new VESSEL(handle, 1);
        // The class file's mesh serves passive bodies; a vessel whose module gave an object does
        // not get it here.
        if (config.meshName && !config.meshName->empty()) {
            MeshSlot slot;
            if (const MeshRecord* mesh = LoadMesh(world, *config.meshName, v.name)) {
                slot.name = mesh->name;
                slot.mesh = ToHandle<MESHHANDLE>(world, mesh->id);
            }
            // The slot is added even if the mesh did not load.
            v.meshes.push_back(slot);
        }
    }

    {
        // The class file's lines are offered to the module as a stream that lasts for this one
        // call. It comes before the state because the tanks and thrusters declared here are what
        // the saved levels refer to.
        ReadStream cfg(world, config.lines);
        CallSetClassCaps(v, cfg.handle());
    }

    if (request.status != nullptr) {
        // The host applies the status first, so that the module's own handler finds it in place
        // and can change it.
        ApplyStatus(world, v, *request.status);
        CallSetStateEx(v, *request.status);
        // Stays null when the creator is deleted or no vessel bears its name.
        const Vessel* creator = nullptr;
        for (const auto& other : world.vessels) {
            if (!other->deleted && other.get() != &v && other->name == request.creator) creator = other.get();
        }
        physics::SettleCreatedState(world, v, creator);
    } else {
        const std::vector<std::string> none;
        const auto& lines = request.scenarioLines ? *request.scenarioLines : none;
        // Lines are paired with their numbers by position, so both lists must be equally long;
        // otherwise no origin is recorded.
        if (request.scenarioLineNumbers != nullptr && request.scenarioLineNumbers->size() == lines.size()) {
            v.scenarioFile = request.scenarioFile;
            for (std::size_t i = 0; i < lines.size(); ++i) {
                v.scenarioBlock.emplace_back((*request.scenarioLineNumbers)[i], lines[i]);
            }
        }
        BeginStandardState(world, v.id);
        bool moduleRead = false;
        {
            ReadStream scn(world, lines);
            VESSELSTATUS status{};
            moduleRead = CallLoadState(v, scn.handle(), &status);
        }
        // Called even if the module read nothing, to close what BeginStandardState opened. The
        // result is then unused, and the host goes through the lines itself.
        StandardState state = EndStandardState(world, v.id);
        if (moduleRead) {
            ApplyStandardState(world, v, state);
        } else {
            ReadBlockAsHost(world, v, lines);
        }
    }

    Visual visual;
    visual.handle = ToHandle<VISHANDLE>(world, world.nextId++);
    v.visuals.push_back(visual);
    // The new visual gets its pose from the state just set before the module is told of it.
    ApplyAnimationPose(world, v);
    CallVisualCreated(v, visual.handle, 1);
    CallPostCreation(v);

    // Recorded after the callbacks, so a vessel created inside them has its event ahead of this
    // one.
    Event& created = AppendEvent(world, EventKind::Created, world.simTime);
    created.vessel = v.name;
    created.detail = v.className;
    created.creator = request.creator;
    // This frame allocates anyway: the events the vessels bring later, in
    // frames that do not, get their room now.
    MakeRoomForLaterEvents(world, v);
    return &v;
}

// A null vessel means no focus, kept as id 0. Setting the focus it already has does nothing, so no
// event and no callback follow.
void SetFocus(World& world, Vessel* vessel) {
    const std::uint64_t previous = world.focus;
    const std::uint64_t next = vessel ? vessel->id : 0;
    if (previous == next) return;
    Vessel* old = nullptr;
    for (auto& v : world.vessels) {
        // Deleted vessels are included on purpose: when the focus leaves one being deleted, the
        // event can still name it.
        if (v->id == previous) old = v.get();
    }
    // Changed before the callbacks, so a module that asks during them sees the new focus. The old
    // vessel hears first, unless it is deleted.
    world.focus = next;
    Event& e = AppendEvent(world, EventKind::Focus, world.simTime);
    if (vessel != nullptr) e.vessel = vessel->name;
    if (old != nullptr) e.detail = old->name;
    const OBJHANDLE newHandle = ToHandle<OBJHANDLE>(world, next), oldHandle = ToHandle<OBJHANDLE>(world, previous);
    if (old != nullptr && !old->deleted) CallFocusChanged(*old, false, newHandle, oldHandle);
    if (vessel != nullptr) CallFocusChanged(*vessel, true, newHandle, oldHandle);
}

// The focus moves to the first vessel left, in creation order.
void DeleteVessel(World& world, Vessel& vessel) {
    // Deleting twice is harmless: the count and the event stay at one for each vessel.
    if (vessel.deleted) return;
    // Set before the focus moves, so the search below passes over this vessel and SetFocus sends
    // it no callback.
    vessel.deleted = true;
    ++world.deletedVessels;
    AppendEvent(world, EventKind::Deleted, world.simTime).vessel = vessel.name;
    if (world.focus == vessel.id) {
        Vessel* next = nullptr;
        for (auto& v : world.vessels) {
            if (!v->deleted) {
                next = v.get();
                break;
            }
        }
        // With no vessel left, next is null and the world has no focus.
        SetFocus(world, next);
    }
}

namespace {

// Visuals go before the exit, while the module can still respond. Clearing the list keeps a second
// call from reporting them again.
void Destroy(Vessel& v) {
    for (auto& visual : v.visuals) CallVisualDestroyed(v, visual.handle, 1);
    v.visuals.clear();
    CallExit(v);
}

}  // namespace

// A module's exit may delete another vessel, or create one: the walk goes
// by position, and again while a deletion made during it is left, so that
// every vessel removed has had its exit (Destroy does nothing the second
// time).
void DestroyDeletedVessels(World& world) {
    if (world.deletedVessels == 0) return;
    do {
        // Reset before the walk, so it counts just the deletions made during it. If the exit of
        // the vessel at position 3 deletes the one at position 1, the count is 1 and a second walk
        // reaches it.
        world.deletedVessels = 0;
        for (std::size_t i = 0; i < world.vessels.size(); ++i) {
            if (world.vessels[i]->deleted) Destroy(*world.vessels[i]);
        }
    } while (world.deletedVessels != 0);
    // The borrowed pointers go first: this test reads each vessel, which the next line frees.
    std::erase_if(world.moduleVessels, [](const Vessel* v) { return v->deleted; });
    std::erase_if(world.vessels, [](const auto& v) { return v->deleted; });
}

// Ends the world's vessels without Deleted or Focus events and without moving the focus from one
// to the next.
void DestroyAllVessels(World& world) {
    for (auto& v : world.vessels) {
        v->deleted = true;
        Destroy(*v);
    }
    world.moduleVessels.clear();
    world.vessels.clear();
    // Exits may have raised the count by deleting others; with the list empty, nothing is left to
    // destroy.
    world.deletedVessels = 0;
    world.focus = 0;
}

}  // namespace sim
