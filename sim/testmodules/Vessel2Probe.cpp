// A test module whose object is a VESSEL2: it notes every virtual callback
// it receives and keeps one scenario line of its own (NOTE2).

#include <cstring>

#include "ModuleAPI.h"
#include "ProbeLog.h"

namespace {

// Entries carry a "2" after their first word, as in "load2", which tells them apart in a log from
// those of a module built on the plain ovc callbacks. The overrides reach the log through
// probe::Note, in call order.
class Probe2 : public VESSEL2 {
public:
    Probe2(OBJHANDLE h, int model) : VESSEL2(h, model) {}

    void clbkSetClassCaps(FILEHANDLE) override { probe::Note("caps2 " + Name()); }
    void clbkLoadStateEx(FILEHANDLE scn, void* status) override {
        char* line = nullptr;
        while (oapiReadScenario_nextline(scn, line)) {
            if (std::strncmp(line, "NOTE2", 5) == 0) {
                // "NOTE2 abc" stores "abc" from line + 6; a bare "NOTE2" ends at line[5] and
                // stores an empty note.
                note_ = line[5] == ' ' ? line + 6 : "";
            } else {
                // The status pointer is untyped here and is handed on as received, so this method
                // doesn't depend on the layout behind it.
                ParseScenarioLineEx(line, status);
            }
        }
        probe::Note("load2 " + Name() + " note " + note_);
    }
    void clbkSaveState(FILEHANDLE scn) override {
        // The base class writes the default state; without this call the override would save the
        // NOTE2 line alone.
        VESSEL2::clbkSaveState(scn);
        oapiWriteScenario_string(scn, "NOTE2", note_.c_str());
    }
    void clbkPostCreation() override {
        probe::Note("postcreation2 " + Name());
        // This asks the host for clbkAnimate calls, which it doesn't make for a vessel that hasn't
        // registered.
        RegisterAnimation();
    }
    void clbkVisualCreated(VISHANDLE, int refCount) override {
        probe::Note("visual2 " + Name() + " " + std::to_string(refCount));
    }
    void clbkPreStep(double simt, double, double) override {
        // std::to_string prints six decimals, so a time of 1.5 is noted as 1.500000.
        probe::Note("prestep2 " + Name() + " " + std::to_string(simt));
    }
    void clbkPostStep(double simt, double, double) override {
        probe::Note("poststep2 " + Name() + " " + std::to_string(simt));
    }
    void clbkAnimate(double) override { probe::Note("animate2 " + Name()); }
    void clbkFocusChanged(bool getFocus, OBJHANDLE, OBJHANDLE) override {
        probe::Note(std::string("focus2 ") + Name() + (getFocus ? " gained" : " lost"));
    }
    int clbkConsumeBufferedKey(DWORD key, bool down, char* keyState) override {
        probe::Note("key2 " + Name() + " " + std::to_string(key) + (down ? " down " : " up ") +
                    probe::HeldKeys(keyState));
        // Every buffered key is reported as consumed, whereas clbkConsumeDirectKey returns 0 and
        // leaves the key state to the host's own handling.
        return 1;
    }
    int clbkConsumeDirectKey(char* keyState) override {
        const std::string held = probe::HeldKeys(keyState);
        if (held != "-") probe::Note("direct2 " + Name() + " " + held);
        return 0;
    }

private:
    std::string Name() const { return GetName(); }
    std::string note_;
};

}  // namespace

DLLCLBK VESSEL* ovcInit(OBJHANDLE hVessel, int flightModel) {
    auto* v = new Probe2(hVessel, flightModel);
    // Name() is private to the class, so the name is taken from GetName here and made a
    // std::string for the concatenation.
    probe::Note("init2 " + std::string(v->GetName()) + " version " + std::to_string(v->Version()));
    return v;
}

DLLCLBK void ovcExit(VESSEL* vessel) {
    probe::Note("exit2");
    // The cast names the type allocated in ovcInit, so note_ is destroyed too.
    delete static_cast<Probe2*>(vessel);
}
