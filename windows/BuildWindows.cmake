# cmake -P script, the set-up of the Windows tests: builds the windows
# preset (the modules as DLLs, the profile probe) in SOURCE/build-windows.
# Without mingw-w64 it fails, naming the script that installs it.
find_program(mingw_cxx x86_64-w64-mingw32-g++)
if(NOT mingw_cxx)
  message(FATAL_ERROR "The Windows build needs mingw-w64 (x86_64-w64-mingw32-g++), which is missing: "
                      "run scripts/install-deps.sh")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --preset windows WORKING_DIRECTORY ${SOURCE} OUTPUT_QUIET
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build --preset windows --parallel 4 WORKING_DIRECTORY ${SOURCE}
                COMMAND_ERROR_IS_FATAL ANY)
