#pragma once
// The system loader's calls the sound kit binds the add-on with, one set per
// platform: GetModuleHandleA and GetProcAddress on Windows, dlopen with
// RTLD_NOLOAD and dlsym elsewhere. Only a library the process has already
// loaded is found; none is ever loaded here.

namespace talvane {

// The add-on's library if the process holds it, else null. The handle may
// hold a reference (dlopen's), which ReleaseAddonLibrary gives back.
void* FindLoadedAddonLibrary();
// The address of an exported routine, null when the library lacks it.
void* AddonRoutine(void* library, const char* name);
void ReleaseAddonLibrary(void* library);

}  // namespace talvane
